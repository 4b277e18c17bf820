#include <windows.h>

#include <algorithm>
#include <string>

#include "failure/failure.h"
#include "host/console.h"
#include "host/device_errors.h"
#include "host/text_win32.h"

namespace crcsmth {
namespace {

// Errors that only mean the text cannot be stored; the text is cut short.
bool CutsTextShort(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_NO_DATA:  // the reader closed its end of the pipe
    case ERROR_BROKEN_PIPE:
    case ERROR_INVALID_HANDLE:
      return true;
    default:
      return false;
  }
}

const char* DeviceErrorText(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return device_error::kPermissionDenied;
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST:
      return device_error::kUnavailable;
    case ERROR_NOT_READY:
      return device_error::kDiskNotReady;
    case ERROR_SEM_TIMEOUT:
      return device_error::kTimeout;
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
      return device_error::kMediaError;
    case ERROR_OUT_OF_PAPER:
      return device_error::kOutOfPaper;
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
      return device_error::kFault;
    default:
      return device_error::kOther;
  }
}

bool HasHandle(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// Writes all of `text` to `handle`; returns 0, or the error that stopped it.
DWORD WriteAll(HANDLE handle, std::string_view text) {
  if (!HasHandle(handle)) return ERROR_INVALID_HANDLE;
  while (!text.empty()) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(text.size());
    if (!WriteFile(handle, text.data(), size, &written, nullptr)) {
      return GetLastError();
    }
    if (written == 0) return ERROR_DISK_FULL;
    text.remove_prefix(written);
  }
  return 0;
}

bool IsConsole(HANDLE handle) {
  DWORD mode;
  return HasHandle(handle) && GetConsoleMode(handle, &mode);
}

// `text` with CR LF for every line end, as text is on Windows.
std::string WithCrLf(std::string_view text) {
  std::string lines;
  lines.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) lines += '\r';
    lines += text[i];
  }
  return lines;
}

// Writes all of `text` to the console `handle` as UTF-16, in which it shows
// every script whatever the console's code page.
bool WriteToConsole(HANDLE handle, std::string_view text) {
  const std::wstring wide = WideFromUtf8(text);
  std::wstring_view wide_text = wide;
  while (!wide_text.empty()) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(
        std::min<std::size_t>(wide_text.size(), std::size_t{1} << 14));
    if (!WriteConsoleW(handle, wide_text.data(), size, &written, nullptr) ||
        written == 0) {
      return false;
    }
    wide_text.remove_prefix(written);
  }
  return true;
}

}  // namespace

void WriteStandardOutput(std::string_view text) {
  const DWORD error = WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), text);
  if (error != 0 && !CutsTextShort(error)) Fail(DeviceErrorText(error));
}

void WriteStandardError(std::string_view text) {
  WriteAll(GetStdHandle(STD_ERROR_HANDLE), text);
}

bool WriteText(TextStream stream, std::string_view text) {
  const HANDLE handle = GetStdHandle(
      stream == TextStream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  const std::string lines = WithCrLf(text);
  if (IsConsole(handle)) return WriteToConsole(handle, lines);
  return WriteAll(handle, lines) == 0;
}

bool WriteStandardOutputBytes(std::span<const std::byte> bytes) {
  return WriteAll(
             GetStdHandle(STD_OUTPUT_HANDLE),
             {reinterpret_cast<const char*>(bytes.data()), bytes.size()}) == 0;
}

// Explorer starts a console program in a console of its own; a Command
// Prompt, a script or another program shares theirs with it.
bool HasConsoleOfItsOwn() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

bool StandardStreamsAreConsole() {
  return IsConsole(GetStdHandle(STD_INPUT_HANDLE)) &&
         IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)) &&
         IsConsole(GetStdHandle(STD_ERROR_HANDLE));
}

bool StandardOutputIsTerminal() {
  return IsConsole(GetStdHandle(STD_OUTPUT_HANDLE));
}

bool CanAskQuestions() {
  return IsConsole(GetStdHandle(STD_INPUT_HANDLE)) &&
         IsConsole(GetStdHandle(STD_ERROR_HANDLE));
}

std::optional<std::string> Ask(std::string_view question) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  FlushConsoleInputBuffer(input);  // keys typed before the question
  WriteText(TextStream::kError, question);
  std::wstring line;
  for (;;) {
    wchar_t c;
    DWORD read = 0;
    if (!ReadConsoleW(input, &c, 1, &read, nullptr) || read == 0) {
      if (line.empty()) return std::nullopt;
      break;
    }
    if (c == L'\n') break;
    if (c != L'\r') line += c;
  }
  return Utf8FromWide(line);
}

void WaitForKey() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  FlushConsoleInputBuffer(input);  // keys typed before the question
  for (;;) {
    INPUT_RECORD record;
    DWORD read = 0;
    if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) return;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) {
      return;
    }
  }
}

}  // namespace crcsmth
