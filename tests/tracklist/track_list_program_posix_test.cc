// The track list under faults that a POSIX host makes for real: a full disk
// (a file-size limit) and another user's rights.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/files.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

namespace fs = std::filesystem;
using testing::ListNames;
using testing::ReadBytes;
using testing::RunCrcsmth;
using testing::RunResult;
using testing::UsageText;
using testing::WriteBytes;

const std::string kTwoEntries = "SUMMER\r\nWINTER\r\n\r\n\r\n";

class TrackListFaultTest : public ::testing::Test {
 protected:
  TrackListFaultTest() : work_(dir_.path() / "work") {
    fs::create_directory(work_);
    testing::GiveToUnprivilegedUser(work_);
    WriteBytes(work_ / "tracks.lst", kTwoEntries);
    testing::GiveToUnprivilegedUser(work_ / "tracks.lst");
  }

  testing::ScopedTempDir dir_;
  fs::path work_;
};

TEST_F(TrackListFaultTest, FullDiskDuringTheSaveLeavesTheOldList) {
  // Both results are longer: 28 bytes after the add, 12 after the removal.
  for (const std::uint64_t limit : {0u, 5u, 11u}) {
    for (const char* option : {"-a", "-r"}) {
      const RunResult run = RunCrcsmth(
          {option, "winter"},
          {.directory = work_, .limits = {.file_size_limit = limit}});
      EXPECT_EQ(run.status, 1) << option << " " << limit;
      EXPECT_EQ(run.out, UsageText());
      EXPECT_EQ(ReadBytes(work_ / "tracks.lst"), kTwoEntries);
      EXPECT_EQ(ListNames(work_), std::set<std::string>{"tracks.lst"});
    }
  }
}

TEST_F(TrackListFaultTest, ReadOnlyListFailsAndStaysAsItWas) {
  fs::permissions(work_ / "tracks.lst", fs::perms(0444));
  for (const char* option : {"-a", "-r"}) {
    const RunResult run =
        RunCrcsmth({option, "winter"},
                   {.directory = work_, .limits = {.unprivileged = true}});
    EXPECT_EQ(run.status, 1) << option;
    EXPECT_EQ(run.out, UsageText());
    EXPECT_EQ(ReadBytes(work_ / "tracks.lst"), kTwoEntries);
    EXPECT_EQ(ListNames(work_), std::set<std::string>{"tracks.lst"});
  }
}

// A list of very many short lines costs a run only a few MiB: a removal
// reads it twice, held no more than a stretch at a time, and an add stops
// reading once the list holds all the game keeps. Each runs in an address
// space far smaller than such a list's entries would take held in memory.
TEST_F(TrackListFaultTest, ListOfAnyLengthFitsInAFewMegabytes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run in a small address space";
#endif
  std::string list;
  for (int i = 0; i < 3000000; ++i)
    list += i == 1234567 ? "WINTER\r\n" : "AB\r\n";
  list += "\r\n\r\n";
  std::string without = list;
  without.erase(without.find("WINTER\r\n"), 8);
  WriteBytes(work_ / "tracks.lst", list);
  const testing::ChildLimits small{.address_space_limit = 24u << 20};
  const RunResult add =
      RunCrcsmth({"-a", "x"}, {.directory = work_, .limits = small});
  EXPECT_EQ(add.status, 1);
  EXPECT_TRUE(ReadBytes(work_ / "tracks.lst") == list);
  const RunResult removal =
      RunCrcsmth({"-r", "winter"}, {.directory = work_, .limits = small});
  EXPECT_EQ(removal.status, 0);
  EXPECT_TRUE(ReadBytes(work_ / "tracks.lst") == without);
  EXPECT_EQ(ListNames(work_), std::set<std::string>{"tracks.lst"});
}

}  // namespace
}  // namespace crcsmth
