/*
 * Keeps undo and redo steps as XOR differences against last_, the grid as of the latest step.
 * Record packs a new difference and pushes it on done_; Undo and Redo pass steps between done_ and
 * undone_ through Walk, which flips the caller's bytes and last_ together. stored_ must stay the
 * sum of SizeOf over both stacks, so code that adds or removes a step has to adjust it.
 */
#include "drawing/change_log.h"

#include <algorithm>
#include <cassert>

namespace crcsmth {
namespace {

// Writes seven bits a byte, lowest first, with the top bit set on all but the last: 300 becomes
// 0xAC 0x02.
void PutCount(std::vector<std::uint8_t>& out, std::size_t count) {
  while (count >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(count | 0x80));
    count >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(count));
}

// Leaves `at` on the byte after the count. It does not check for the end of `in`, so `at` must
// stand on a count written by PutCount.
std::size_t TakeCount(std::span<const std::uint8_t> in, std::size_t& at) {
  std::size_t count = 0;
  for (int shift = 0;; shift += 7) {
    const std::uint8_t byte = in[at++];
    count |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return count;
  }
}

// The first and last byte where `a` and `b` differ.
ByteRange Differing(std::span<const std::uint8_t> a,
                    std::span<const std::uint8_t> b) {
  const auto first = std::mismatch(a.begin(), a.end(), b.begin()).first;
  if (first == a.end()) return {};
  // A difference exists by now, so the backward search stops at one. Its distance from rend is its
  // index plus one: differences at 3 and 6 give the range 3 to 7.
  const auto last = std::mismatch(a.rbegin(), a.rend(), b.rbegin()).first;
  return {static_cast<std::size_t>(first - a.begin()),
          static_cast<std::size_t>(a.rend() - last)};
}

}  // namespace

ChangeLog::ChangeLog(std::span<const std::uint8_t> bytes, std::size_t max_bytes)
    : last_(bytes.begin(), bytes.end()), max_bytes_(max_bytes) {}

void ChangeLog::Reset(std::span<const std::uint8_t> bytes) {
  last_.assign(bytes.begin(), bytes.end());
  done_.clear();
  undone_.clear();
  stored_ = 0;
}

// Counts capacity, not size, so StepOf trims the vector before a step is counted.
std::size_t ChangeLog::SizeOf(const Step& step) {
  return sizeof(Step) + step.bytes.capacity();
}

// Must run while last_ still holds the old bytes. Differences at 10, 11 and 30 are stored as
// counts 0 and 2, two XOR bytes, counts 18 and 1, one XOR byte: 7 bytes for a range of 21.
ChangeLog::Step ChangeLog::StepOf(std::span<const std::uint8_t> bytes,
                                  ByteRange range) const {
  Step step{range, true, {}};
  std::size_t at = range.first;
  while (at < range.last) {
    std::size_t same = at;
    while (same < range.last && bytes[same] == last_[same]) ++same;
    std::size_t changed = same;
    while (changed < range.last && bytes[changed] != last_[changed]) ++changed;
    PutCount(step.bytes, same - at);
    PutCount(step.bytes, changed - same);
    for (std::size_t i = same; i < changed; ++i) {
      step.bytes.push_back(bytes[i] ^ last_[i]);
    }
    at = changed;
  }
  // Short gaps can make packing a loss: differences at 10, 11 and 15 would also take 7 bytes, for
  // a range of only 6.
  if (step.bytes.size() >= range.last - range.first) {
    step.packed = false;
    step.bytes.clear();
    for (std::size_t i = range.first; i < range.last; ++i) {
      step.bytes.push_back(bytes[i] ^ last_[i]);
    }
  }
  step.bytes.shrink_to_fit();
  return step;
}

// A real change discards the undone steps, because their XOR only fits the bytes they were undone
// from. An unchanged grid returns earlier and keeps them.
bool ChangeLog::Record(std::span<const std::uint8_t> bytes) {
  assert(bytes.size() == last_.size());
  const ByteRange range = Differing(bytes, last_);
  if (range.empty()) return false;
  while (!undone_.empty()) Drop(undone_, false);
  Step step = StepOf(bytes, range);
  std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(range.first),
            bytes.begin() + static_cast<std::ptrdiff_t>(range.last),
            last_.begin() + static_cast<std::ptrdiff_t>(range.first));
  stored_ += SizeOf(step);
  // The trimming that follows spares the newest step, even when it alone exceeds max_bytes_.
  done_.push_back(std::move(step));
  while (stored_ > max_bytes_ && done_.size() > 1) Drop(done_, true);
  return true;
}

// Leaves both stacks alone; with no difference the range is empty and nothing is copied.
ByteRange ChangeLog::Revert(std::span<std::uint8_t> bytes) {
  const ByteRange range = Differing(bytes, last_);
  std::copy(last_.begin() + static_cast<std::ptrdiff_t>(range.first),
            last_.begin() + static_cast<std::ptrdiff_t>(range.last),
            bytes.begin() + static_cast<std::ptrdiff_t>(range.first));
  return range;
}

// Flips last_ along with the grid; otherwise the next Record would take the undone or redone step
// for a new change.
void ChangeLog::Apply(const Step& step, std::span<std::uint8_t> bytes) {
  auto flip = [&](std::size_t i, std::uint8_t difference) {
    bytes[i] ^= difference;
    last_[i] ^= difference;
  };
  if (!step.packed) {
    for (std::size_t i = step.range.first; i < step.range.last; ++i) {
      flip(i, step.bytes[i - step.range.first]);
    }
    return;
  }
  std::size_t at = 0;
  std::size_t i = step.range.first;
  while (at < step.bytes.size()) {
    i += TakeCount(step.bytes, at);
    const std::size_t changed = TakeCount(step.bytes, at);
    for (std::size_t end = i + changed; i < end; ++i) {
      flip(i, step.bytes[at++]);
    }
  }
}

ByteRange ChangeLog::Undo(std::span<std::uint8_t> bytes) {
  return Walk(done_, undone_, bytes);
}

ByteRange ChangeLog::Redo(std::span<std::uint8_t> bytes) {
  return Walk(undone_, done_, bytes);
}

// One routine serves both directions because XOR is its own inverse. stored_ stays as it is, since
// a moved step still takes its memory.
ByteRange ChangeLog::Walk(std::deque<Step>& from, std::deque<Step>& to,
                          std::span<std::uint8_t> bytes) {
  if (from.empty()) return {};
  Apply(from.back(), bytes);
  to.push_back(std::move(from.back()));
  from.pop_back();
  return to.back().range;
}

void ChangeLog::Drop(std::deque<Step>& steps, bool oldest) {
  // The size has to be read before the pop destroys the step.
  stored_ -= SizeOf(oldest ? steps.front() : steps.back());
  if (oldest) {
    steps.pop_front();
  } else {
    steps.pop_back();
  }
}

}  // namespace crcsmth
