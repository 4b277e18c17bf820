// The -C task through the built program under faults that only a POSIX host
// makes for real: a full disk (a file-size limit) and another user's rights.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "picture/picture_bytes.h"
#include "support/files.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

namespace fs = std::filesystem;
using testing::ExpectedImage;
using testing::ListNames;
using testing::PictureOfLength;
using testing::ReadBytes;
using testing::RunCrcsmth;
using testing::RunResult;
using testing::UsageText;
using testing::WriteBytes;

using Names = std::set<std::string>;

class ConvertFaultTest : public ::testing::Test {
 protected:
  ConvertFaultTest() : work_(dir_.path() / "work") {
    fs::create_directory(work_);
    testing::GiveToUnprivilegedUser(work_);
    WriteBytes(work_ / "SUMMER.cel", PictureOfLength(65120));
    testing::GiveToUnprivilegedUser(work_ / "SUMMER.cel");
  }

  testing::ScopedTempDir dir_;
  fs::path work_;
};

TEST_F(ConvertFaultTest, FullDiskLeavesTheOldImage) {
  const std::string old(60000, 'o');
  WriteBytes(work_ / "SUMMER.trk", old);
  for (const std::uint64_t limit : {0u, 7u, 30000u, 57606u}) {
    const RunResult run =
        RunCrcsmth({"-c", "summer"},
                   {.directory = work_, .limits = {.file_size_limit = limit}});
    EXPECT_EQ(run.status, 1) << limit;
    EXPECT_EQ(run.out, UsageText());
    EXPECT_TRUE(ReadBytes(work_ / "SUMMER.trk") == old) << limit;
    EXPECT_EQ(ListNames(work_), (Names{"SUMMER.cel", "SUMMER.trk"})) << limit;
  }
}

TEST_F(ConvertFaultTest, FullDiskLeavesNoImageWhereThereWasNone) {
  const RunResult run =
      RunCrcsmth({"-c", "summer"},
                 {.directory = work_, .limits = {.file_size_limit = 30000}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ListNames(work_), Names{"SUMMER.cel"});
}

TEST_F(ConvertFaultTest, ReadOnlyImageFailsAndStaysAsItWas) {
  WriteBytes(work_ / "SUMMER.trk", "old image");
  testing::GiveToUnprivilegedUser(work_ / "SUMMER.trk");
  fs::permissions(work_ / "SUMMER.trk", fs::perms(0444));
  const RunResult run = RunCrcsmth(
      {"-c", "summer"}, {.directory = work_, .limits = {.unprivileged = true}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, UsageText());
  EXPECT_EQ(ReadBytes(work_ / "SUMMER.trk"), "old image");
  EXPECT_EQ(ListNames(work_), (Names{"SUMMER.cel", "SUMMER.trk"}));
}

TEST_F(ConvertFaultTest, ReadOnlyPictureConverts) {
  fs::permissions(work_ / "SUMMER.cel", fs::perms(0444));
  const RunResult run = RunCrcsmth(
      {"-c", "summer"}, {.directory = work_, .limits = {.unprivileged = true}});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(ReadBytes(work_ / "SUMMER.trk") ==
              ExpectedImage(PictureOfLength(65120)));
}

// The cost of a conversion does not grow with the picture: a sparse picture
// of 3 GiB converts in far less address space than its size.
TEST_F(ConvertFaultTest, HugePictureConvertsInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer maps far more than the limit";
#endif
  const std::string start = PictureOfLength(65120);
  WriteBytes(work_ / "SUMMER.cel", start);
  fs::resize_file(work_ / "SUMMER.cel", std::uint64_t{3} << 30);
  const RunResult run = RunCrcsmth(
      {"-c", "summer"},
      {.directory = work_, .limits = {.address_space_limit = 256u << 20}});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(ReadBytes(work_ / "SUMMER.trk") == ExpectedImage(start));
}

// A picture named by an absolute path is looked up from the root, each
// part ignoring case as any other, and its image goes beside it.
TEST(ConvertPathTest, AbsolutePathIsWalkedFromTheRoot) {
  testing::ScopedTempDir dir;
  WriteBytes(dir.path() / "summer.cel", std::string(65120, '\x05'));
  const std::string track = (fs::absolute(dir.path()) / "summer").string();
  const RunResult run = RunCrcsmth({"-c", track}, {.directory = "/"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(dir.path() / "SUMMER.trk").size(), 57607u);
}

}  // namespace
}  // namespace crcsmth
