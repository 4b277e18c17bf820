// The names trkpng and the page give their outputs, and the kinds of
// their inputs.
#include "outputs/file_kinds.h"

#include <gtest/gtest.h>

#include "support/rows.h"

namespace crcsmth {
namespace {

// A row of the default-output test. The input path goes through KindOf first, and the kind found
// there is handed to DefaultOutput along with the path.
struct NameCase {
  const char* name;
  const char* input;
  const char* output;
};

// GoogleTest finds this by argument-dependent lookup, so a failing row is shown by its name and
// not as raw bytes.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

const NameCase kNames[] = {
    {"preview_of_a_track", "SUMMER.trk", "SUMMER.trk.png"},
    {"preview_of_a_picture", "summer.cel", "summer.cel.png"},
    {"preview_in_a_folder", "tracks/SUMMER.TRK", "tracks/SUMMER.TRK.png"},
    {"import_of_a_drawing", "mytrack.png", "mytrack.trk"},
    {"import_of_a_preview", "SUMMER.trk.png", "SUMMER.trk"},
    {"import_of_a_picture_preview", "summer.cel.png", "summer.trk"},
    {"import_in_another_case", "Winter.TRK.PNG", "Winter.trk"},
    {"import_of_a_name_with_dots", "my.track.png", "MYTRACK.trk"},
    {"import_of_a_long_name", "racetrack.png", "RACETRAC.trk"},
    {"import_of_a_name_with_a_blank", "My drawing.png", "MYDRAWIN.trk"},
    {"import_of_a_name_in_another_script",
     "\xd1\x82\xd1\x80\xd0\xb0\xd1\x81\xd1\x81\xd0\xb0.png", "TRACK.trk"},
    {"import_of_a_device_name", "con.png", "TRACK.trk"},
    {"import_of_a_made_name_in_its_folder", "art/race track 2.png",
     "art/RACETRAC.trk"},
    {"import_in_a_folder", "C:\\Users\\me\\trasse.png",
     "C:\\Users\\me\\trasse.trk"},
};

class DefaultOutputTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DefaultOutputTest, NamesTheOutput) {
  const NameCase& c = GetParam();
  const std::optional<Kind> kind = KindOf(c.input);
  // Stops the test here, since the next line dereferences the optional.
  ASSERT_TRUE(kind.has_value());
  EXPECT_EQ(DefaultOutput({c.input, *kind}), c.output);
}

INSTANTIATE_TEST_SUITE_P(Names, DefaultOutputTest, ::testing::ValuesIn(kNames),
                         testing::RowName());

TEST(KindOfTest, ExtensionsInAnyCaseAndNothingElse) {
  EXPECT_EQ(KindOf("a.TrK"), Kind::kTrack);
  EXPECT_EQ(KindOf("a.CEL"), Kind::kPicture);
  EXPECT_EQ(KindOf("a.Png"), Kind::kPng);
  // Only the last extension counts.
  EXPECT_EQ(KindOf("a.png.txt"), std::nullopt);
  // This dot belongs to the folder, so the file itself has no extension.
  EXPECT_EQ(KindOf("dir.png/file"), std::nullopt);
  EXPECT_EQ(KindOf("png"), std::nullopt);
}

// The names the game cannot use, whatever host the tool runs on, each
// refused in a short sentence with what would work; the others pass.
TEST(TrackNameFaultTest, RefusesWhatTheGameCannotUse) {
  // Ends every refusal, so the table holds only the part that differs.
  const std::string like = "; at most 8 letters or digits, like RACETRAC";
  const struct {
    const char* name;
    const char* fault;  // "" where the game can use it
  } cases[] = {
      {"SUMMER", ""},
      {"summer2", ""},
      {"A", ""},
      {"RACETRACK", "not a name the game can use"},
      {"MY.TRACK", "not a name the game can use"},
      {"", "a track needs a name"},
      {"drawing ",
       "begins or ends with a blank, which the game's list "
       "cannot hold"},
      {" drawing",
       "begins or ends with a blank, which the game's list "
       "cannot hold"},
      {"CON",
       "the name of a device on DOS, which the game cannot open as "
       "a track"},
      {"nul",
       "the name of a device on DOS, which the game cannot open as "
       "a track"},
      {"Com0",
       "the name of a device on DOS, which the game cannot open as "
       "a track"},
      {"LPT9",
       "the name of a device on DOS, which the game cannot open as "
       "a track"},
      {"CLOCK$",
       "the name of a device on DOS, which the game cannot open "
       "as a track"},
      {"COM10", ""},
      {"CONSOLE", ""},
  };
  // Device names are refused in any case, but only as the whole name: "nul" fails while "CONSOLE"
  // and "COM10" pass. Both names with a blank are eight characters long, so length cannot be what
  // refuses them.
  for (const auto& c : cases) {
    const std::optional<std::string> fault = TrackNameFault(c.name);
    // No fault reads as "". The expected side tests the first character of the row's text, so an
    // empty one stays empty and does not gain the ending.
    EXPECT_EQ(fault.value_or(""), *c.fault ? c.fault + like : "") << c.name;
  }
}

}  // namespace
}  // namespace crcsmth
