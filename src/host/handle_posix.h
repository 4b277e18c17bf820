#ifndef CRCSMTH_HOST_HANDLE_POSIX_H_
#define CRCSMTH_HOST_HANDLE_POSIX_H_

// What the POSIX file layer's parts share: descriptors that close
// themselves, calls that go on through signals, and failure reasons in words.

#include <sys/types.h>
#include <unistd.h>

#include <string_view>
#include <utility>

namespace crcsmth {

// A file descriptor that is closed when it goes.
class Handle {
 public:
  explicit Handle(int handle = -1) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(Handle&& other) : handle_(other.Release()) {}
  Handle& operator=(Handle&& other) {
    Reset(other.Release());
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  int get() const { return handle_; }
  bool valid() const { return handle_ >= 0; }
  int Release() { return std::exchange(handle_, -1); }
  void Reset(int handle) {
    Close();
    handle_ = handle;
  }
  // Closes it; the result is close()'s, 0 where nothing was open.
  int Close() { return valid() ? close(Release()) : 0; }

 private:
  int handle_;
};

// openat() with O_CLOEXEC and O_NOCTTY, tried again when a signal
// interrupts it. The result and errno are openat()'s.
int OpenAt(int directory, const char* name, int flags, mode_t mode = 0);

// A second descriptor of `handle`'s file; invalid where none could be had.
Handle Duplicate(int handle);

// Raises a Failure for the host error `error` met while trying to `action`:
// "cannot <action>: <the host's text>", or "the disk is full" for the errors
// that say so. The reason names no path: the caller knows which file it
// asked for.
[[noreturn]] void FailBecause(std::string_view action, int error);

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_HANDLE_POSIX_H_
