#ifndef CRCSMTH_COLOUR_COLOUR_CHANGE_H_
#define CRCSMTH_COLOUR_COLOUR_CHANGE_H_

#include <cstddef>
#include <cstdint>

namespace crcsmth {

// How far a pixel's colour moved.
enum class PixelChange : std::uint8_t {
  kNone,        // it is the colour the game shows
  kSlight,      // moved by no more than kNoticeableDistance
  kNoticeable,  // moved further
};

// The CIE76 distance above which most eyes see a difference.
inline constexpr double kNoticeableDistance = 2.3;

// How a pixel fared whose colour moved by `squared_distance`, the square
// of the CIE76 distance. REQUIRES: the colour moved.
inline PixelChange ChangeOfDistance(double squared_distance) {
  return squared_distance > kNoticeableDistance * kNoticeableDistance
             ? PixelChange::kNoticeable
             : PixelChange::kSlight;
}

// How many pixels changed colour, and how many of them noticeably.
struct ChangeCounts {
  std::size_t changed = 0;
  std::size_t noticeable = 0;
};

}  // namespace crcsmth

#endif  // CRCSMTH_COLOUR_COLOUR_CHANGE_H_
