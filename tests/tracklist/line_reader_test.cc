/*
 * Checks how LineReader splits bytes into lines, from a table of inputs and expected lines. Each
 * input is read once whole and then in pieces of one, two and three bytes, through a callback that
 * returns an empty view once nothing is left. ReadAll gathers lines until ReadLine gives nullopt.
 */
#include "tracklist/line_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace crcsmth {
namespace {

using namespace std::string_literals;

struct LinesCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;  // every line before the read that fails
};

// A CR right after a text LF is text itself: in "A\n\r\r\nB\r" the first CR joins the line and the
// second ends it. A dropped NUL still parts its neighbours, so in "A\r\0\nB\r" the LF opens the
// second line.
const LinesCase kCases[] = {
    {"empty_file", "", {}},
    {"crlf_ends_a_line", "AB\r\nCD\r\n", {"AB", "CD"}},
    {"cr_alone_ends_a_line", "AB\rCD\r", {"AB", "CD"}},
    {"only_one_lf_is_taken", "AB\r\n\nCD\r", {"AB", "\nCD"}},
    {"lf_alone_is_text", "AB\nCD\n", {"AB\nCD\n"}},
    {"cr_after_text_lf_is_text", "A\n\rB\r\n", {"A\n\rB"}},
    {"lf_cr_lf_stays_text", "A\n\r\nB\r", {"A\n\r\nB"}},
    {"cr_after_text_cr_ends", "A\n\r\r\nB\r", {"A\n\r", "B"}},
    {"nul_is_dropped", "A\0B\r\n"s, {"AB"}},
    {"nul_between_lf_and_cr", "A\n\0\rB\r"s, {"A\n", "B"}},
    {"nul_between_cr_and_lf", "A\r\0\nB\r"s, {"A", "\nB"}},
    {"line_of_nuls_is_empty", "\0\0\r\nA"s, {"", "A"}},
    {"single_nul_is_an_empty_line", "\0"s, {""}},
    {"end_of_file_mid_line", "AB\r\nCD", {"AB", "CD"}},
    {"mark_ends_the_file",
     "AB\r\nC\x1A"
     "D\r\nE\r\n",
     {"AB", "C"}},
    {"mark_first",
     "\x1A"
     "AB\r\n",
     {}},
    {"mark_after_cr", "AB\r\x1A\n", {"AB"}},
    {"bytes_kept_as_they_are", "a \"B\", \t\xff\r\n", {"a \"B\", \t\xff"}},
    {"empty_lines", "\r\n\r\r\n", {"", "", ""}},
};

std::vector<std::string> ReadAll(LineReader& reader) {
  std::vector<std::string> lines;
  while (std::optional<std::string> line = reader.ReadLine()) {
    lines.push_back(std::move(*line));
    EXPECT_LT(lines.size(), 100u) << "reading does not end";
    // EXPECT_LT does not leave the loop, so this turns endless reading into a failure.
    if (lines.size() >= 100) break;
  }
  return lines;
}

TEST(LineReaderTest, ReadsByTheDosRules) {
  for (const LinesCase& c : kCases) {
    std::string_view whole = c.bytes;
    LineReader at_once([&] { return std::exchange(whole, {}); });
    EXPECT_EQ(ReadAll(at_once), c.lines) << c.name;
    // A read past the end must give nullopt again, not an empty line.
    EXPECT_EQ(at_once.ReadLine(), std::nullopt) << c.name;

    // The same bytes a few at a time: no rule may depend on where a read of
    // the file happens to end.
    for (const std::size_t size : {1u, 2u, 3u}) {
      std::string_view rest = c.bytes;
      LineReader piecewise([&] {
        // substr stops at the end of the text. By threes, "AB\r\n" comes as "AB\r" and "\n", which
        // parts the CR from its LF.
        const std::string_view piece = rest.substr(0, size);
        rest.remove_prefix(piece.size());
        return piece;
      });
      EXPECT_EQ(ReadAll(piecewise), c.lines) << c.name << " by " << size;
    }
  }
}

}  // namespace
}  // namespace crcsmth
