/*
 * Runs a program under strace, lets the caller act while it runs, then waits for it and splits the
 * log into lines for Line and Find. WaitForLogText serves the middle step by polling the growing
 * log, and ResultOf and FirstArgumentOf pick values out of one line. KernelSetting stands apart:
 * it swaps the value in a file and later restores it.
 */
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "support/files.h"
#include "support/program_host.h"
#include "support/traced_run.h"

namespace crcsmth::testing {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  // Keeps empty lines and an unfinished last one, but a final newline adds none: "a\n\nb" gives
  // "a", "", "b", and "a\n" gives just "a".
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::string StracePath() {
  for (const char* strace : {"/usr/bin/strace", "/bin/strace"}) {
    if (access(strace, X_OK) == 0) return strace;
  }
  return "";
}

TracedRun::TracedRun(
    const std::filesystem::path& directory,
    const std::vector<std::string>& trace,
    const std::vector<std::string>& arguments,
    const std::function<void(const std::filesystem::path&)>& meanwhile,
    const std::string& program, const ChildLimits& limits)
    : program_(StracePath()) {
  if (program_.empty()) return;
  const std::filesystem::path log = log_.path() / "log";
  // strace, run as another user, writes its log there too.
  std::filesystem::permissions(log_.path(), std::filesystem::perms::all);
  // The leak checker of a sanitized build refuses to run traced.
  std::vector<std::string> words{"-qq", "-o", log, "-E",
                                 "ASAN_OPTIONS=detect_leaks=0"};
  words.insert(words.end(), trace.begin(), trace.end());
  // strace takes the first word that is not an option as the command, so its own options must come
  // before this.
  words.push_back(program);
  words.insert(words.end(), arguments.begin(), arguments.end());
  const RunOptions options{
      .directory = directory, .limits = limits, .program = program_};
  const StartedRun started = StartRun(words, options);
  if (meanwhile) meanwhile(log);
  run_ = FinishRun(started);
  lines_ = Lines(ReadBytes(log));
}

const std::string& TracedRun::Line(int index) const {
  // A -1 from Find turns into a huge index here, and at() throws.
  return lines_.at(static_cast<std::size_t>(index));
}

int TracedRun::Find(std::string_view text, int from) const {
  for (int i = std::max(from, 0); i < static_cast<int>(lines_.size()); ++i) {
    if (lines_[static_cast<std::size_t>(i)].find(text) != std::string::npos) {
      return i;
    }
  }
  return -1;
}

bool WaitForLogText(const std::filesystem::path& log, std::string_view text,
                    int seconds) {
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    // A log that does not exist yet reads as empty text, so the wait simply goes on.
    if (FileText(log).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

std::string ResultOf(const std::string& line) {
  // The last "= " counts, so one inside an argument does no harm.
  return line.substr(line.rfind("= ") + 2);
}

std::string FirstArgumentOf(const std::string& line) {
  const std::size_t open = line.find('(') + 1;
  return line.substr(open, line.find(',', open) - open);
}

KernelSetting::KernelSetting(const char* path, const std::string& value)
    : path_(path) {
  std::ifstream in(path_);
  // Without an old value to restore, nothing is written and set_ stays false.
  if (!(in >> saved_)) return;
  std::ofstream out(path_);
  // The flush makes the write happen now, so that a refused value shows in set_.
  set_ = static_cast<bool>(out << value << '\n' << std::flush);
}

KernelSetting::~KernelSetting() {
  if (set_) std::ofstream(path_) << saved_ << '\n';
}

}  // namespace crcsmth::testing
