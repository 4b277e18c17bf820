/*
 * Checks the undo history of a picture held as a flat byte buffer. A log is made from the buffer's
 * first state; the caller then edits the buffer and calls Record, which stores the difference as a
 * step. Undo, Redo and Revert write into the caller's buffer and return the range they touched,
 * empty when there was nothing to do. The tests also hold the log to its memory limit.
 */
#include "drawing/change_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace crcsmth {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture of 320 by 200 pixels, one byte each; pixel (x, y) is at y * 320 + x.
constexpr std::size_t kSize = 64000;

// Changes to make, one a step.
struct Edit {
  std::string name;
  void (*apply)(Bytes& bytes, std::mt19937& random);
};

const Edit kEdits[] = {
    {"one byte", [](Bytes& b, std::mt19937&) { b[6400] ^= 1; }},
    {"the first and the last",
     [](Bytes& b, std::mt19937&) {
       b[0] = 9;
       b[kSize - 1] = 9;
     }},
    {"a diagonal",
     [](Bytes& b, std::mt19937&) {
       for (std::size_t y = 20; y < 200; ++y) b[y * 320 + y] = 200;
     }},
    {"every other byte",
     [](Bytes& b, std::mt19937&) {
       for (std::size_t i = 0; i < kSize; i += 2) b[i] ^= 0x55;
     }},
    {"all of it, at random",
     [](Bytes& b, std::mt19937& random) {
       for (std::uint8_t& byte : b) byte = static_cast<std::uint8_t>(random());
     }},
};

TEST(ChangeLogTest, UndoAndRedoWalkEveryStepBackAndForth) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(7);
  Bytes bytes(kSize, 0);
  ChangeLog log(bytes, 16 << 20);
  // Entry 0 is the blank start and entry i the picture after kEdits[i - 1], so undoing that edit
  // must give entry i - 1.
  std::vector<Bytes> states{bytes};
  for (const Edit& edit : kEdits) {
    edit.apply(bytes, random);
    ASSERT_TRUE(log.Record(bytes)) << edit.name;
    states.push_back(bytes);
  }
  EXPECT_EQ(log.undo_steps(), std::size(kEdits));
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    EXPECT_FALSE(log.Undo(bytes).empty());
    EXPECT_EQ(bytes, states[i - 1]) << "undo of " << kEdits[i - 1].name;
  }
  EXPECT_TRUE(log.Undo(bytes).empty());
  for (std::size_t i = 1; i < states.size(); ++i) {
    EXPECT_FALSE(log.Redo(bytes).empty());
    EXPECT_EQ(bytes, states[i]) << "redo of " << kEdits[i - 1].name;
  }
  EXPECT_TRUE(log.Redo(bytes).empty());
}

TEST(ChangeLogTest, AStepKeepsOnlyWhatChanged) {
  Bytes bytes(kSize, 0);
  ChangeLog log(bytes, 16 << 20);
  // The log takes up memory before its first step; subtracting this leaves the cost of the step
  // alone.
  const std::size_t empty = log.stored_bytes();
  for (std::size_t y = 20; y < 200; ++y) bytes[y * 320 + y] = 200;
  log.Record(bytes);
  // 180 pixels, far apart: a few bytes each, not the 57,000 between.
  EXPECT_LT(log.stored_bytes() - empty, 180u * 4 + 200);
  // The end is exclusive: the first pixel is at 20 * 321 = 6420 and the last at 199 * 321 = 63879,
  // so the range ends at 63880.
  EXPECT_EQ(log.Undo(bytes), (ByteRange{20 * 321, 199 * 321 + 1}));
}

TEST(ChangeLogTest, ARecordDropsTheStepsUndoneAndEqualBytesAreNoStep) {
  Bytes bytes(kSize, 0);
  ChangeLog log(bytes, 16 << 20);
  EXPECT_FALSE(log.Record(bytes));
  bytes[100] = 1;
  log.Record(bytes);
  bytes[200] = 2;
  log.Record(bytes);
  // Takes back byte 200. Recording byte 300 next discards that step for good, so the two undos at
  // the end take back bytes 300 and 100.
  log.Undo(bytes);
  EXPECT_EQ(log.redo_steps(), 1u);
  bytes[300] = 3;
  log.Record(bytes);
  EXPECT_EQ(log.redo_steps(), 0u);
  EXPECT_TRUE(log.Redo(bytes).empty());
  log.Undo(bytes);
  log.Undo(bytes);
  EXPECT_EQ(bytes, Bytes(kSize, 0));
}

TEST(ChangeLogTest, RevertPutsBackWhatWasNotRecorded) {
  Bytes bytes(kSize, 5);
  ChangeLog log(bytes, 16 << 20);
  bytes[10] = 1;
  bytes[20] = 2;
  // One range spans both edits, from 10 to just past 20, including the unchanged bytes between
  // them.
  EXPECT_EQ(log.Revert(bytes), (ByteRange{10, 21}));
  EXPECT_EQ(bytes, Bytes(kSize, 5));
  EXPECT_EQ(log.undo_steps(), 0u);
  EXPECT_TRUE(log.Revert(bytes).empty());
}

TEST(ChangeLogTest, TwoHundredFullStepsFitAndTheOldestGoFirst) {
  std::mt19937 random(11);
  Bytes bytes(kSize, 0);
  // This is 12,582,912 bytes. A step changes 57,600 random bytes, so 200 steps need about
  // 11,520,000 and fit, provided the log does not keep both old and new bytes. At 220 steps,
  // 12,672,000 would be too much.
  const std::size_t limit = 12 << 20;
  ChangeLog log(bytes, limit);
  Bytes first;
  for (int step = 0; step < 200; ++step) {
    for (std::size_t i = 6400; i < kSize; ++i) {
      bytes[i] = static_cast<std::uint8_t>(random());
    }
    log.Record(bytes);
    if (step == 0) first = bytes;
  }
  EXPECT_EQ(log.undo_steps(), 200u);
  EXPECT_LE(log.stored_bytes(), limit);
  for (int step = 0; step < 20; ++step) {
    for (std::size_t i = 6400; i < kSize; ++i) {
      bytes[i] = static_cast<std::uint8_t>(random());
    }
    log.Record(bytes);
  }
  EXPECT_LT(log.undo_steps(), 220u);
  EXPECT_LE(log.stored_bytes(), limit);
  // The call in the condition does the work; it returns an empty range once the oldest step still
  // held is undone.
  while (!log.Undo(bytes).empty()) {
  }
  // The oldest steps are gone: undo stops short of the first state.
  EXPECT_NE(bytes, Bytes(kSize, 0));
  // This is the picture after step one, so at least the two oldest steps must have been dropped.
  EXPECT_NE(bytes, first);
}

}  // namespace
}  // namespace crcsmth
