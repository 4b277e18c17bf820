#ifndef CRCSMTH_TRACKLIST_LINE_READER_H_
#define CRCSMTH_TRACKLIST_LINE_READER_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace crcsmth {

// Reads a DOS text file line by line, by these rules:
// - a CR ends the line, and one LF directly after it is taken with it;
// - an LF anywhere else is text, and so is a CR directly after such an LF;
// - NUL bytes are taken and dropped, so they stand between their neighbours
//   (in LF NUL CR, the CR ends the line; in CR NUL LF, the LF is text);
// - the byte 0x1A is the end of the file: nothing from it on is read;
// - the end of the file in mid-line ends the line.
class LineReader {
 public:
  // Gives the next stretch of the file's bytes; an empty one at its end.
  using Refill = std::function<std::string_view()>;

  explicit LineReader(Refill refill) : refill_(std::move(refill)) {}

  // The next line, without its line end. nullopt when the end of the file
  // (or the 0x1A mark) comes before a single byte was taken.
  std::optional<std::string> ReadLine();

  // Whether any line so far was ended by a CR, and whether any LF was
  // taken as text: a file whose lines end in LF alone shows the second
  // without the first.
  bool ended_by_cr() const { return ended_by_cr_; }
  bool lf_as_text() const { return lf_as_text_; }

 private:
  // Whether a byte is there to take, refilling as needed.
  bool HaveByte();

  Refill refill_;
  std::string_view bytes_;
  bool ended_ = false;
  bool ended_by_cr_ = false;
  bool lf_as_text_ = false;
};

}  // namespace crcsmth

#endif  // CRCSMTH_TRACKLIST_LINE_READER_H_
