/*
 * Checks the steps from command-line words to an option and a track name. JoinArguments puts the
 * words into one string, or gives nullopt when it would be too long. CommandTail drops leading
 * blanks, turns a to z into capitals and stops at a carriage return or NUL. SplitTail then cuts
 * that text in two and throws Failure when fewer than two characters are left.
 */
#include "dos/command_tail.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dos/shift_jis.h"
#include "failure/failure.h"
#include "support/rows.h"

namespace crcsmth {
namespace {

// The typed text is a std::string, not a char pointer, so that a row can hold a NUL in its middle.
struct SplitCase {
  const char* name;
  std::string typed;
  std::optional<Command> expected;  // nullopt: the split fails
};

// The rows of the tail table, then the edge cases around them.
const SplitCase kSplitCases[] = {
    {"blank_then_option", " -c summer", Command{"-C", "SUMMER"}},
    {"name_glued_to_option", "-Csummer", Command{"-C", "SUMMER"}},
    {"blanks_around_name", "-c  summer  ", Command{"-C", "SUMMER"}},
    {"blank_inside_name", "  -a my track", Command{"-A", "MY TRACK"}},
    {"option_alone", "-r", Command{"-R", ""}},
    {"unknown_option", "-x summer", Command{"-X", "SUMMER"}},
    {"blank_after_minus", "- c summer", Command{"-", "C SUMMER"}},
    {"tab_before_option", "\t-c summer", Command{"\t-", "C SUMMER"}},
    {"empty", "", std::nullopt},
    {"one_character", "-", std::nullopt},
    {"blanks_only", "     ", std::nullopt},
    {"blank_and_one_character", " -", std::nullopt},
    {"tab_inside_name", "-c my\ttrack", Command{"-C", "MY\tTRACK"}},
    {"tab_after_name_stays", "-c summer\t", Command{"-C", "SUMMER\t"}},
    {"extension_glued", "-Csummer.cel", Command{"-C", "SUMMER.CEL"}},
    {"high_bytes_kept", "-a \xe9t\xc3\xa9\xff",
     Command{"-A", "\xe9T\xc3\xa9\xff"}},
    {"only_a_to_z_upper_cased", "-a {`az@[}", Command{"-A", "{`AZ@[}"}},
    {"ends_at_cr", "-a summer\rwinter", Command{"-A", "SUMMER"}},
    {"ends_at_nul", std::string("-a sum\0mer", 10), Command{"-A", "SUM"}},
    {"path_characters_kept", "-c tracks\\sub/x.y",
     Command{"-C", "TRACKS\\SUB/X.Y"}},
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class SplitTailTest : public ::testing::TestWithParam<SplitCase> {};

// The option is whatever the first two characters are, known or not. For "- c summer" they are "-
// ", which loses its blank and leaves "C SUMMER" as the name; a leading tab is no blank, so it
// counts as the first character.
TEST_P(SplitTailTest, GivesOptionAndTrackName) {
  const SplitCase& c = GetParam();
  const CommandTail tail(c.typed);
  if (!c.expected) {
    EXPECT_THROW(SplitTail(tail), Failure);
    // Leaves before the lines below dereference an empty optional.
    return;
  }
  const Command command = SplitTail(tail);
  EXPECT_EQ(command.option, c.expected->option);
  EXPECT_EQ(command.track_name, c.expected->track_name);
}

INSTANTIATE_TEST_SUITE_P(Tails, SplitTailTest, ::testing::ValuesIn(kSplitCases),
                         testing::RowName());

// A trail byte from 0x61 to 0x7A is half of a character, not a letter.
TEST(CommandTailTest, TrailBytesStayAsTyped) {
  // Must exist before the tail is built: with single-byte characters the 0x67 in kTo would be
  // upper-cased to 0x47, another character.
  const testing::ShiftJisBytes shift_jis;
  const std::string typed = std::string("-a t") + testing::kTo + "z";
  EXPECT_EQ(CommandTail(typed).text(),
            std::string("-A T") + testing::kTo + "Z");
}

// Only the leading blanks go here; those after the name are left for SplitTail to remove.
TEST(CommandTailTest, KeepsBlanksInsideAndAtTheEnd) {
  EXPECT_EQ(CommandTail("   -c  a b  ").text(), "-C  A B  ");
}

// The vector parameter lets a test pass a braced list, even an empty one.
std::optional<std::string> Join(const std::vector<std::string>& words) {
  return JoinArguments(words);
}

TEST(JoinArgumentsTest, JoinsWithSingleBlanks) {
  EXPECT_EQ(Join({}), "");
  EXPECT_EQ(Join({"-c", "summer"}), "-c summer");
  // An empty word still gets its separator, hence two blanks.
  EXPECT_EQ(Join({"-c", "", "summer"}), "-c  summer");
  EXPECT_EQ(Join({" -a", "my track "}), " -a my track ");
}

// The separating blank counts: 2 + 1 + 123 is 126 and fits, while 63 + 1 + 63 is 127 and does not.
// A tail that is too long is refused, not cut.
TEST(JoinArgumentsTest, RefusesTailsLongerThan126Characters) {
  EXPECT_EQ(Join({"-a", std::string(123, 'x')})->size(), 126u);
  EXPECT_EQ(Join({"-a", std::string(124, 'x')}), std::nullopt);
  EXPECT_EQ(Join({std::string(126, 'y')})->size(), 126u);
  EXPECT_EQ(Join({std::string(127, 'y')}), std::nullopt);
  EXPECT_EQ(Join({std::string(63, 'y'), std::string(63, 'y')}), std::nullopt);
}

}  // namespace
}  // namespace crcsmth
