/*
 * Writes to the standard streams with plain system calls and reads a person's answers from the
 * terminal. Output goes through one loop that returns 0 or an errno; its callers differ in whether
 * they ignore that error, return false or raise a Failure. Both functions that wait for a person
 * first discard pending input, so earlier typing cannot answer.
 */
#include <errno.h>
#include <termios.h>
#include <unistd.h>

#include "failure/failure.h"
#include "host/console.h"
#include "host/device_errors.h"

namespace crcsmth {
namespace {

// Errors that only mean the text cannot be stored; the text is cut short.
bool CutsTextShort(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EPIPE:
    case EBADF:
    case EINVAL:
    // A non-blocking descriptor that is full at the moment ends the text too; nothing waits for it
    // to drain.
    case EAGAIN:
      return true;
    default:
      return false;
  }
}

const char* DeviceErrorText(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return device_error::kPermissionDenied;
    case ENXIO:
    case ENODEV:
      return device_error::kUnavailable;
    case ETIMEDOUT:
      return device_error::kTimeout;
    default:
      return device_error::kOther;
  }
}

// Writes all of `text` to `fd`; returns 0, or the errno that stopped it.
int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = write(fd, text.data(), text.size());
    if (written < 0) {
      // A signal arrived before any byte was written, so the same piece is tried again.
      if (errno == EINTR) continue;
      return errno;
    }
    // A write may take only part: 4 bytes of 10 leave 6 for the next turn.
    text.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

}  // namespace

void WriteStandardOutput(std::string_view text) {
  int error = WriteAll(STDOUT_FILENO, text);
  if (error != 0 && !CutsTextShort(error)) Fail(DeviceErrorText(error));
}

void WriteStandardError(std::string_view text) {
  WriteAll(STDERR_FILENO, text);
}

bool WriteText(TextStream stream, std::string_view text) {
  return WriteAll(stream == TextStream::kOutput ? STDOUT_FILENO : STDERR_FILENO,
                  text) == 0;
}

bool WriteStandardOutputBytes(std::span<const std::byte> bytes) {
  return WriteAll(STDOUT_FILENO, {reinterpret_cast<const char*>(bytes.data()),
                                  bytes.size()}) == 0;
}

bool HasConsoleOfItsOwn() { return false; }

bool StandardStreamsAreConsole() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1 &&
         isatty(STDERR_FILENO) == 1;
}

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool CanAskQuestions() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDERR_FILENO) == 1;
}

std::optional<std::string> Ask(std::string_view question) {
  tcflush(STDIN_FILENO, TCIFLUSH);  // what was typed before the question
  WriteText(TextStream::kError, question);
  std::string line;
  for (;;) {
    char c;
    // Reading single bytes leaves whatever follows the line end for a later read.
    const ssize_t got = read(STDIN_FILENO, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    // Input that ends in mid-line still gives an answer; an empty one gives nullopt.
    if (got <= 0) return line.empty() ? std::nullopt : std::optional(line);
    if (c == '\n') return line;
    line += c;
  }
}

void WaitForKey() {
  termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  // Without ICANON a key arrives before Enter is pressed; without ECHO it is not shown.
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSAFLUSH discards what was typed before the question.
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0) {
    char key;
    while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    // The terminal's settings outlast the program, so the saved ones must go back.
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  }
}

}  // namespace crcsmth
