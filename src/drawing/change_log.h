#ifndef CRCSMTH_DRAWING_CHANGE_LOG_H_
#define CRCSMTH_DRAWING_CHANGE_LOG_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace crcsmth {

// Bytes `first` to before `last` of a grid; none where first == last.
struct ByteRange {
  std::size_t first = 0;
  std::size_t last = 0;

  bool empty() const { return first == last; }
  friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// The steps made to a grid of bytes, for undo and redo. The log holds the
// bytes as they were at the last step; a step keeps only the bytes it
// changed, as the XOR of before and after (so that one record both undoes
// and redoes it), with the runs of unchanged bytes in it left out. The
// oldest steps go once the steps take more than `max_bytes`.
class ChangeLog {
 public:
  // Starts with no step, from `bytes` as they are.
  ChangeLog(std::span<const std::uint8_t> bytes, std::size_t max_bytes);

  // Starts again from `bytes`, with no step to undo or redo.
  void Reset(std::span<const std::uint8_t> bytes);

  // Records how `bytes` differ from the last step as one step, and drops the
  // steps that were undone. Gives false, and records nothing, where they
  // are equal. REQUIRES: bytes.size() is the size the log started with.
  bool Record(std::span<const std::uint8_t> bytes);

  // Puts back into `bytes` what they held at the last step, for a change
  // given up before it was recorded. Gives the range that changed.
  ByteRange Revert(std::span<std::uint8_t> bytes);

  // Takes back the last step (Undo) or makes again the last step undone
  // (Redo) in `bytes`; nothing where there is none. Gives the range that
  // changed. REQUIRES: `bytes` as at the last step (Record or Revert first).
  ByteRange Undo(std::span<std::uint8_t> bytes);
  ByteRange Redo(std::span<std::uint8_t> bytes);

  std::size_t undo_steps() const { return done_.size(); }
  std::size_t redo_steps() const { return undone_.size(); }
  // The bytes the steps take, their bookkeeping included.
  std::size_t stored_bytes() const { return stored_; }

 private:
  struct Step {
    ByteRange range;
    // The XOR of the range: runs of a count of unchanged bytes, a count of
    // changed ones (each a varint) and those; or, where that would be no
    // smaller, the XOR of every byte of the range.
    bool packed = false;
    std::vector<std::uint8_t> bytes;
  };

  static std::size_t SizeOf(const Step& step);
  Step StepOf(std::span<const std::uint8_t> bytes, ByteRange range) const;
  void Apply(const Step& step, std::span<std::uint8_t> bytes);
  // Applies the last step of `from` and moves it to `to`.
  ByteRange Walk(std::deque<Step>& from, std::deque<Step>& to,
                 std::span<std::uint8_t> bytes);
  void Drop(std::deque<Step>& steps, bool oldest);

  std::vector<std::uint8_t> last_;
  std::size_t max_bytes_;
  std::deque<Step> done_;
  std::deque<Step> undone_;
  std::size_t stored_ = 0;
};

}  // namespace crcsmth

#endif  // CRCSMTH_DRAWING_CHANGE_LOG_H_
