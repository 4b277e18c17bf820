#ifndef CRCSMTH_TESTS_SUPPORT_TRACED_RUN_H_
#define CRCSMTH_TESTS_SUPPORT_TRACED_RUN_H_

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/child.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace crcsmth::testing {

// The path of strace, or "" where there is none.
std::string StracePath();

// One run of the built crcsmth under strace, with the system calls it logs.
class TracedRun {
 public:
  // Runs `program` (crcsmth by default) with `arguments` in `directory`,
  // strace given `trace` (its options: "-e", "trace=..." and the like).
  // Where `meanwhile` is set, it is called with the log's path once the run
  // has started, and the run is waited for after it returns. Nothing runs
  // where there is no strace.
  // `limits` are the run's (and strace's), another user's among them.
  TracedRun(const std::filesystem::path& directory,
            const std::vector<std::string>& trace,
            const std::vector<std::string>& arguments,
            const std::function<void(const std::filesystem::path&)>& meanwhile =
                nullptr,
            const std::string& program = CRCSMTH_PROGRAM,
            const ChildLimits& limits = {});

  bool traced() const { return !program_.empty(); }
  const RunResult& run() const { return run_; }
  const std::string& Line(int index) const;

  // The index of the first line from `from` on that holds `text`, or -1.
  int Find(std::string_view text, int from = 0) const;

 private:
  ScopedTempDir log_;
  std::string program_;
  RunResult run_;
  std::vector<std::string> lines_;
};

// Waits until the log at `log` holds `text`, up to `seconds`; whether it
// came.
bool WaitForLogText(const std::filesystem::path& log, std::string_view text,
                    int seconds);

// The descriptor a line's call returned ("... = 3").
std::string ResultOf(const std::string& line);

// The first argument of a line's call ("openat(3, ..." gives "3").
std::string FirstArgumentOf(const std::string& line);

// Sets a kernel setting under /proc/sys for the life of the object, and
// puts the old value back after.
class KernelSetting {
 public:
  KernelSetting(const char* path, const std::string& value);
  ~KernelSetting();
  KernelSetting(const KernelSetting&) = delete;
  KernelSetting& operator=(const KernelSetting&) = delete;

  bool set() const { return set_; }

 private:
  std::string path_;
  std::string saved_;
  bool set_ = false;
};

}  // namespace crcsmth::testing

#endif  // CRCSMTH_TESTS_SUPPORT_TRACED_RUN_H_
