#ifndef CRCSMTH_HOST_CONSOLE_H_
#define CRCSMTH_HOST_CONSOLE_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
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

// `text` with every control character shown escaped, as ls -b shows it
// (\t, \n, \r, else \ and three octal digits: ESC is \033), so that a
// file's name in a message never speaks to the terminal.
std::string Escaped(std::string_view text);

// Where a modern tool's text goes.
enum class TextStream { kOutput, kError };

// Writes `text`, UTF-8 with "\n" line ends, for a person to read: on
// Windows a console shows it in every script and a file or pipe receives
// UTF-8 with CR LF line ends; elsewhere it goes as it is. Returns false when
// any of it could not be written, whatever the reason.
bool WriteText(TextStream stream, std::string_view text);

// Writes `bytes` to standard output as they are, a file's bytes. Returns
// false when any of them could not be written.
bool WriteStandardOutputBytes(std::span<const std::byte> bytes);

// True when the program has its console window to itself: on Windows, when
// it was started from Explorer (a double-click, or files dropped on it)
// rather than from a Command Prompt, a script or a pipe. Never elsewhere.
bool HasConsoleOfItsOwn();

// True when standard input, output and error are all the console.
bool StandardStreamsAreConsole();

// True when standard output is a terminal (a console on Windows), where a
// file's bytes would only garble the screen.
bool StandardOutputIsTerminal();

// True when standard input and standard error are a terminal (a console
// on Windows, the Explorer window among them): a person is there to answer
// a question.
bool CanAskQuestions();

// Discards what was typed so far, writes `question` (UTF-8) on standard
// error, then reads one line of standard input, the answer, without its
// line end, as the host's text (UTF-8 on Windows); nullopt at the end of
// the input or where it cannot be read. REQUIRES: CanAskQuestions().
std::optional<std::string> Ask(std::string_view question);

// Discards the keys typed so far, then waits for one key press on standard
// input. REQUIRES: StandardStreamsAreConsole().
void WaitForKey();

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_CONSOLE_H_
