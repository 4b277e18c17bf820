/*
 * Turns Windows error codes into Failure reasons: FailToOpen words common open errors itself and
 * passes the rest to FailBecause, which appends the system's text from ErrorText unless the disk
 * is full.
 */
#include "host/handle_win32.h"

#include <string>

#include "failure/failure.h"
#include "host/files.h"
#include "host/text_win32.h"

namespace crcsmth {
namespace {

std::string ErrorText(DWORD error) {
  wchar_t* text = nullptr;
  // The system allocates the buffer and stores its address in text, hence the cast; LocalFree must
  // release it.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length > 0
                            ? Utf8FromWide(std::wstring_view(text, length))
                            : "error " + std::to_string(error);
  LocalFree(text);
  // System messages often end in a full stop and a line break: "Access is denied.\r\n" becomes
  // "Access is denied".
  while (!message.empty() &&
         (message.back() == '\n' || message.back() == '\r' ||
          message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  return message;
}

}  // namespace

[[noreturn]] void FailBecause(std::string_view action, DWORD error) {
  if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) {
    Fail("the disk is full");
  }
  Fail("cannot " + std::string(action) + ": " + ErrorText(error));
}

[[noreturn]] void FailToOpen(std::string_view action, DWORD error) {
  // Fail does not return, so no case runs into the next.
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      Fail(kNoSuchFile);
    case ERROR_PATH_NOT_FOUND:
      Fail("no such directory");
    case ERROR_ACCESS_DENIED:
      Fail("permission denied");
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      Fail("another program is using it");
    default:
      FailBecause(action, error);
  }
}

}  // namespace crcsmth
