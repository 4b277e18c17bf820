#ifndef CRCSMTH_COLOUR_COLOUR_CHANGE_H_
#define CRCSMTH_COLOUR_COLOUR_CHANGE_H_

#include <cstddef>
#include <cstdint>

namespace crcsmth {

// How far a pixel's colour moved, by the CIE76 distance.
enum class PixelChange : std::uint8_t {
  kNone,    // it is the colour the game shows
  kSlight,  // moved by no more than kNoticeableDistance
  kClear,   // further, up to kLargeDistance
  kLarge,   // further still
};

// The CIE76 distance above which most eyes see a difference, and the one
// above which the colour is another colour to most eyes.
inline constexpr double kNoticeableDistance = 2.3;
inline constexpr double kLargeDistance = 10;

// How a pixel fared whose colour moved by `squared_distance`, the square
// of the CIE76 distance. REQUIRES: the colour moved.
inline PixelChange ChangeOfDistance(double squared_distance) {
  if (squared_distance > kLargeDistance * kLargeDistance) {
    return PixelChange::kLarge;
  }
  if (squared_distance > kNoticeableDistance * kNoticeableDistance) {
    return PixelChange::kClear;
  }
  return PixelChange::kSlight;
}

// Whether most eyes see the change.
inline bool IsNoticeable(PixelChange change) {
  return change >= PixelChange::kClear;
}

// How many pixels changed colour, and how many of them noticeably.
struct ChangeCounts {
  std::size_t changed = 0;
  std::size_t noticeable = 0;
};

}  // namespace crcsmth

#endif  // CRCSMTH_COLOUR_COLOUR_CHANGE_H_
