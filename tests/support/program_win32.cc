/*
 * Starts the program with CreateProcessW on Windows and collects its output and exit code.
 * StartRun quotes the arguments into one command line, hands the child its standard handles and
 * keeps the read ends, which FinishRun drains before it waits for the process. What this host
 * cannot offer is reported as a test failure, and the calls about an unprivileged user do nothing.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/program.h"
#include "support/program_host.h"

namespace crcsmth::testing {
namespace {

// Quotes one argument so that the C runtime's parser gives it back as is.
std::string Quote(const std::string& argument) {
  // An empty argument needs quotes too, or it would vanish from the command line.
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
    // Backslashes are special to the parser only before a quote. There each is doubled and one
    // more escapes the quote, so one backslash and a quote become three and a quote; the one in
    // C:\dir stays single.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  // Trailing backslashes end up before the closing quote, so they are doubled to keep it from
  // being read as an escaped one.
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

// Arguments in the tests are UTF-8; the program gets them in UTF-16, as
// Windows hands every program its command line.
std::wstring FromUtf8(const std::string& text) {
  if (text.empty()) return {};
  // The first call only measures. As the length is passed in, no terminator is counted.
  const int size = MultiByteToWideChar(
      CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      wide.data(), size);
  return wide;
}

std::string ReadAll(HANDLE pipe) {
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  // Once all write ends are closed and the pipe is empty, ReadFile fails, which is the normal end
  // here.
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    bytes.append(buffer, got);
  }
  CloseHandle(pipe);
  return bytes;
}

// A pipe whose write end the child inherits.
void MakePipe(HANDLE* read_end, HANDLE* write_end) {
  // Both ends are created inheritable, then the read end is taken back, so that only the write end
  // reaches the child.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  ASSERT_TRUE(CreatePipe(read_end, write_end, &inherit, 1 << 16));
  SetHandleInformation(*read_end, HANDLE_FLAG_INHERIT, 0);
}

}  // namespace

StartedRun StartRun(const std::vector<std::string>& arguments,
                    const RunOptions& options) {
  EXPECT_FALSE(options.output == Output::kFull || options.output_fd ||
               options.limits.file_size_limit || options.limits.unprivileged ||
               options.limits.user || options.input_closed ||
               options.error_closed)
      << "not on this host";
  std::string command_line =
      Quote(options.program ? *options.program : CRCSMTH_PROGRAM);
  for (const std::string& argument : arguments) {
    command_line += ' ';
    command_line += Quote(argument);
  }
  // This value is -1 as a number, which is how StartedRun marks a run without a stdout pipe.
  HANDLE out_read = INVALID_HANDLE_VALUE;
  HANDLE out_write = INVALID_HANDLE_VALUE;
  HANDLE err_read = nullptr;
  HANDLE err_write = nullptr;
  MakePipe(&err_read, &err_write);
  if (options.output == Output::kCapture) {
    MakePipe(&out_read, &out_write);
  } else if (options.output == Output::kBrokenPipe) {
    HANDLE read_end;
    MakePipe(&read_end, &out_write);
    // With its only read end closed, the pipe fails every write of the child.
    CloseHandle(read_end);
  }
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE null_input =
      CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_input;
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  PROCESS_INFORMATION process{};
  const std::wstring directory = options.directory.wstring();
  const DWORD flags = options.console_of_its_own ? CREATE_NEW_CONSOLE : 0;
  // A host under load (wine with every test at once) now and then refuses a
  // start that succeeds a moment later; a program that cannot start at all
  // fails every try.
  bool started = false;
  DWORD error = 0;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    // The waits double, 400, 800, 1600 and 3200 ms, so a hopeless start costs about six seconds.
    if (attempt > 0) Sleep(200U << attempt);
    // CreateProcessW may write into the command line, so each try has a
    // fresh copy.
    std::wstring wide_command_line = FromUtf8(command_line);
    // With no application name given, Windows takes the program from the first word of the command
    // line, which is why it is quoted as well. Inheritance must be on for the standard handles to
    // reach the child.
    started = CreateProcessW(nullptr, wide_command_line.data(), nullptr,
                             nullptr, TRUE, flags, nullptr, directory.c_str(),
                             &startup, &process) != 0;
    if (!started) error = GetLastError();
  }
  EXPECT_TRUE(started) << "cannot start " << command_line << " (error " << error
                       << ")";
  CloseHandle(process.hThread);
  CloseHandle(null_input);
  // The child has its own copies by now. An open one here would keep ReadAll from ever finishing.
  CloseHandle(err_write);
  if (out_write != INVALID_HANDLE_VALUE) CloseHandle(out_write);
  return {reinterpret_cast<std::intptr_t>(process.hProcess),
          reinterpret_cast<std::intptr_t>(out_read),
          reinterpret_cast<std::intptr_t>(err_read)};
}

RunResult FinishRun(const StartedRun& run) {
  RunResult result;
  const auto out = reinterpret_cast<HANDLE>(run.out);
  // Reading comes before waiting, so output larger than the pipe cannot block the program.
  // Standard output is read to its end first; error text written meanwhile has to fit in its own
  // pipe.
  if (out != INVALID_HANDLE_VALUE) result.out = ReadAll(out);
  result.err = ReadAll(reinterpret_cast<HANDLE>(run.err));
  const auto process = reinterpret_cast<HANDLE>(run.process);
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  // No signals here: `signal` stays 0, and a crash shows as its exception code, so 0xC0000005
  // becomes a negative status.
  result.status = static_cast<int>(code);
  return result;
}

Output UnwritableOutput() { return Output::kBrokenPipe; }

std::string HostLines(std::string_view text) {
  std::string lines;
  for (const char c : text) {
    // Each line feed gets a carriage return, even one that already has it, so `text` must come
    // with bare "\n" ends.
    if (c == '\n') lines += '\r';
    lines += c;
  }
  return lines;
}

// With this false, tests take the path that needs no other user, which StartRun does not offer on
// this host.
bool RunningAsRoot() { return false; }

void GiveToUnprivilegedUser(const std::filesystem::path&) {}

}  // namespace crcsmth::testing
