// How the built program ends when standard output is a device that only a
// POSIX host gives: a full device, a terminal that has gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "support/program.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

using testing::Output;
using testing::RunCrcsmth;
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

}  // namespace
}  // namespace crcsmth
