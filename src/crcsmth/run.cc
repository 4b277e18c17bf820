#include "crcsmth/run.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>
#include <string_view>

#include "crcsmth/usage.h"
#include "dos/command_tail.h"
#include "failure/failure.h"
#include "host/console.h"
#include "picture/convert_picture.h"
#include "tracklist/track_edits.h"

namespace crcsmth {
namespace {

// The error trap, handling: shows the usage text and ends the run; where a
// task was named, the reason goes to standard error too, one line. A
// failure raised here is not caught again; it gives the fatal report
// instead.
[[noreturn]] void HandleFailure(ExitStatus status, std::string_view reason) {
  try {
    ShowUsage();
    if (status == ExitStatus::kTaskFailed) {
      WriteText(TextStream::kError, "crcsmth: " + Escaped(reason) + "\n");
    }
  } catch (const Failure& failure) {
    WriteStandardError("\r\n" + std::string(failure.what()) +
                       " while writing the usage text to standard output\r\n");
    if (StandardStreamsAreConsole()) {
      WriteStandardError("\r\nHit any key to return to system");
      WaitForKey();
      WriteStandardError("\r\n");
    }
    status = ExitStatus::kTaskFailed;
  }
  EndRun(status);
}

// The options, compared in this order, byte for byte.
struct Task {
  std::string_view option;
  void (*run)(std::string_view track_name);
};
constexpr Task kTasks[] = {
    {"-C", ConvertPicture},
    {"-A", AddTrack},
    {"-R", RemoveTrack},
};

}  // namespace

void RunProgram(const CommandArguments& arguments) {
  // The error trap, armed: from here on every failure ends up below. Until a
  // task is named, a failure means the command line named none.
  ExitStatus failed_status = ExitStatus::kNoTask;
  try {
    const std::optional<std::string> typed = JoinArguments(arguments.words);
    if (!typed) {
      ShowUsage();
      EndRun(ExitStatus::kNoTask);
    }
    const Command command = SplitTail(CommandTail(*typed));
    const auto task =
        std::find_if(std::begin(kTasks), std::end(kTasks),
                     [&](const Task& t) { return t.option == command.option; });
    if (task == std::end(kTasks)) {
      ShowUsage();
      EndRun(ExitStatus::kNoTask);
    }
    failed_status = ExitStatus::kTaskFailed;
    if (arguments.unrepresentable) {
      Fail(
          "a character of the command line has no byte in the console's "
          "code page, the game's");
    }
    task->run(command.track_name);
  } catch (const Failure& failure) {
    HandleFailure(failed_status, failure.what());
  } catch (const std::bad_alloc&) {
    HandleFailure(failed_status, "out of memory");
  }
  EndRun(ExitStatus::kSuccess);
}

void EndRun(ExitStatus status) { std::exit(static_cast<int>(status)); }

}  // namespace crcsmth
