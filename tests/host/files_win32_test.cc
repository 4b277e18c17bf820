// The file layer under conditions only a Windows host makes: read-only
// attributes, files that another program holds open, device names, long
// paths, and the errors of ReplaceFileW.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <set>
#include <string>

#include "failure/failure.h"
#include "host/file_bytes.h"
#include "host/files.h"
#include "host/replace_win32.h"
#include "host/text_win32.h"
#include "support/files.h"
#include "support/rows.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

using testing::ListNames;
using testing::Piece;
using testing::ReadBytes;
using testing::ReadWhole;
using testing::WriteBytes;

class WindowsFilesTest : public ::testing::Test {
 protected:
  testing::ScopedCurrentDir dir_;
};

TEST_F(WindowsFilesTest, ReadOnlyAttributeFailsAndStaysUnchanged) {
  WriteBytes("SUMMER.trk", "old");
  ASSERT_TRUE(SetFileAttributesA("SUMMER.trk", FILE_ATTRIBUTE_READONLY));
  EXPECT_THROW(ReplaceWholeFile("SUMMER.trk", {Piece("new")}), Failure);
  EXPECT_EQ(ReadBytes("SUMMER.trk"), "old");
  EXPECT_EQ(ListNames("."), std::set<std::string>{"SUMMER.trk"});
  SetFileAttributesA("SUMMER.trk", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFilesTest, FileHeldByAnotherProgramFailsAndStaysUnchanged) {
  WriteBytes("SUMMER.trk", "old");
  const HANDLE other =
      CreateFileA("SUMMER.trk", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_THROW(ReplaceWholeFile("SUMMER.trk", {Piece("new")}), Failure);
  CloseHandle(other);
  EXPECT_EQ(ReadBytes("SUMMER.trk"), "old");
  EXPECT_EQ(ListNames("."), std::set<std::string>{"SUMMER.trk"});
}

TEST_F(WindowsFilesTest, DeviceNamesAreRefused) {
  for (const char* name :
       {"CON.trk", "nul.trk", "Com1.trk", "LPT9.cel", "AUX.lst", "PRN.cel"}) {
    EXPECT_THROW(ReplaceWholeFile(name, {Piece("x")}), Failure) << name;
    EXPECT_THROW(InputFile::Open(name), Failure) << name;
  }
  EXPECT_TRUE(ListNames(".").empty());
}

// Windows 10 and 11 take superscript digits for digits in device names.
TEST_F(WindowsFilesTest, SuperscriptDevicesAreRefused) {
  for (const char* name :
       {"COM\xc2\xb9.png", "lpt\xc2\xb3.png", "Com\xc2\xb2.x.png",
        "LPT\xc2\xb9 .png", "tracks\\COM\xc2\xb3.png"}) {
    EXPECT_THROW(ReplaceWholeFile(name, {Piece("x")}, nullptr, NameRule::kHost),
                 Failure)
        << name;
  }
  std::filesystem::create_directory("tracks");
  EXPECT_THROW(ReplaceWholeFile("tracks\\com\xc2\xb9.trk", {Piece("x")},
                                nullptr, NameRule::kDosFile),
               Failure);
  EXPECT_EQ(ListNames("."), std::set<std::string>{"tracks"});
  EXPECT_TRUE(ListNames("tracks").empty());
  for (const char* name :
       {"COM\xc2\xb9x.png", "COM10.png", "COM\xc2\xbc.png"}) {
    EXPECT_NO_THROW(
        ReplaceWholeFile(name, {Piece("x")}, nullptr, NameRule::kHost))
        << name;
  }
}

// ":" names a stream of another file on NTFS.
TEST_F(WindowsFilesTest, ColonInANameIsRefused) {
  WriteBytes("SUMMER.trk", "image");
  for (const char* name : {"SUMMER.trk:x.png", "SUMMER.trk:x"}) {
    EXPECT_THROW(ReplaceWholeFile(name, {Piece("x")}, nullptr, NameRule::kHost),
                 Failure)
        << name;
    EXPECT_THROW(InputFile::Open(name, NameRule::kHost), Failure) << name;
  }
  EXPECT_EQ(ListNames("."), std::set<std::string>{"SUMMER.trk"});
  EXPECT_EQ(ReadBytes("SUMMER.trk"), "image");
}

// A track image's own name is in the bytes the game sees; the folders
// around it may be in any script.
TEST_F(WindowsFilesTest, TrackNameNeedsBytesTheGameShows) {
  if (ToCodePage(L"\U0001F3C1", GetOEMCP())) {
    GTEST_SKIP() << "code page " << GetOEMCP() << " has every character";
  }
  const std::string folder =
      "\xf0\x9f\x8f\x81 \xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd";
  std::filesystem::create_directory(std::filesystem::u8path(folder));
  ReplaceWholeFile(folder + "\\SUMMER.trk", {Piece("image")}, nullptr,
                   NameRule::kDosFile);
  EXPECT_EQ(
      ReadWhole(InputFile::Open(folder + "/summer.TRK", NameRule::kDosFile)),
      "image");
  try {
    ReplaceWholeFile(folder + "\\\xf0\x9f\x8f\x81.trk", {Piece("x")}, nullptr,
                     NameRule::kDosFile);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(),
                 "the name has a character the game cannot show: "
                 "\xf0\x9f\x8f\x81");
  }
  EXPECT_EQ(ListNames(std::filesystem::u8path(folder)),
            std::set<std::string>{"SUMMER.trk"});
}

// Reasons are a few words about the file: the caller names it.
TEST_F(WindowsFilesTest, ReasonsNameNoPath) {
  WriteBytes("SUMMER.trk", "old");
  ASSERT_TRUE(SetFileAttributesA("SUMMER.trk", FILE_ATTRIBUTE_READONLY));
  const auto reason = [](auto call) -> std::string {
    try {
      call();
    } catch (const Failure& failure) {
      return failure.what();
    }
    return "no failure";
  };
  EXPECT_EQ(reason([] { ReplaceWholeFile("SUMMER.trk", {Piece("new")}); }),
            "the file is read-only");
  SetFileAttributesA("SUMMER.trk", FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(reason([] { InputFile::Open("WINTER.trk"); }), "no such file");
  EXPECT_EQ(reason([] { InputFile::Open("nowhere\\x.png", NameRule::kHost); }),
            "no such file");
  EXPECT_EQ(reason([] { InputFile::Open("NOWHERE\\SUMMER.trk"); }),
            "no such directory: NOWHERE");
}

TEST_F(WindowsFilesTest, LongOwnNameIsReplacedWithATemporaryNameThatFits) {
  const std::string name = std::string(246, 'n') + ".png";
  for (const char* bytes : {"first", "second"}) {
    ReplaceWholeFile(name, {Piece(bytes)}, nullptr, NameRule::kHost);
    EXPECT_EQ(ReadBytes(name), bytes);
    EXPECT_EQ(ListNames("."), std::set<std::string>{name});
  }
}

// The names in the folder `path`, however long it is (the C runtime's
// directory listing takes no path past MAX_PATH).
std::set<std::wstring> NamesInLong(std::wstring path) {
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  while (path.ends_with(L'\\')) path.pop_back();
  WIN32_FIND_DATAW found;
  const HANDLE search =
      FindFirstFileW((L"\\\\?\\" + path + L"\\*").c_str(), &found);
  std::set<std::wstring> names;
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.insert(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// Past MAX_PATH, every call takes the path behind the "\\?\" prefix.
TEST_F(WindowsFilesTest, PathsPastTheLimitWork) {
  std::string folder;
  for (int i = 0; i < 30; ++i)
    folder += "folder" + std::to_string(1000 + i) + "/";
  std::filesystem::create_directories(folder);
  ASSERT_GT(std::filesystem::absolute(folder).wstring().size(), 300u);
  for (const char* bytes : {"first", "second"}) {
    ReplaceWholeFile(folder + "x.png", {Piece(bytes)}, nullptr,
                     NameRule::kHost);
    ReplaceWholeFile(folder + "SUMMER.trk", {Piece(bytes)}, nullptr,
                     NameRule::kDosFile);
    ReplaceWholeFile(folder + "WINTER.TRK", {Piece(bytes)});
  }
  EXPECT_EQ(ReadWhole(InputFile::Open(folder + "winter.trk")), "second");
  EXPECT_EQ(ReadWhole(InputFile::Open(folder + "x.png", NameRule::kHost)),
            "second");
  EXPECT_EQ(
      ReadWhole(InputFile::Open(folder + "summer.trk", NameRule::kDosFile)),
      "second");
  EXPECT_EQ(NamesInLong(std::filesystem::absolute(folder).wstring()),
            (std::set<std::wstring>{L"SUMMER.trk", L"WINTER.TRK", L"x.png"}));
}

// "\\\\server\\share\\summer" is a network path, never
// "\\server\\share\\summer" on the current drive.
TEST_F(WindowsFilesTest, NetworkPathIsNotTakenForOneOnThisDrive) {
  const std::string server = "crcsmth-" + std::to_string(GetCurrentProcessId());
  const std::filesystem::path look_alike =
      std::filesystem::path("\\") / server / "share";
  std::error_code error;
  std::filesystem::create_directories(look_alike, error);
  if (error) GTEST_SKIP() << "cannot make " << look_alike << " on this drive";
  for (const std::string& name : {"\\\\" + server + "\\share\\SUMMER.TRK",
                                  "//" + server + "/share/SUMMER.TRK"}) {
    EXPECT_THROW(ReplaceWholeFile(name, {Piece("x")}), Failure) << name;
  }
  EXPECT_TRUE(ListNames(look_alike).empty());
  std::filesystem::remove_all(std::filesystem::path("\\") / server);
}

TEST_F(WindowsFilesTest, HeldFileCanBeReplacedByItsHolder) {
  WriteBytes("tracks.lst", "old");
  {
    const FileHold hold("tracks.lst");
    ReplaceWholeFile("tracks.lst", {Piece("new")});
  }
  EXPECT_EQ(ReadBytes("tracks.lst"), "new");
  EXPECT_EQ(ListNames("."), std::set<std::string>{"tracks.lst"});
}

TEST_F(WindowsFilesTest, ReplacementKeepsTheHiddenAttribute) {
  WriteBytes("SUMMER.trk", "old");
  ASSERT_TRUE(SetFileAttributesA("SUMMER.trk", FILE_ATTRIBUTE_HIDDEN));
  ReplaceWholeFile("SUMMER.trk", {Piece("new")});
  EXPECT_EQ(ReadBytes("SUMMER.trk"), "new");
  EXPECT_TRUE(GetFileAttributesA("SUMMER.trk") & FILE_ATTRIBUTE_HIDDEN);
}

struct ReplaceFailureCase {
  const char* name;
  DWORD error;
  bool moved;  // the old file is under the backup's name afterwards
};

void PrintTo(const ReplaceFailureCase& c, std::ostream* out) { *out << c.name; }

// Microsoft documents that ReplaceFileW, given a backup name, may leave the
// old file under that name (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) or both
// files where they were (ERROR_UNABLE_TO_MOVE_REPLACEMENT); without one, the
// latter could leave the old file gone, which the row with `moved` stands
// for.
const ReplaceFailureCase kReplaceFailureCases[] = {
    {"unable_to_move_replacement", ERROR_UNABLE_TO_MOVE_REPLACEMENT, false},
    {"unable_to_move_replacement_old_aside", ERROR_UNABLE_TO_MOVE_REPLACEMENT,
     true},
    {"unable_to_move_replacement_2", ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, true},
};

class ReplaceFailureTest : public ::testing::TestWithParam<ReplaceFailureCase> {
 protected:
  testing::ScopedCurrentDir dir_;
};

// Another run's replacement in flight gives these errors: the replacement
// is tried again, with the old file put back first, and the new file ends
// in its place with nothing else left beside it.
TEST_P(ReplaceFailureTest, IsTriedAgainAndLeavesNothingElse) {
  const ReplaceFailureCase& c = GetParam();
  WriteBytes("SUMMER.trk", "old");
  FailNextReplacementFor(c.error, c.moved, 3);
  ReplaceWholeFile("SUMMER.trk", {Piece("new")});
  EXPECT_EQ(ListNames("."), std::set<std::string>{"SUMMER.trk"});
  EXPECT_EQ(ReadBytes("SUMMER.trk"), "new");
}

// Where the new file never gets in, the run fails after about ten seconds
// with the old file in its place and nothing else beside it.
TEST_F(WindowsFilesTest, ReplacementThatNeverGetsInKeepsTheOldFile) {
  WriteBytes("SUMMER.trk", "old");
  FailNextReplacementFor(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, true, 1 << 30);
  EXPECT_THROW(ReplaceWholeFile("SUMMER.trk", {Piece("new")}), Failure);
  FailNextReplacementFor(0, false, 0);
  EXPECT_EQ(ListNames("."), std::set<std::string>{"SUMMER.trk"});
  EXPECT_EQ(ReadBytes("SUMMER.trk"), "old");
}

// An old file that cannot be removed for a moment (another program holds it
// without sharing its deletion) is tried again, as a busy file is.
TEST_F(WindowsFilesTest, OldFileThatCannotBeRemovedIsTriedAgain) {
  WriteBytes("SUMMER.trk", "old");
  FailNextReplacementFor(ERROR_UNABLE_TO_REMOVE_REPLACED, false);
  ReplaceWholeFile("SUMMER.trk", {Piece("new")});
  EXPECT_EQ(ReadBytes("SUMMER.trk"), "new");
  EXPECT_EQ(ListNames("."), std::set<std::string>{"SUMMER.trk"});
}

INSTANTIATE_TEST_SUITE_P(Errors, ReplaceFailureTest,
                         ::testing::ValuesIn(kReplaceFailureCases),
                         testing::RowName());

}  // namespace
}  // namespace crcsmth
