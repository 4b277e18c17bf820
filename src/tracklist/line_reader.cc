/*
 * Cuts lines byte by byte out of stretches from a callback, keeping the unread rest and the end
 * state between calls.
 */
#include "tracklist/line_reader.h"

namespace crcsmth {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kNul = '\0';
constexpr char kEndOfFile = '\x1A';

}  // namespace

bool LineReader::HaveByte() {
  while (bytes_.empty() && !ended_) {
    bytes_ = refill_();
    ended_ = bytes_.empty();
  }
  if (!bytes_.empty() && bytes_.front() == kEndOfFile) {
    ended_ = true;
    bytes_ = {};
  }
  return !bytes_.empty();
}

std::optional<std::string> LineReader::ReadLine() {
  std::string line;
  bool taken = false;
  bool after_text_lf = false;  // the byte before was an LF that is text
  while (HaveByte()) {
    const char byte = bytes_.front();
    bytes_.remove_prefix(1);
    taken = true;
    if (byte == kCr && !after_text_lf) {
      // HaveByte may refill here, so an LF that opens the next stretch still belongs to this CR.
      if (HaveByte() && bytes_.front() == kLf) bytes_.remove_prefix(1);
      ended_by_cr_ = true;
      return line;
    }
    if (byte != kNul) line += byte;
    after_text_lf = byte == kLf;
    lf_as_text_ = lf_as_text_ || after_text_lf;
  }
  // A lone NUL before the end gives an empty line, not nullopt.
  if (!taken) return std::nullopt;
  return line;
}

}  // namespace crcsmth
