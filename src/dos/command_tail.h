#ifndef CRCSMTH_DOS_COMMAND_TAIL_H_
#define CRCSMTH_DOS_COMMAND_TAIL_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace crcsmth {

// The longest command tail that DOS hands to a program.
inline constexpr std::size_t kMaxTailLength = 126;

// Rebuilds the command tail as typed from the program's arguments (without
// the program's name), joined by single blanks. Returns nullopt when the
// result is longer than kMaxTailLength: a tail cut short would name another
// file.
std::optional<std::string> JoinArguments(
    std::span<const std::string> arguments);

// The command tail in the form the program takes it: blanks at its start
// dropped (only character 32 is a blank), ended before the first CR or NUL,
// the letters a to z turned to upper case (never the trail byte of a
// two-byte character, see dos/lead_bytes.h); every other byte as typed.
class CommandTail {
 public:
  explicit CommandTail(std::string_view typed);

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// What the tail asks for.
struct Command {
  std::string option;      // the first two characters, without blanks
  std::string track_name;  // the rest, without blanks at either end
};

// Splits the tail into option and track name, each with blanks removed at
// both ends. Raises a Failure for a tail shorter than two characters, which
// has no track name at all (a tail of exactly two gives an empty one).
Command SplitTail(const CommandTail& tail);

}  // namespace crcsmth

#endif  // CRCSMTH_DOS_COMMAND_TAIL_H_
