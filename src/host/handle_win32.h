#ifndef CRCSMTH_HOST_HANDLE_WIN32_H_
#define CRCSMTH_HOST_HANDLE_WIN32_H_

// What the Windows file layer's parts share: handles that close themselves,
// and failure reasons in words.

#include <windows.h>

#include <string_view>

namespace crcsmth {

// A handle that is closed when it goes.
class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Release() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle;
  }
  void Reset(HANDLE handle) {
    Close();
    handle_ = handle;
  }
  void Close() {
    if (valid()) CloseHandle(Release());
  }

 private:
  HANDLE handle_;
};

// Raises a Failure for the host error `error` met while trying to `action`:
// "cannot <action>: <the host's text>", or "the disk is full" for the errors
// that say so. The reason names no path: the caller names the file as it
// was given.
[[noreturn]] void FailBecause(std::string_view action, DWORD error);

// The same for a file that could not be opened, in the words the other
// hosts use where they mean the same: "no such file", "permission denied".
[[noreturn]] void FailToOpen(std::string_view action, DWORD error);

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_HANDLE_WIN32_H_
