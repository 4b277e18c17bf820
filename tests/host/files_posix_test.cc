// The file layer under conditions only a POSIX host makes: case-sensitive
// names, permission bits, links, FIFOs, file-size limits, other users.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "failure/failure.h"
#include "host/file_bytes.h"
#include "host/files.h"
#include "host/process.h"
#include "support/child.h"
#include "support/files.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

namespace fs = std::filesystem;
using testing::ChildEnd;
using testing::ListNames;
using testing::Piece;
using testing::ReadBytes;
using testing::ReadWhole;
using testing::RunInChild;
using testing::WriteBytes;

mode_t ModeOf(const char* path) {
  struct stat info;
  EXPECT_EQ(stat(path, &info), 0) << path;
  return info.st_mode & 07777;
}

class PosixFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes("case", "");
    if (fs::exists("CASE")) GTEST_SKIP() << "names here ignore case already";
    fs::remove("case");
  }

  testing::ScopedCurrentDir dir_;
};

TEST_F(PosixFilesTest, ExactNameBeatsOnesThatDifferInCase) {
  WriteBytes("summer.cel", "lower");
  WriteBytes("SUMMER.cel", "exact");
  EXPECT_EQ(ReadWhole(InputFile::Open("SUMMER.cel")), "exact");
  ReplaceWholeFile("SUMMER.cel", {Piece("new")});
  EXPECT_EQ(ReadBytes("SUMMER.cel"), "new");
  EXPECT_EQ(ReadBytes("summer.cel"), "lower");
}

TEST_F(PosixFilesTest, TwoNamesThatDifferInCaseOnlyFail) {
  WriteBytes("summer.cel", "a");
  WriteBytes("Summer.cel", "b");
  fs::create_directory("tracks");
  fs::create_directory("Tracks");
  EXPECT_THROW(InputFile::Open("SUMMER.cel"), Failure);
  EXPECT_THROW(ReplaceWholeFile("SUMMER.cel", {Piece("x")}), Failure);
  EXPECT_THROW(ReplaceWholeFile("TRACKS/A.trk", {Piece("x")}), Failure);
  EXPECT_EQ(ListNames("."), (std::set<std::string>{"Summer.cel", "Tracks",
                                                   "summer.cel", "tracks"}));
  EXPECT_EQ(ReadBytes("summer.cel"), "a");
  EXPECT_EQ(ReadBytes("Summer.cel"), "b");
}

TEST_F(PosixFilesTest, NotRegularFilesFailWithoutBlocking) {
  ASSERT_EQ(mkfifo("FIFO.cel", 0644), 0);
  fs::create_symlink("/dev/zero", "DEVICE.cel");
  for (const char* name : {"FIFO.cel", "DEVICE.cel"}) {
    const ChildEnd end =
        RunInChild([name] { InputFile::Open(name); }, {.time_limit = 5});
    EXPECT_EQ(end, ChildEnd::kFailed) << name;
  }
}

TEST_F(PosixFilesTest, ReplacementRefusesAFifo) {
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  fs::create_symlink("fifo", "SUMMER.trk");
  const ChildEnd end = RunInChild(
      [] { ReplaceWholeFile("SUMMER.trk", {Piece("x")}); }, {.time_limit = 5});
  EXPECT_EQ(end, ChildEnd::kFailed);
  EXPECT_TRUE(fs::is_fifo("fifo"));
  EXPECT_EQ(ListNames("."), (std::set<std::string>{"SUMMER.trk", "fifo"}));
}

TEST_F(PosixFilesTest, ReplacementKeepsPermissionBits) {
  WriteBytes("SUMMER.trk", "old");
  ASSERT_EQ(chmod("SUMMER.trk", 0604), 0);
  ReplaceWholeFile("SUMMER.trk", {Piece("new")});
  EXPECT_EQ(ModeOf("SUMMER.trk"), 0604u);
  EXPECT_EQ(ReadBytes("SUMMER.trk"), "new");
}

TEST_F(PosixFilesTest, NewFileGetsOrdinaryPermissions) {
  const mode_t saved = umask(027);
  ReplaceWholeFile("SUMMER.trk", {Piece("new")});
  umask(saved);
  EXPECT_EQ(ModeOf("SUMMER.trk"), 0640u);
}

TEST_F(PosixFilesTest, SymbolicLinkStaysALink) {
  fs::create_directory("store");
  WriteBytes("store/real.trk", "old");
  fs::create_symlink("store/real.trk", "SUMMER.trk");
  ReplaceWholeFile("SUMMER.trk", {Piece("new")});
  EXPECT_TRUE(fs::is_symlink("SUMMER.trk"));
  EXPECT_EQ(fs::read_symlink("SUMMER.trk"), "store/real.trk");
  EXPECT_EQ(ReadBytes("store/real.trk"), "new");
  EXPECT_EQ(ListNames("store"), std::set<std::string>{"real.trk"});
}

// A file-size limit stops the write part-way, as a disk that fills up does.
TEST_F(PosixFilesTest, FullDiskLeavesTheOldFileAndNoNewOne) {
  const std::string old(5000, 'o');
  WriteBytes("SUMMER.trk", old);
  const std::string big(20000, 'n');
  for (const std::uint64_t limit : {0u, 7u, 1000u}) {
    const ChildEnd end = RunInChild(
        [&] {
          PrepareProcess();
          ReplaceWholeFile("SUMMER.trk", {Piece("header!"), Piece(big)});
        },
        {.limits = {.file_size_limit = limit}});
    EXPECT_EQ(end, ChildEnd::kFailed) << limit;
    EXPECT_EQ(ReadBytes("SUMMER.trk"), old) << limit;
    EXPECT_EQ(ListNames("."), std::set<std::string>{"SUMMER.trk"}) << limit;
  }
}

TEST_F(PosixFilesTest, FullDiskLeavesNoFileWhereThereWasNone) {
  const std::string big(20000, 'n');
  const ChildEnd end = RunInChild(
      [&] {
        PrepareProcess();
        ReplaceWholeFile("SUMMER.trk", {Piece(big)});
      },
      {.limits = {.file_size_limit = 1000}});
  EXPECT_EQ(end, ChildEnd::kFailed);
  EXPECT_TRUE(ListNames(".").empty());
}

// Root ignores permission bits, so the child drops to an unprivileged user
// in a directory that user owns.
TEST_F(PosixFilesTest, ReadOnlyFileFailsAndStaysUnchanged) {
  fs::create_directory("mine");
  testing::GiveToUnprivilegedUser("mine");
  WriteBytes("mine/SUMMER.trk", "old");
  testing::GiveToUnprivilegedUser("mine/SUMMER.trk");
  ASSERT_EQ(chmod("mine/SUMMER.trk", 0444), 0);
  const ChildEnd end =
      RunInChild([] { ReplaceWholeFile("mine/SUMMER.trk", {Piece("new")}); },
                 {.limits = {.unprivileged = true}});
  EXPECT_EQ(end, ChildEnd::kFailed);
  EXPECT_EQ(ReadBytes("mine/SUMMER.trk"), "old");
  EXPECT_EQ(ListNames("mine"), std::set<std::string>{"SUMMER.trk"});
  // The same user may write it once it is writable: the refusal above was
  // the permission bits, not something else.
  ASSERT_EQ(chmod("mine/SUMMER.trk", 0644), 0);
  EXPECT_EQ(
      RunInChild([] { ReplaceWholeFile("mine/SUMMER.trk", {Piece("new")}); },
                 {.limits = {.unprivileged = true}}),
      ChildEnd::kReturned);
  EXPECT_EQ(ReadBytes("mine/SUMMER.trk"), "new");
}

TEST_F(PosixFilesTest, ReadOnlyFileCanBeRead) {
  WriteBytes("SUMMER.cel", "picture");
  ASSERT_EQ(chmod("SUMMER.cel", 0444), 0);
  testing::GiveToUnprivilegedUser(".");
  testing::GiveToUnprivilegedUser("SUMMER.cel");
  EXPECT_EQ(RunInChild([] { InputFile::Open("SUMMER.cel"); },
                       {.limits = {.unprivileged = true}}),
            ChildEnd::kReturned);
}

// The first run holds the file and replaces it; the second asks for the
// hold meanwhile, so it must wait and then see the first one's result.
TEST_F(PosixFilesTest, SecondHolderWaitsAndSeesTheFirstOnesResult) {
  WriteBytes("tracks.lst", "old");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t first = fork();
  if (first == 0) {
    close(ready[0]);
    const FileHold hold("tracks.lst");
    const char signal = 'h';
    if (write(ready[1], &signal, 1) != 1) _exit(2);
    usleep(300 * 1000);
    ReplaceWholeFile("tracks.lst", {Piece("first")});
    _exit(0);
  }
  close(ready[1]);
  char signal;
  ASSERT_EQ(read(ready[0], &signal, 1), 1);
  close(ready[0]);
  {
    const FileHold hold("tracks.lst");
    EXPECT_EQ(ReadWhole(InputFile::Open("tracks.lst")), "first");
  }
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace crcsmth
