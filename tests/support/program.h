#ifndef CRCSMTH_TESTS_SUPPORT_PROGRAM_H_
#define CRCSMTH_TESTS_SUPPORT_PROGRAM_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/child.h"

namespace crcsmth::testing {

// Where standard output of the program goes.
enum class Output {
  kCapture,     // a pipe that the test reads
  kFull,        // the full device, where every write fails with "disk full"
  kClosed,      // no standard output at all
  kBrokenPipe,  // a pipe whose reader has closed its end
};

struct RunOptions {
  std::filesystem::path directory;  // the program's working directory
  Output output = Output::kCapture;
  // When set, standard output is this descriptor instead.
  std::optional<int> output_fd;
  // The program starts with standard input, or standard error, closed.
  bool input_closed = false;
  bool error_closed = false;
  ChildLimits limits;
  // The program to run, when not crcsmth.
  std::optional<std::string> program;
  // Windows only: the program gets a console of its own, as Explorer gives
  // it one; its standard streams stay as above all the same.
  bool console_of_its_own = false;
};

struct RunResult {
  int status = -1;  // exit status, or -1 if the program ended by a signal
  int signal = 0;   // the signal that ended it, if any
  std::string out;  // standard output, as bytes (kCapture only)
  std::string err;  // standard error, as bytes
};

// Runs the built crcsmth with `arguments` (without the program's name).
RunResult RunCrcsmth(const std::vector<std::string>& arguments,
                     const RunOptions& options);

// Starts one run of the built crcsmth for each of `runs`, all at once, and
// waits for every one of them.
std::vector<RunResult> RunCrcsmthTogether(
    const std::vector<std::vector<std::string>>& runs,
    const RunOptions& options);

// An output where every write fails: the full device where the host has
// one, else a pipe whose reader has closed its end.
Output UnwritableOutput();

// `text`, written with "\n" line ends, as a modern tool's text reaches a
// file or pipe on this host: with CR LF on Windows, as it is elsewhere.
std::string HostLines(std::string_view text);

// The usage text, as the golden file holds it.
std::string UsageText();

// Whether an unprivileged user is to be used (the tests run as root).
bool RunningAsRoot();

// The user and group number that unprivileged runs take.
inline constexpr unsigned kUnprivilegedId = 65534;

// Hands `path` to the unprivileged user when running as root, so that a run
// with `unprivileged` set may write there; makes the directories above it
// passable.
void GiveToUnprivilegedUser(const std::filesystem::path& path);

// GiveToUnprivilegedUser for `root` and everything below it.
void GiveTreeToUnprivilegedUser(const std::filesystem::path& root);

}  // namespace crcsmth::testing

#endif  // CRCSMTH_TESTS_SUPPORT_PROGRAM_H_
