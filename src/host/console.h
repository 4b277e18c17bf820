#ifndef CRCSMTH_HOST_CONSOLE_H_
#define CRCSMTH_HOST_CONSOLE_H_

#include <string_view>

namespace crcsmth {

// Writes `text` to standard output, on after a partial write. An error that
// only means the text cannot be stored (a full disk, a closed pipe, a closed
// or invalid stream) cuts the text short without a word. A device error
// raises a Failure whose reason is the device error's message text, such as
// "Device I/O error".
void WriteStandardOutput(std::string_view text);

// Writes `text` to standard error; every error is ignored, since there is
// nowhere left to report it.
void WriteStandardError(std::string_view text);

// True when both standard input and standard output are the console.
bool StandardStreamsAreConsole();

// Discards the keys typed so far, then waits for one key press on standard
// input. REQUIRES: StandardStreamsAreConsole().
void WaitForKey();

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_CONSOLE_H_
