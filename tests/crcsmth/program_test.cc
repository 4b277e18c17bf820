// Runs the built program and checks what it writes and how it ends.
#include "support/program.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/rows.h"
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

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

class UsageRunTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageRunTest, WritesUsageTextAndExitsWith2) {
  ScopedTempDir dir;
  const RunResult run =
      RunCrcsmth(GetParam().arguments, {.directory = dir.path()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, UsageText());
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(testing::ListNames(dir.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(CommandLines, UsageRunTest,
                         ::testing::ValuesIn(kUsageCases), testing::RowName());

struct TaskCase {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  bool converted;                   // SUMMER.trk was written
  std::optional<std::string> list;  // tracks.lst afterwards; nullopt: as before
};

void PrintTo(const TaskCase& c, std::ostream* out) { *out << c.name; }

const char kList[] = "WINTER\r\n\r\n\r\n";

// Command lines that name a task, run in a directory that holds the picture
// SUMMER.cel and the list WINTER: each shows which task ran by what it did.
const TaskCase kTaskCases[] = {
    {"blank_then_option", {" -c summer"}, 0, true, std::nullopt},
    {"name_glued_to_option", {"-Csummer"}, 0, true, std::nullopt},
    {"blanks_around_name", {"-c  summer  "}, 0, true, std::nullopt},
    {"arguments_joined", {"-c", "summer"}, 0, true, std::nullopt},
    {"blank_inside_name",
     {"  -a my track"},
     0,
     false,
     "WINTER\r\nMY TRACK\r\n\r\n\r\n"},
    {"add_glued", {"-Asummer"}, 0, false, "WINTER\r\nSUMMER\r\n\r\n\r\n"},
    {"add_mixed_case",
     {"-a", "Summer"},
     0,
     false,
     "WINTER\r\nSUMMER\r\n\r\n\r\n"},
    {"remove", {"-R", "winter"}, 0, false, "\r\n\r\n"},
    // A task with an empty name runs, and fails: nothing matches, and an
    // empty picture name breaks the 8.3 rule.
    {"remove_alone", {"-r"}, 1, false, std::nullopt},
    {"convert_alone", {"-C"}, 1, false, std::nullopt},
    {"convert_name_with_extension", {"-Csummer.cel"}, 1, false, std::nullopt},
};

class TaskRunTest : public ::testing::TestWithParam<TaskCase> {};

TEST_P(TaskRunTest, RunsTheTaskTheTailNames) {
  const TaskCase& c = GetParam();
  ScopedTempDir dir;
  testing::WriteBytes(dir.path() / "SUMMER.cel", std::string(65120, 'p'));
  testing::WriteBytes(dir.path() / "tracks.lst", kList);
  const RunResult run = RunCrcsmth(c.arguments, {.directory = dir.path()});
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, c.status == 0 ? "" : UsageText());
  std::set<std::string> names{"SUMMER.cel", "tracks.lst"};
  if (c.converted) {
    names.insert("SUMMER.trk");
    EXPECT_EQ(ReadBytes(dir.path() / "SUMMER.trk").size(), 57607u);
  }
  EXPECT_EQ(testing::ListNames(dir.path()), names);
  EXPECT_EQ(ReadBytes(dir.path() / "tracks.lst"), c.list.value_or(kList));
}

INSTANTIATE_TEST_SUITE_P(CommandLines, TaskRunTest,
                         ::testing::ValuesIn(kTaskCases), testing::RowName());

TEST(UsageTextTest, GoldenFileHoldsSixteenCrLfLines) {
  const std::string usage = UsageText();
  std::vector<std::size_t> lengths;
  for (std::size_t start = 0; start < usage.size();) {
    const std::size_t end = usage.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "text after the last line end";
    lengths.push_back(end - start);
    start = end + 2;
  }
  EXPECT_EQ(lengths, (std::vector<std::size_t>{0, 0, 52, 13, 51, 73, 0, 17, 63,
                                               63, 63, 0, 45, 0, 69, 24}));
}

// Errors that only cut the usage text short are ignored: no signal, no
// report, the status the command line calls for.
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
  EXPECT_TRUE(testing::ListNames(dir.path()).empty());
}

TEST(UsageRunTest, PipeClosedByReaderIsIgnored) {
  ScopedTempDir dir;
  const RunResult run =
      RunCrcsmth({}, {.directory = dir.path(), .output = Output::kBrokenPipe});
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace crcsmth
