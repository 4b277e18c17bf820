// The track list under faults and contention that a POSIX host makes for
// real: a full disk (a file-size limit), another user's rights, runs at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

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
    // The order matters: the directory must exist before the list is written into it, and the list
    // before it can be handed over.
    fs::create_directory(work_);
    testing::GiveToUnprivilegedUser(work_);
    WriteBytes(work_ / "tracks.lst", kTwoEntries);
    testing::GiveToUnprivilegedUser(work_ / "tracks.lst");
  }

  // Declared before work_, whose initialiser uses its path.
  testing::ScopedTempDir dir_;
  fs::path work_;
};

TEST_F(TrackListFaultTest, FullDiskDuringTheSaveLeavesTheOldList) {
  // Both results are longer: 28 bytes after the add, 12 after the removal.
  for (const std::uint64_t limit : {0u, 5u, 11u}) {
    for (const char* option : {"-a", "-r"}) {
      const RunResult run = RunCrcsmth(
          {option, "winter"}, {.directory = work_, .file_size_limit = limit});
      EXPECT_EQ(run.status, 1) << option << " " << limit;
      EXPECT_EQ(run.out, UsageText());
      EXPECT_EQ(ReadBytes(work_ / "tracks.lst"), kTwoEntries);
      // No half-written second file may stay beside the list.
      EXPECT_EQ(ListNames(work_), std::set<std::string>{"tracks.lst"});
    }
  }
}

TEST_F(TrackListFaultTest, ReadOnlyListFailsAndStaysAsItWas) {
  // Mode bits do not hold back root, hence the unprivileged runs below.
  fs::permissions(work_ / "tracks.lst", fs::perms(0444));
  for (const char* option : {"-a", "-r"}) {
    const RunResult run = RunCrcsmth(
        {option, "winter"}, {.directory = work_, .unprivileged = true});
    EXPECT_EQ(run.status, 1) << option;
    EXPECT_EQ(run.out, UsageText());
    EXPECT_EQ(ReadBytes(work_ / "tracks.lst"), kTwoEntries);
    EXPECT_EQ(ListNames(work_), std::set<std::string>{"tracks.lst"});
  }
}

TEST_F(TrackListFaultTest, ConcurrentAddsAllLand) {
  std::vector<std::vector<std::string>> runs;
  for (int i = 0; i < 16; ++i)
    runs.push_back({"-a", "track" + std::to_string(i)});
  for (const RunResult& run :
       testing::RunCrcsmthTogether(runs, {.directory = work_})) {
    EXPECT_EQ(run.status, 0);
  }
  std::vector<std::string> entries;
  const std::string bytes = ReadBytes(work_ / "tracks.lst");
  // The loop below ends only on a CR LF found right at `start`, so the empty lines must be there
  // before it runs.
  ASSERT_TRUE(bytes.ends_with("\r\n\r\n\r\n"));
  std::size_t start = 0;
  // From start 0 the first CR LF is at 6, giving "SUMMER", and the next search begins at 8.
  for (std::size_t end; (end = bytes.find("\r\n", start)) != start;
       start = end + 2) {
    entries.push_back(bytes.substr(start, end - start));
  }
  ASSERT_EQ(entries.size(), 18u);
  EXPECT_EQ(entries[0], "SUMMER");
  EXPECT_EQ(entries[1], "WINTER");
  // The adds may land in any order, so they are compared as a set; with 18 entries counted above,
  // 16 different names leave no room for a duplicate.
  std::set<std::string> added(entries.begin() + 2, entries.end());
  std::set<std::string> expected;
  for (int i = 0; i < 16; ++i) expected.insert("TRACK" + std::to_string(i));
  EXPECT_EQ(added, expected);
}

}  // namespace
}  // namespace crcsmth
