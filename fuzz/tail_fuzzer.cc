// Fuzzes the command tail: arguments (split at NUL bytes, which no argument
// can hold) joined into a tail, normalised and split into option and name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dos/command_tail.h"
#include "failure/failure.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

bool HasBlankAtAnEnd(std::string_view text) {
  return !text.empty() && (text.front() == ' ' || text.back() == ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  for (std::size_t start = 0;;) {
    const std::size_t end = input.find('\0', start);
    // After the last NUL, end is npos and the count runs past the input, so substr takes the rest,
    // perhaps an empty word.
    words.push_back(input.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // One separator goes between neighbouring words. The loop pushes a word even for empty input, so
  // this cannot wrap; "ab" and "c" give 1 + 3 = 4.
  std::size_t joined_size = words.size() - 1;
  for (const std::string& word : words) joined_size += word.size();

  const std::optional<std::string> typed = crcsmth::JoinArguments(words);
  Check(typed.has_value() == (joined_size <= crcsmth::kMaxTailLength));
  if (!typed) return 0;
  Check(typed->size() == joined_size);

  const crcsmth::CommandTail tail(*typed);
  const std::string& text = tail.text();
  Check(text.size() <= typed->size());
  Check(text.empty() || text.front() != ' ');
  // The explicit length keeps the NUL in the set, where a plain literal would end before it.
  Check(text.find_first_of(std::string_view("\r\0", 2)) == std::string::npos);
  for (const char c : text) Check(c < 'a' || c > 'z');

  try {
    const crcsmth::Command command = crcsmth::SplitTail(tail);
    Check(text.size() >= 2);
    Check(command.option.size() <= 2 && command.track_name.size() <= 124);
    Check(!HasBlankAtAnEnd(command.option));
    Check(!HasBlankAtAnEnd(command.track_name));
    Check(text.starts_with(command.option));
    // The name is sought past the option's two places; an empty one is found at 2, which the size
    // check above makes a valid start.
    Check(text.find(command.track_name, 2) != std::string::npos);
  } catch (const crcsmth::Failure&) {
    // A text under two characters is the only accepted reason for a refusal.
    Check(text.size() < 2);
  }
  return 0;
}
