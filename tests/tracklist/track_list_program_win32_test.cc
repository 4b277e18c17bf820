// The track list under faults that a Windows host makes for real: a
// read-only attribute, a list another program holds open.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>

#include "support/files.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

using testing::ListNames;
using testing::ReadBytes;
using testing::RunCrcsmth;
using testing::RunResult;
using testing::UsageText;
using testing::WriteBytes;

const std::string kTwoEntries = "SUMMER\r\nWINTER\r\n\r\n\r\n";

class WindowsTrackListTest : public ::testing::Test {
 protected:
  // The body runs after the members below are initialised, so dir_ and list_ are ready when the
  // list is written.
  WindowsTrackListTest() { WriteBytes(list_, kTwoEntries); }

  void ExpectBothEditsFail() const {
    for (const char* option : {"-a", "-r"}) {
      const RunResult run =
          RunCrcsmth({option, "winter"}, {.directory = dir_.path()});
      EXPECT_EQ(run.status, 1) << option;
      EXPECT_EQ(run.out, UsageText());
    }
  }

  void ExpectOldList() const {
    EXPECT_EQ(ReadBytes(list_), kTwoEntries);
    // A set of exactly one name also catches a temporary or backup file that a failed edit left
    // beside the list.
    EXPECT_EQ(ListNames(dir_.path()), std::set<std::string>{"tracks.lst"});
  }

  // Declared before list_, whose initialiser calls dir_.path(): members are initialised in order
  // of declaration.
  testing::ScopedTempDir dir_;
  std::filesystem::path list_ = dir_.path() / "tracks.lst";
};

TEST_F(WindowsTrackListTest, ReadOnlyListFails) {
  ASSERT_TRUE(
      SetFileAttributesA(list_.string().c_str(), FILE_ATTRIBUTE_READONLY));
  ExpectBothEditsFail();
  ExpectOldList();
  SetFileAttributesA(list_.string().c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsTrackListTest, ListHeldByAnotherProgramFails) {
  // Share mode 0 makes Windows refuse a second open, for reading too, while this handle lives.
  const HANDLE other =
      CreateFileA(list_.string().c_str(), GENERIC_READ, 0, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  ExpectBothEditsFail();
  // Must come before ExpectOldList, whose own read of the list would meet the same refusal.
  CloseHandle(other);
  ExpectOldList();
}

}  // namespace
}  // namespace crcsmth
