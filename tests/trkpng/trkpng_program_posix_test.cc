// What the built trkpng does where only a POSIX host can make the fault:
// links, and a run out of memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/png_files.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::RunResult;
using testing::WriteBytes;

const std::string kImage =
    std::string("\xFD\x00\xA0\x00\x19\x00\xE1", 7) + std::string(57600, '\x09');

RunResult RunTrkpng(const fs::path& directory,
                    const std::vector<std::string>& arguments,
                    testing::ChildLimits limits = {}) {
  return testing::RunCrcsmth(
      arguments,
      {.directory = directory, .limits = limits, .program = TRKPNG_PROGRAM});
}

// A preview is never written over its input, through a link either.
TEST(TrkpngPosixTest, PreviewIsNeverWrittenOverItsInputThroughALink) {
  testing::ScopedTempDir dir;
  WriteBytes(dir.path() / "SUMMER.trk", kImage);
  fs::create_symlink("SUMMER.trk", dir.path() / "look.png");
  const RunResult run = RunTrkpng(dir.path(), {"SUMMER.trk", "-o", "look.png"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.starts_with("trkpng: look.png: ")) << run.err;
  EXPECT_TRUE(ReadBytes(dir.path() / "SUMMER.trk") == kImage);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "look.png"));
}

// Every allocation that fails ends the run with one line and status 1: an
// interlaced preview eight times the size needs a whole picture's memory.
TEST(TrkpngPosixTest, RunOutOfMemoryEndsWithOneLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run in a small address space";
#endif
  testing::ScopedTempDir dir;
  const std::vector<std::uint8_t> rgba(std::size_t{2560} * 1600 * 4, 255);
  WriteBytes(dir.path() / "big.png", testing::EncodePng({.width = 2560,
                                                         .height = 1600,
                                                         .colour_type = 6,
                                                         .interlaced = true,
                                                         .samples = rgba}));
  const RunResult run =
      RunTrkpng(dir.path(), {"big.png"}, {.address_space_limit = 12u << 20});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "trkpng: out of memory\n");
  EXPECT_FALSE(fs::exists(dir.path() / "big.trk"));
  // With room enough, the same file imports.
  EXPECT_EQ(RunTrkpng(dir.path(), {"-q", "big.png"}).status, 0);
}

}  // namespace
}  // namespace crcsmth
