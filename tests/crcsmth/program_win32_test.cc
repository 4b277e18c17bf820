// The built program on Windows where names go beyond ASCII: folders named in
// any script, and command lines whose characters have no byte in the
// console's code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host/text_win32.h"
#include "support/files.h"
#include "support/look_alike_win32.h"
#include "support/program.h"
#include "support/rows.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

namespace fs = std::filesystem;
using testing::ListNames;
using testing::ReadBytes;
using testing::RunCrcsmth;
using testing::RunOptions;
using testing::RunResult;
using testing::UsageText;
using testing::WriteBytes;

using Names = std::set<std::string>;

const std::string kList = "SUMMER\r\n\r\n\r\n";
const std::string kPicture(65120, '\x07');

fs::path Utf8Path(const char8_t* name) { return fs::path(name); }

// Every edit works in a folder whose name lies outside any narrow code page,
// and touches nothing in a folder whose name is its look-alike.
TEST(WideFolderTest, EditsWorkInFoldersOfAnyScript) {
  testing::ScopedTempDir dir;
  const fs::path look_alike = dir.path() / Utf8Path(u8"L\u00f3dz");
  fs::create_directory(look_alike);
  WriteBytes(look_alike / "tracks.lst", kList);
  WriteBytes(look_alike / "SUMMER.trk", "look-alike's image");
  for (const char8_t* name :
       {u8"\u0141\u00f3d\u017a", u8"\u0414\u043e\u0440\u043e\u0433\u0430",
        u8"\u6771\u4eac", u8"\U0001F3C1 track"}) {
    const fs::path folder = dir.path() / Utf8Path(name) / Utf8Path(name);
    fs::create_directories(folder);
    WriteBytes(folder / "tracks.lst", kList);
    WriteBytes(folder / "summer.cel", kPicture);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-a", "winter"},
          {"-r", "summer"},
          {"-c", "summer"},
          {"-c", "summer"}}) {
      const RunResult run = RunCrcsmth(arguments, {.directory = folder});
      EXPECT_EQ(run.status, 0) << arguments[0];
      EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(ReadBytes(folder / "tracks.lst"), "WINTER\r\n\r\n\r\n");
    EXPECT_EQ(ReadBytes(folder / "SUMMER.trk").size(), 57607u);
    EXPECT_EQ(ListNames(folder),
              (Names{"SUMMER.trk", "summer.cel", "tracks.lst"}));
  }
  EXPECT_EQ(ReadBytes(look_alike / "tracks.lst"), kList);
  EXPECT_EQ(ReadBytes(look_alike / "SUMMER.trk"), "look-alike's image");
}

struct ArgumentCase {
  const char* name;
  std::vector<std::string> arguments;  // UTF-8
  int status;
};

void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.name; }

// Characters without a byte in the console's code page: a task they name
// fails and changes nothing; without a task, the usage text.
const ArgumentCase kArgumentCases[] = {
    {"full_width_name",
     {"-c",
      "\xef\xbc\xb3\xef\xbc\xb5\xef\xbc\xad"
      "\xef\xbc\xad\xef\xbc\xa5\xef\xbc\xb2"},
     1},
    {"full_width_slash", {"-c", "tracks\xef\xbc\x8fsummer"}, 1},
    {"full_width_backslash", {"-c", "tracks\xef\xbc\xbcsummer"}, 1},
    {"georgian_entry",
     {"-a", "\xe1\x83\xa2\xe1\x83\xa0\xe1\x83\x90\xe1\x83\xa1\xe1\x83\x90"},
     1},
    {"emoji_entry", {"-a", "\xf0\x9f\x8f\x81"}, 1},
    {"removal", {"-r", "summer\xef\xbc\xa1"}, 1},
    {"directory_not_in_the_code_page",
     {"-c",
      "\xc5\x81\xc3\xb3"
      "d\xc5\xba/summer"},
     1},
    {"full_width_option", {"-\xef\xbc\xa3", "summer"}, 2},
};

class ArgumentTest : public ::testing::TestWithParam<ArgumentCase> {};

// Whether every character of `arguments` has a byte in the console's code
// page (Japanese ones have full-width letters, Central European ones have
// Polish letters, UTF-8 has every one), so that a row means nothing there.
bool CodePageHasEvery(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    const std::wstring wide =
        fs::path(std::u8string(argument.begin(), argument.end())).wstring();
    if (!ToCodePage(wide, GetOEMCP())) return false;
  }
  return true;
}

TEST_P(ArgumentTest, NoLookAlikeIsTaken) {
  const ArgumentCase& c = GetParam();
  if (CodePageHasEvery(c.arguments)) {
    GTEST_SKIP() << "code page " << GetOEMCP() << " has every character";
  }
  testing::ScopedTempDir dir;
  WriteBytes(dir.path() / "tracks.lst", kList);
  WriteBytes(dir.path() / "SUMMER.cel", kPicture);
  fs::create_directories(dir.path() / "tracks" / "summer");
  fs::create_directory(dir.path() / Utf8Path(u8"\u0141\u00f3d\u017a"));
  WriteBytes(dir.path() / Utf8Path(u8"\u0141\u00f3d\u017a") / "summer.cel",
             kPicture);
  const Names before = ListNames(dir.path());
  const RunResult run = RunCrcsmth(c.arguments, {.directory = dir.path()});
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, UsageText());
  EXPECT_EQ(ReadBytes(dir.path() / "tracks.lst"), kList);
  EXPECT_EQ(ListNames(dir.path()), before);
  EXPECT_EQ(ListNames(dir.path() / Utf8Path(u8"\u0141\u00f3d\u017a")),
            Names{"summer.cel"});
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ArgumentTest,
                         ::testing::ValuesIn(kArgumentCases),
                         testing::RowName());

// A letter that the console's code page has becomes its bytes there, which
// is how the game shows it; on the UTF-8 code page every character has
// bytes.
TEST(ArgumentTest, LetterOfTheCodePageIsStoredAsItsBytes) {
  const UINT page = GetOEMCP();
  const std::string e_acute = page == 437 || page == 850 ? "\x82"
                              : page == 65001            ? "\xc3\xa9"
                                                         : "";
  if (e_acute.empty()) GTEST_SKIP() << "code page " << page;
  testing::ScopedTempDir dir;
  WriteBytes(dir.path() / "tracks.lst", kList);
  EXPECT_EQ(RunCrcsmth({"-a", "caf\xc3\xa9"}, {.directory = dir.path()}).status,
            0);
  EXPECT_EQ(
      RunCrcsmth({"-a", "\xf0\x9f\x8f\x81"}, {.directory = dir.path()}).status,
      page == 65001 ? 0 : 1);
  EXPECT_EQ(ReadBytes(dir.path() / "tracks.lst"),
            "SUMMER\r\nCAF" + e_acute + "\r\n" +
                (page == 65001 ? "\xf0\x9f\x8f\x81\r\n" : "") + "\r\n\r\n");
}

// On a Japanese system (code page 932) a lead byte and its trail byte are one
// character. Katakana to (83 67) would become katakana e (83 47) if its trail
// byte were taken for a "g"; kanji omote (95 5C) would split at a "\\".
class ShiftJisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GetOEMCP() != 932) GTEST_SKIP() << "code page " << GetOEMCP();
  }

  testing::ScopedTempDir dir_;
  const fs::path to_ = dir_.path() / Utf8Path(u8"\u30c8");
  const fs::path e_ = dir_.path() / Utf8Path(u8"\u30a8");
  const fs::path omote_ = dir_.path() / Utf8Path(u8"\u8868");
};

// The first pixel of the track image `image`; NUL where it is none.
char FirstPixel(const fs::path& image) {
  const std::string bytes = ReadBytes(image);
  return bytes.size() == 57607 ? bytes[7] : '\0';
}

TEST_F(ShiftJisTest, ConversionStaysInItsFolder) {
  for (const fs::path& folder : {to_, e_}) fs::create_directory(folder);
  WriteBytes(to_ / "summer.cel", std::string(65120, '\x07'));
  WriteBytes(e_ / "summer.cel", std::string(65120, '\x09'));
  WriteBytes(e_ / "SUMMER.trk", "e's image");
  const RunResult run =
      RunCrcsmth({"-c", "\xe3\x83\x88/summer"}, {.directory = dir_.path()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(FirstPixel(to_ / "SUMMER.trk"), '\x07');
  EXPECT_TRUE(ReadBytes(e_ / "SUMMER.trk") == "e's image");
}

TEST_F(ShiftJisTest, FolderWithABackslashTrailByteIsFound) {
  fs::create_directory(omote_);
  WriteBytes(omote_ / "summer.cel", kPicture);
  const RunResult run =
      RunCrcsmth({"-c", "\xe8\xa1\xa8\\summer"}, {.directory = dir_.path()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(FirstPixel(omote_ / "SUMMER.trk"), '\x07');
}

TEST_F(ShiftJisTest, EntryIsStoredAndRemovedAsTyped) {
  WriteBytes(dir_.path() / "tracks.lst", kList);
  const RunOptions in_dir{.directory = dir_.path()};
  EXPECT_EQ(RunCrcsmth({"-a", "\xe3\x83\x88"}, in_dir).status, 0);
  EXPECT_EQ(ReadBytes(dir_.path() / "tracks.lst"),
            "SUMMER\r\n\x83\x67\r\n\r\n\r\n");
  EXPECT_EQ(RunCrcsmth({"-r", "\xe3\x82\xa8"}, in_dir).status, 1);
  EXPECT_EQ(RunCrcsmth({"-r", "\xe3\x83\x88"}, in_dir).status, 0);
  EXPECT_EQ(ReadBytes(dir_.path() / "tracks.lst"), kList);
}

// A folder that tells case apart may hold tracks.lst and TRACKS.LST, or
// summer.trk and SUMMER.TRK: which one DOS would mean cannot be told, so a
// task on either fails, and both files stay as they were.
TEST(LookAlikeTest, NamesThatDifferOnlyInCaseAreAFailure) {
  testing::ScopedTempDir dir;
  WriteBytes(dir.path() / "tracks.lst", kList);
  WriteBytes(dir.path() / "summer.cel", kPicture);
  WriteBytes(dir.path() / "summer.trk", "an image");
  if (!testing::MakeLookAlike(dir.path() / "tracks.lst", "TRACKS.LST") ||
      !testing::MakeLookAlike(dir.path() / "summer.trk", "SUMMER.TRK")) {
    GTEST_SKIP() << "no folder that tells case apart here (not wine)";
  }
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-a", "new"},
        {"-r", "summer"},
        {"-c", "summer"}}) {
    const RunResult run = RunCrcsmth(arguments, {.directory = dir.path()});
    EXPECT_EQ(run.status, 1) << arguments[0];
    EXPECT_EQ(run.out, UsageText());
  }
  EXPECT_EQ(ReadBytes(dir.path() / "tracks.lst"), kList);
  EXPECT_EQ(ReadBytes(dir.path() / "TRACKS.LST"), kList);
  EXPECT_EQ(ReadBytes(dir.path() / "summer.trk"), "an image");
  EXPECT_EQ(ReadBytes(dir.path() / "SUMMER.TRK"), "an image");
  EXPECT_EQ(ListNames(dir.path()),
            (Names{"SUMMER.TRK", "TRACKS.LST", "summer.cel", "summer.trk",
                   "tracks.lst"}));
}

// Runs that convert the same picture at once, in one folder, all succeed:
// the last one's image is there, and no other file is left beside it.
TEST(ParallelRunsTest, ConversionsAtOnceAllSucceedAndLeaveNothing) {
  testing::ScopedTempDir dir;
  WriteBytes(dir.path() / "summer.cel", kPicture);
  WriteBytes(dir.path() / "SUMMER.trk", "old image");
  const std::vector<std::vector<std::string>> runs(40, {"-c", "summer"});
  for (const RunResult& run :
       testing::RunCrcsmthTogether(runs, {.directory = dir.path()})) {
    EXPECT_EQ(run.status, 0) << run.err;
  }
  EXPECT_EQ(ReadBytes(dir.path() / "SUMMER.trk").size(), 57607u);
  EXPECT_EQ(ListNames(dir.path()), (Names{"SUMMER.trk", "summer.cel"}));
}

}  // namespace
}  // namespace crcsmth
