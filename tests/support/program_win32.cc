#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/program.h"

namespace crcsmth::testing {
namespace {

// Quotes one argument so that the C runtime's parser gives it back as is.
std::string Quote(const std::string& argument) {
  if (!argument.empty() &&
      argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    return argument;
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

std::string ReadAll(HANDLE pipe) {
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    bytes.append(buffer, got);
  }
  CloseHandle(pipe);
  return bytes;
}

struct StartedRun {
  HANDLE process = nullptr;
  HANDLE out = nullptr;  // read end of the stdout pipe, or null
  HANDLE err = nullptr;  // read end of the stderr pipe
};

// A pipe whose write end the child inherits.
void MakePipe(HANDLE* read_end, HANDLE* write_end) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  ASSERT_TRUE(CreatePipe(read_end, write_end, &inherit, 1 << 16));
  SetHandleInformation(*read_end, HANDLE_FLAG_INHERIT, 0);
}

StartedRun Start(const std::vector<std::string>& arguments,
                 const RunOptions& options) {
  std::string command_line = Quote(CRCSMTH_PROGRAM);
  for (const std::string& argument : arguments) {
    command_line += ' ';
    command_line += Quote(argument);
  }
  StartedRun run;
  HANDLE out_write = INVALID_HANDLE_VALUE;
  HANDLE err_write = nullptr;
  MakePipe(&run.err, &err_write);
  if (options.output == Output::kCapture) {
    MakePipe(&run.out, &out_write);
  } else if (options.output == Output::kBrokenPipe) {
    HANDLE read_end;
    MakePipe(&read_end, &out_write);
    CloseHandle(read_end);
  }
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE null_input =
      CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_input;
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  PROCESS_INFORMATION process{};
  const std::string directory = options.directory.string();
  EXPECT_TRUE(CreateProcessA(nullptr, command_line.data(), nullptr, nullptr,
                             TRUE, 0, nullptr, directory.c_str(), &startup,
                             &process))
      << "cannot start " << command_line;
  CloseHandle(process.hThread);
  CloseHandle(null_input);
  CloseHandle(err_write);
  if (out_write != INVALID_HANDLE_VALUE) CloseHandle(out_write);
  run.process = process.hProcess;
  return run;
}

RunResult Finish(const StartedRun& run) {
  RunResult result;
  if (run.out != nullptr) result.out = ReadAll(run.out);
  result.err = ReadAll(run.err);
  WaitForSingleObject(run.process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(run.process, &code);
  CloseHandle(run.process);
  result.status = static_cast<int>(code);
  return result;
}

}  // namespace

bool RunningAsRoot() { return false; }

void GiveToUnprivilegedUser(const std::filesystem::path&) {}

RunResult RunCrcsmth(const std::vector<std::string>& arguments,
                     const RunOptions& options) {
  EXPECT_FALSE(options.output == Output::kFull || options.output_fd ||
               options.file_size_limit || options.unprivileged)
      << "not on this host";
  return Finish(Start(arguments, options));
}

std::vector<RunResult> RunCrcsmthTogether(
    const std::vector<std::vector<std::string>>& runs,
    const RunOptions& options) {
  std::vector<StartedRun> started;
  for (const std::vector<std::string>& arguments : runs) {
    started.push_back(Start(arguments, options));
  }
  std::vector<RunResult> results;
  for (const StartedRun& run : started) results.push_back(Finish(run));
  return results;
}

}  // namespace crcsmth::testing
