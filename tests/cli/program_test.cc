// Runs the built program and checks what it writes and how it ends.
#include "support/program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

using testing::Output;
using testing::ReadBytes;
using testing::RunCrcsmth;
using testing::RunOptions;
using testing::RunResult;
using testing::ScopedTempDir;
using testing::UsageText;

struct UsageCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<std::string> arguments;
};

// Command lines that name no task: the usage text, byte for byte, status 2.
const UsageCase kUsageCases[] = {
    {"no_arguments", {}},
    {"empty_argument", {""}},
    {"one_character", {"-"}},
    {"blanks_only", {"   "}},
    {"unknown_option", {"-x", "summer"}},
    {"blank_after_minus", {"- c summer"}},
    {"tab_before_option", {"\t-c summer"}},
    {"option_without_minus", {"c", "summer"}},
    {"tail_of_127_characters", {"-c", std::string(124, 'X')}},
    {"long_tail_of_blanks", {std::string(200, ' ')}},
};

// GoogleTest finds this by argument-dependent lookup; without it, a failure would show the
// parameter as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

class UsageRunTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageRunTest, WritesUsageTextAndExitsWith2) {
  ScopedTempDir dir;
  const RunResult run =
      RunCrcsmth(GetParam().arguments, {.directory = dir.path()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, UsageText());
  EXPECT_EQ(run.err, "");
  // A command line that names no task must leave nothing behind in its working folder.
  EXPECT_TRUE(testing::ListNames(dir.path()).empty());
}

// The prefix makes this suite CommandLines/UsageRunTest, apart from the plain UsageRunTest tests
// below.
INSTANTIATE_TEST_SUITE_P(CommandLines, UsageRunTest,
                         ::testing::ValuesIn(kUsageCases),
                         [](const ::testing::TestParamInfo<UsageCase>& row) {
                           return std::string(row.param.name);
                         });

// Checks the expected text itself, which the test above trusts for its comparison: a damaged
// golden file shows up here by line.
TEST(UsageTextTest, GoldenFileHoldsSixteenCrLfLines) {
  const std::string usage = UsageText();
  std::vector<std::size_t> lengths;
  for (std::size_t start = 0; start < usage.size();) {
    const std::size_t end = usage.find("\r\n", start);
    // It has to be an ASSERT: with npos, end + 2 would wrap round to 1 and the loop would start
    // over without end.
    ASSERT_NE(end, std::string::npos) << "text after the last line end";
    lengths.push_back(end - start);
    start = end + 2;
  }
  // Lengths leave out the CR LF: 533 characters in 16 lines, so 533 + 32 = 565 bytes in all.
  EXPECT_EQ(lengths, (std::vector<std::size_t>{0, 0, 52, 13, 51, 73, 0, 17, 63,
                                               63, 63, 0, 45, 0, 69, 24}));
}

// Errors that only cut the usage text short are ignored: no signal, no
// report, the status the command line calls for.
TEST(UsageRunTest, FullDiskIsIgnored) {
  ScopedTempDir dir;
  const RunResult run =
      RunCrcsmth({"-x"}, {.directory = dir.path(), .output = Output::kFull});
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "");
}

TEST(UsageRunTest, ClosedStandardOutputIsIgnored) {
  ScopedTempDir dir;
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"-x"}}) {
    const RunResult run = RunCrcsmth(
        arguments, {.directory = dir.path(), .output = Output::kClosed});
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "");
  }
  // A file opened while standard output is closed can be given descriptor 1; the empty folder
  // shows that the usage text did not land in one.
  EXPECT_TRUE(testing::ListNames(dir.path()).empty());
}

TEST(UsageRunTest, PipeClosedByReaderIsIgnored) {
  ScopedTempDir dir;
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // With the read end gone before the run starts, every write to the pipe fails with EPIPE and
  // raises SIGPIPE, which kills a process by default; signal 0 below shows it did not.
  close(ends[0]);
  const RunResult run =
      RunCrcsmth({}, {.directory = dir.path(), .output_fd = ends[1]});
  close(ends[1]);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "");
}

// A terminal whose other end has gone answers every write with an I/O error:
// a device error, which ends the run with the fatal report.
TEST(UsageRunTest, DeviceErrorGivesFatalReportOnStandardError) {
  ScopedTempDir dir;
  // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test process.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  // Only now can the master go: ptsname needed it, and the terminal side had to be open first.
  // Closing it hangs up the terminal.
  close(master);
  const RunResult run =
      RunCrcsmth({"-x"}, {.directory = dir.path(), .output_fd = terminal});
  close(terminal);
  EXPECT_EQ(run.signal, 0);
  // Status 1, not the 2 that the same command line gives on a full disk: the device error takes
  // precedence over the usage status.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "\r\nDevice I/O error while writing the usage text to standard "
            "output\r\n");
}

}  // namespace
}  // namespace crcsmth
