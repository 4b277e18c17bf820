// The file layer under conditions only a Windows host makes: read-only
// attributes, files that another program holds open, device names.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>

#include "failure/failure.h"
#include "host/file_bytes.h"
#include "host/files.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

using testing::ListNames;
using testing::Piece;
using testing::ReadBytes;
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

}  // namespace
}  // namespace crcsmth
