// How the built program ends when standard output is a device that only a
// POSIX host gives: a full device, a terminal that has gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

using testing::Output;
using testing::RunCrcsmth;
using testing::RunOptions;
using testing::RunResult;
using testing::ScopedTempDir;

// A full disk only cuts the usage text short: no signal, no report, the
// status the command line calls for.
TEST(UsageDeviceTest, FullDiskIsIgnored) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  ScopedTempDir dir;
  for (const char* option : {"-x", "-"}) {
    const RunResult run = RunCrcsmth(
        {option}, {.directory = dir.path(), .output = Output::kFull});
    EXPECT_EQ(run.signal, 0) << option;
    EXPECT_EQ(run.status, 2) << option;
    EXPECT_EQ(run.err, "") << option;
  }
}

// A terminal whose other end has gone answers every write with an I/O error:
// a device error, which ends the run with the fatal report.
TEST(UsageDeviceTest, DeviceErrorGivesFatalReportOnStandardError) {
  ScopedTempDir dir;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  close(master);
  for (const char* option : {"-x", "-"}) {
    const RunResult run =
        RunCrcsmth({option}, {.directory = dir.path(), .output_fd = terminal});
    EXPECT_EQ(run.signal, 0) << option;
    EXPECT_EQ(run.status, 1) << option;
    EXPECT_EQ(run.err,
              "\r\nDevice I/O error while writing the usage text to standard "
              "output\r\n")
        << option;
  }
  close(terminal);
}

// A run started with a standard stream really closed behaves as any other:
// no file it opens takes the stream's number and receives text meant for it.
TEST(ClosedStreamTest, RunsWithAStreamClosedBehaveAsOthers) {
  const struct {
    const char* name;
    RunOptions options;
  } streams[] = {
      {"input", {.input_closed = true}},
      {"output", {.output = Output::kClosed}},
      {"error", {.error_closed = true}},
  };
  const std::string list = "SUMMER\r\n\r\n\r\n";
  for (const auto& stream : streams) {
    ScopedTempDir dir;
    testing::WriteBytes(dir.path() / "tracks.lst", list);
    testing::WriteBytes(dir.path() / "SHORT.cel", std::string(800, 'p'));
    RunOptions options = stream.options;
    options.directory = dir.path();
    const struct {
      std::vector<std::string> arguments;
      int status;
    } runs[] = {{{"-x"}, 2},
                {{"-c", "short"}, 1},
                {{"-a", "x"}, 0},
                {{"-a", "x"}, 0},
                {{"-r", "nothing"}, 1}};
    for (const auto& run : runs) {
      const RunResult result = RunCrcsmth(run.arguments, options);
      EXPECT_EQ(result.signal, 0) << stream.name;
      EXPECT_EQ(result.status, run.status)
          << stream.name << " " << run.arguments[0];
    }
    EXPECT_EQ(testing::ReadBytes(dir.path() / "tracks.lst"),
              "SUMMER\r\nX\r\nX\r\n\r\n\r\n")
        << stream.name;
    EXPECT_EQ(testing::ReadBytes(dir.path() / "SHORT.cel"),
              std::string(800, 'p'))
        << stream.name;
    EXPECT_EQ(testing::ListNames(dir.path()),
              (std::set<std::string>{"SHORT.cel", "tracks.lst"}))
        << stream.name;
  }
}

}  // namespace
}  // namespace crcsmth
