// The -A and -R tasks through the built program: bytes in, bytes out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/program.h"
#include "support/rows.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::ListNames;
using testing::ReadBytes;
using testing::RunCrcsmth;
using testing::RunResult;
using testing::UsageText;
using testing::WriteBytes;

// A list file of the entries E01, E02, ... `count`, as the program writes it.
// With `length` set, each entry is filled up to that many characters.
std::string Numbered(int first, int last, int skip = 0,
                     std::size_t length = 0) {
  // Numbered(1, 3, 2) gives "E01\r\nE03\r\n\r\n\r\n".
  std::string bytes;
  for (int i = first; i <= last; ++i) {
    // The default skip of 0 leaves out nothing, as the lists here count from 1.
    if (i == skip) continue;
    std::string entry = (i < 10 ? "E0" : "E") + std::to_string(i);
    // The max keeps a `length` of 0 from cutting the entry to nothing. With 300, each line takes
    // 302 bytes, its CR LF included.
    entry.resize(std::max(length, entry.size()), '-');
    bytes += entry + "\r\n";
  }
  return bytes + "\r\n\r\n";
}

struct EditCase {
  const char* name;
  // Rows with a NUL inside use the s suffix, because a plain literal would be cut at its first \0
  // when turned into a string.
  std::string before;
  // The words of the command line after the program's name. A name may be joined to its option
  // ("-aautumn") or spread over several words, which the program puts together with a blank: "my",
  // "track" becomes "MY TRACK".
  std::vector<std::string> arguments;
  std::optional<std::string> after;  // nullopt: the run fails, file untouched
  // Where it fails, the reason it gives on standard error.
  std::string said;
};

// googletest calls this to show a row by its name in its output, instead of dumping the bytes of
// the struct.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

// Each `after` ends in two empty lines and uses CR LF, however the list looked before, and drops
// what followed its first empty line. An add is refused from 20 entries on, but a removal works on
// longer lists too: 25 become 24. In "A\n\0\r\nB" the NUL keeps the CR from following the LF
// directly; written back without it, "A\n\r\nB" would read as one line. With 4095 X's the CR is at
// offset 4095 and its LF at 4096; with 4094, the empty line starts at 4096.
const EditCase kEditCases[] = {
    {"add_appends",
     "SUMMER\r\nWINTER\r\n\r\n\r\n",
     {"-a", "autumn"},
     "SUMMER\r\nWINTER\r\nAUTUMN\r\n\r\n\r\n"},
    {"remove_from_three",
     "SUMMER\r\nWINTER\r\nAUTUMN\r\n\r\n\r\n",
     {"-r", "winter"},
     "SUMMER\r\nAUTUMN\r\n\r\n\r\n"},
    {"remove_the_only_entry",
     "SUMMER\r\n\r\n\r\n",
     {"-R", "SUMMER"},
     "\r\n\r\n"},
    {"add_to_one_empty_line", "\r\n", {"-aautumn"}, "AUTUMN\r\n\r\n\r\n"},
    {"add_to_empty_list", "\r\n\r\n", {"-a", "autumn"}, "AUTUMN\r\n\r\n\r\n"},
    {"duplicate_removes_the_later",
     "WINTER\r\nSUMMER\r\nWINTER\r\nSPRING\r\n\r\n",
     {"-r", "winter"},
     "WINTER\r\nSUMMER\r\nSPRING\r\n\r\n\r\n"},
    {"lower_case_entry_matches",
     "summer\r\nWinter\r\n\r\n",
     {"-r", "winter"},
     "summer\r\n\r\n\r\n"},
    {"entry_with_blanks_does_not_match",
     " WINTER\r\nWINTER \r\n\r\n",
     {"-r", "winter"},
     std::nullopt,
     "WINTER is not in tracks.lst"},
    {"untouched_entries_stay_byte_for_byte",
     "my \"Track\", one\r\n  spaced  \r\n\xe9t\xe9\t\r\n\r\n",
     {"-a", "x"},
     "my \"Track\", one\r\n  spaced  \r\n\xe9t\xe9\t\r\nX\r\n\r\n\r\n"},
    {"blank_inside_the_name",
     "SUMMER\r\n\r\n",
     {"-a", "my", "track"},
     "SUMMER\r\nMY TRACK\r\n\r\n\r\n"},
    {"add_keeps_a_duplicate",
     "SUMMER\r\n\r\n",
     {"-a", "summer"},
     "SUMMER\r\nSUMMER\r\n\r\n\r\n"},
    {"note_after_the_list_goes_on_add",
     "SUMMER\r\n\r\nnote\r\nmore\r\n",
     {"-a", "autumn"},
     "SUMMER\r\nAUTUMN\r\n\r\n\r\n"},
    {"note_after_the_list_goes_on_remove",
     "SUMMER\r\nWINTER\r\n\r\nnote\r\n",
     {"-r", "winter"},
     "SUMMER\r\n\r\n\r\n"},
    {"cr_only_line_ends",
     "SUMMER\rWINTER\r\r",
     {"-a", "autumn"},
     "SUMMER\r\nWINTER\r\nAUTUMN\r\n\r\n\r\n"},
    {"lf_only_file_fails",
     "SUMMER\nWINTER\n\n",
     {"-a", "autumn"},
     std::nullopt,
     "tracks.lst has LF line ends; the game needs CR LF: save it with Windows "
     "(CR LF) line ends"},
    {"mark_behind_the_empty_line_is_ignored",
     "SUMMER\r\n\r\n\x1Ajunk",
     {"-a", "autumn"},
     "SUMMER\r\nAUTUMN\r\n\r\n\r\n"},
    {"mark_where_the_empty_line_belongs",
     "SUMMER\r\n\x1A\r\n",
     {"-a", "autumn"},
     std::nullopt,
     "tracks.lst must end with an empty line after the last track; add one in "
     "a text editor"},
    {"empty_file_fails",
     "",
     {"-a", "autumn"},
     std::nullopt,
     "tracks.lst must end with an empty line after the last track; add one in "
     "a text editor"},
    {"no_empty_line_fails",
     "SUMMER\r\nWINTER\r\n",
     {"-r", "winter"},
     std::nullopt,
     "tracks.lst must end with an empty line after the last track; add one in "
     "a text editor"},
    {"nul_bytes_are_dropped",
     "SUM\0MER\r\n\0\r\n"s,
     {"-a", "x"},
     "SUMMER\r\nX\r\n\r\n\r\n"},
    {"lf_after_cr_nul_is_text",
     "SUMMER\r\0\nWINTER\r\n\r\n"s,
     {"-a", "x"},
     "SUMMER\r\n\nWINTER\r\nX\r\n\r\n\r\n"},
    {"entry_ending_in_lf_is_not_joined",
     "A\n\0\r\nB\r\n\r\n"s,
     {"-a", "c"},
     std::nullopt,
     "tracks.lst: an entry of the list ends in a line feed, which written back "
     "would join the line after it; mend it in a text editor"},
    {"empty_name_is_not_added",
     "SUMMER\r\n\r\n",
     {"-a"},
     std::nullopt,
     "a track's name is needed: crcsmth -A NAME"},
    {"name_with_lf_is_refused",
     "SUMMER\r\n\r\n",
     {"-a", "one\ntwo"},
     std::nullopt,
     "the name holds a byte that ends a line or the file"},
    {"name_with_mark_is_refused",
     "SUMMER\r\n\r\n",
     {"-a", "one\x1Atwo"},
     std::nullopt,
     "the name holds a byte that ends a line or the file"},
    {"nineteen_and_an_add_give_twenty",
     Numbered(1, 19),
     {"-a", "e20"},
     Numbered(1, 20)},
    {"add_to_twenty_fails",
     Numbered(1, 20),
     {"-a", "e21"},
     std::nullopt,
     "tracks.lst holds 20 tracks, all the game keeps: remove one with -R "
     "first"},
    {"remove_from_twenty", Numbered(1, 20), {"-r", "e07"}, Numbered(1, 20, 7)},
    {"remove_from_twenty_five_loses_nothing",
     Numbered(1, 25),
     {"-r", "e10"},
     Numbered(1, 25, 10)},
    {"add_to_twenty_five_fails",
     Numbered(1, 25),
     {"-a", "e26"},
     std::nullopt,
     "tracks.lst holds more than the 20 tracks the game keeps: remove some "
     "with -R first"},
    {"remove_an_absent_name",
     "SUMMER\r\nWINTER\r\n\r\n\r\n",
     {"-r", "autumn"},
     std::nullopt,
     "AUTUMN is not in tracks.lst"},
    {"remove_from_an_empty_list",
     "\r\n\r\n",
     {"-r", "autumn"},
     std::nullopt,
     "AUTUMN is not in tracks.lst"},
    {"remove_the_empty_name",
     "SUMMER\r\n\r\n",
     {"-r"},
     std::nullopt,
     "a track's name is needed: crcsmth -R NAME"},
    // Only a to z fold; the other pairs that differ in bit 5 never match.
    {"backtick_is_not_an_at",
     "A`\r\n\r\n",
     {"-r", "a@"},
     std::nullopt,
     "A@ is not in tracks.lst"},
    {"tilde_is_not_a_caret",
     "A~\r\n\r\n",
     {"-r", "a^"},
     std::nullopt,
     "A^ is not in tracks.lst"},
    {"brace_is_not_a_bracket",
     "X{\r\n\r\n",
     {"-r", "x["},
     std::nullopt,
     "X[ is not in tracks.lst"},
    {"closing_brace_is_not_a_bracket",
     "Y}\r\n\r\n",
     {"-r", "y]"},
     std::nullopt,
     "Y] is not in tracks.lst"},
    {"entry_of_blanks_is_kept_by_an_add",
     "A\r\n   \r\nB\r\n\r\n",
     {"-a", "c"},
     "A\r\n   \r\nB\r\nC\r\n\r\n\r\n"},
    {"entry_of_blanks_is_kept_by_a_remove",
     "A\r\n   \r\nB\r\n\r\n",
     {"-r", "b"},
     "A\r\n   \r\n\r\n\r\n"},
    // Lists longer than one read of the file, one with a CR LF across it.
    {"line_end_across_a_read",
     std::string(4095, 'X') + "\r\nB\r\n\r\n",
     {"-r", "b"},
     std::string(4095, 'X') + "\r\n\r\n\r\n"},
    {"empty_line_across_a_read",
     std::string(4094, 'X') + "\r\n\r\n",
     {"-a", "b"},
     std::string(4094, 'X') + "\r\nB\r\n\r\n\r\n"},
    {"long_list",
     Numbered(1, 18, 0, 300).insert(18 * 302, "SHORT\r\n"),
     {"-r", "short"},
     Numbered(1, 18, 0, 300)},
    // The last entry ends in LF and would swallow the empty line after it.
    {"entry_that_swallows_the_empty_line",
     "B\r\nA\n\0\r\n\r\n"s,
     {"-r", "b"},
     std::nullopt,
     "tracks.lst: an entry of the list ends in a line feed, which written back "
     "would join the line after it; mend it in a text editor"},
};

// Each row runs with a fixture of its own, so the rows can all use the same file name without
// seeing one another's list.
class TrackListEditTest : public ::testing::TestWithParam<EditCase> {
 protected:
  testing::ScopedTempDir dir_;
};

TEST_P(TrackListEditTest, GivesTheseBytes) {
  const EditCase& c = GetParam();
  const fs::path list = dir_.path() / "tracks.lst";
  // The write comes before the time is set back, since writing would set the time to now again.
  WriteBytes(list, c.before);
  // An old time, so that any write to the file would show. It is read back,
  // as the file system keeps times to its own precision.
  fs::last_write_time(
      list, fs::file_time_type::clock::now() - std::chrono::hours(48));
  const auto old_time = fs::last_write_time(list);

  const RunResult run = RunCrcsmth(c.arguments, {.directory = dir_.path()});
  // Holds for both outcomes: neither a saved list nor a failed run may leave another file behind.
  EXPECT_EQ(ListNames(dir_.path()), std::set<std::string>{"tracks.lst"});
  // The whole of standard error is compared, so a run that succeeds must be silent and one that
  // fails must give this reason and nothing more.
  EXPECT_EQ(run.err,
            c.after ? "" : testing::HostLines("crcsmth: " + c.said + "\n"));
  if (c.after) {
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(list), *c.after);
  } else {
    // A failed run reports in two places: the usage text goes to standard output, the reason to
    // standard error.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, UsageText());
    EXPECT_EQ(ReadBytes(list), c.before);
    // Equal bytes alone would not show a list that was rewritten with the same content; the time
    // does.
    EXPECT_EQ(fs::last_write_time(list), old_time);
  }
}

// RowName turns each row's `name` into part of the test's name, so names in the table must be
// unique and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, TrackListEditTest,
                         ::testing::ValuesIn(kEditCases), testing::RowName());

TEST(TrackListFileTest, MissingListFailsAndIsNotCreated) {
  testing::ScopedTempDir dir;
  for (const char* option : {"-a", "-r"}) {
    const RunResult run =
        RunCrcsmth({option, "summer"}, {.directory = dir.path()});
    EXPECT_EQ(run.status, 1) << option;
    EXPECT_EQ(run.out, UsageText());
    // Checked after each option, so that a list made by the add would not go unnoticed or serve
    // the removal that follows.
    EXPECT_TRUE(ListNames(dir.path()).empty()) << option;
  }
}

TEST(TrackListFileTest, ListIsFoundWhateverItsCase) {
  testing::ScopedTempDir dir;
  WriteBytes(dir.path() / "TRACKS.LST", "SUMMER\r\n\r\n\r\n");
  // The add gives SUMMER and WINTER, and the removal then leaves WINTER alone. The second run also
  // shows that the list is still found after a save.
  EXPECT_EQ(RunCrcsmth({"-a", "winter"}, {.directory = dir.path()}).status, 0);
  EXPECT_EQ(RunCrcsmth({"-r", "summer"}, {.directory = dir.path()}).status, 0);
  // The save keeps the name the file had, and does not put a lower-case tracks.lst beside it.
  EXPECT_EQ(ListNames(dir.path()), std::set<std::string>{"TRACKS.LST"});
  EXPECT_EQ(ReadBytes(dir.path() / "TRACKS.LST"), "WINTER\r\n\r\n\r\n");
}

TEST(TrackListFileTest, ListIsInTheCurrentDirectoryEvenForAPathName) {
  testing::ScopedTempDir dir;
  // Made so that a name wrongly taken for a path would have a real directory to lead to, where the
  // last check would find what was written.
  fs::create_directory(dir.path() / "tracks");
  WriteBytes(dir.path() / "tracks.lst", "\r\n\r\n");
  EXPECT_EQ(
      RunCrcsmth({"-a", "tracks/summer"}, {.directory = dir.path()}).status, 0);
  // The slash is kept as part of the entry, and only the letters around it change case.
  EXPECT_EQ(ReadBytes(dir.path() / "tracks.lst"), "TRACKS/SUMMER\r\n\r\n\r\n");
  EXPECT_TRUE(ListNames(dir.path() / "tracks").empty());
}

// Runs that edit the list at once wait for one another: none is lost.
TEST(TrackListFileTest, ConcurrentAddsAllLand) {
  testing::ScopedTempDir dir;
  const fs::path work = dir.path();
  WriteBytes(work / "tracks.lst", "SUMMER\r\nWINTER\r\n\r\n\r\n");
  std::vector<std::vector<std::string>> runs;
  // Sixteen adds to two entries make 18, below the limit of 20, so no run has a reason to fail on
  // a full list.
  for (int i = 0; i < 16; ++i)
    runs.push_back({"-a", "track" + std::to_string(i)});
  for (const RunResult& run :
       testing::RunCrcsmthTogether(runs, {.directory = work})) {
    // Status 0 does not prove that an add survived: a run that saved from an outdated copy would
    // succeed too, and only the list's content shows the loss.
    EXPECT_EQ(run.status, 0);
  }
  std::vector<std::string> entries;
  const std::string bytes = ReadBytes(work / "tracks.lst");
  // Three CR LF pairs: one ends the last entry and two are the empty lines. Parsing relies on
  // them, so this is an ASSERT.
  ASSERT_TRUE(bytes.ends_with("\r\n\r\n\r\n"));
  std::size_t start = 0;
  // Each step moves past one entry and its CR LF, until the next CR LF is at `start` itself, which
  // is the first empty line.
  for (std::size_t end; (end = bytes.find("\r\n", start)) != start;
       start = end + 2) {
    entries.push_back(bytes.substr(start, end - start));
  }
  // Counted before the names go into a set, which would hide an entry that was added twice.
  ASSERT_EQ(entries.size(), 18u);
  EXPECT_EQ(entries[0], "SUMMER");
  EXPECT_EQ(entries[1], "WINTER");
  // The first two entries keep their places, but the order of the rest depends on which run got to
  // the list first.
  std::set<std::string> added(entries.begin() + 2, entries.end());
  std::set<std::string> expected;
  for (int i = 0; i < 16; ++i) expected.insert("TRACK" + std::to_string(i));
  EXPECT_EQ(added, expected);
}

TEST(TrackListFileTest, ConcurrentRemovesEachTakeTheirOwn) {
  testing::ScopedTempDir dir;
  // SUMMER stays first and WINTER last, around the entries that go, so damage at either end of the
  // list would show.
  std::string list = "SUMMER\r\n";
  std::vector<std::vector<std::string>> runs;
  for (int i = 0; i < 16; ++i) {
    list += "TRACK" + std::to_string(i) + "\r\n";
    // Each run has a different name to remove, and "track1" must match only TRACK1, not TRACK10 to
    // TRACK15, or another run would miss its entry and fail.
    runs.push_back({"-r", "track" + std::to_string(i)});
  }
  WriteBytes(dir.path() / "tracks.lst", list + "WINTER\r\n\r\n\r\n");
  for (const RunResult& run :
       testing::RunCrcsmthTogether(runs, {.directory = dir.path()})) {
    EXPECT_EQ(run.status, 0);
  }
  // A run that saved from a copy read before another's removal would bring that entry back, and it
  // would show up here.
  EXPECT_EQ(ReadBytes(dir.path() / "tracks.lst"),
            "SUMMER\r\nWINTER\r\n\r\n\r\n");
  EXPECT_EQ(ListNames(dir.path()), std::set<std::string>{"tracks.lst"});
}

}  // namespace
}  // namespace crcsmth
