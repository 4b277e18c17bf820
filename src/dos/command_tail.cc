/*
 * Turns the program's arguments into an option and a track name: JoinArguments rebuilds one line,
 * CommandTail normalises it, and SplitTail cuts it by position.
 */
#include "dos/command_tail.h"

#include "dos/dos_name.h"
#include "failure/failure.h"

namespace crcsmth {
namespace {

constexpr char kBlank = ' ';

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlank);
  return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::string> JoinArguments(
    std::span<const std::string> arguments) {
  std::string tail;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) tail += kBlank;
    tail += arguments[i];
    // Tested after each argument, so an overlong line stops growing early; exactly 126 characters
    // still pass.
    if (tail.size() > kMaxTailLength) return std::nullopt;
  }
  return tail;
}

CommandTail::CommandTail(std::string_view typed) {
  std::size_t start = typed.find_first_not_of(kBlank);
  if (start == std::string_view::npos) start = typed.size();
  typed.remove_prefix(start);
  // The explicit length 2 keeps the NUL in the set of end characters.
  typed = typed.substr(0, typed.find_first_of(std::string_view("\r\0", 2)));
  text_ = UpperCased(typed);
}

// "-C summer" and "-Csummer" both give "-C" and "SUMMER", as no blank is needed after the option.
Command SplitTail(const CommandTail& tail) {
  const std::string_view text = tail.text();
  if (text.size() < 2) Fail("command tail shorter than two characters");
  return Command{std::string(TrimBlanks(text.substr(0, 2))),
                 std::string(TrimBlanks(text.substr(2)))};
}

}  // namespace crcsmth
