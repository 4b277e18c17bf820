// Dithering by a pattern of place: each colour's mix of entries, and a
// Bayer matrix that spreads the mix over every 4 x 4 pixels alike.
#include <algorithm>
#include <array>
#include <vector>

#include "colour/dither.h"
#include "colour/dither_pixels.h"
#include "picture/track_image.h"

namespace crcsmth {
namespace {

constexpr std::size_t kMixSize = 16;
using Mix = std::array<std::uint8_t, kMixSize>;

// Which of a mix's 16 entries each pixel of a 4 x 4 square takes: each
// next place as far from those before as the square allows.
constexpr std::uint8_t kBayer[4][4] = {
    {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Mixes of recently met colours, by a hash of the colour, as the matcher
// keeps its matches: a drawing's few colours each make theirs once.
class Mixes {
 public:
  Mixes(const PaletteMatcher& matcher, double strength)
      : strength_(strength), shown_(EntryLights()), known_(kSlots) {
    // Each entry's place from the darkest, by CIELAB lightness, the lower
    // entry first among equals.
    std::array<std::uint8_t, 256> order;
    for (std::size_t i = 0; i < order.size(); ++i) {
      order[i] = static_cast<std::uint8_t>(i);
    }
    const std::array<Lab, 256>& labs = matcher.palette();
    std::stable_sort(
        order.begin(), order.end(),
        [&](std::uint8_t a, std::uint8_t b) { return labs[a].l < labs[b].l; });
    for (std::size_t i = 0; i < order.size(); ++i) {
      rank_[order[i]] = static_cast<std::uint8_t>(i);
    }
  }

  // The mix of `colour`: 16 entries whose light adds up to 16 times the
  // colour's (within what the palette allows), darkest first, so that the
  // matrix gives each area a share of each in proportion.
  const Mix& MixOf(PaletteMatcher& matcher, Rgba colour) {
    const std::uint32_t rgb = (std::uint32_t{colour.red} << 16) |
                              (std::uint32_t{colour.green} << 8) | colour.blue;
    Known& known = known_[(rgb * 2654435761u) >> 20 & (kSlots - 1)];
    if (known.colour != (rgb | 0x80000000u)) {
      known.colour = rgb | 0x80000000u;
      known.mix = MakeMix(matcher, colour);
    }
    return known.mix;
  }

 private:
  static constexpr std::size_t kSlots = 4096;
  struct Known {
    std::uint32_t colour = 0;  // RGB, with bit 31 set where the slot is used
    Mix mix{};
  };

  // Each entry in turn is the one nearest to what the mix still needs to
  // reach the colour's light on average, the colour drawn towards its
  // nearest entry by the strength's share.
  Mix MakeMix(PaletteMatcher& matcher, Rgba colour) const {
    Light target = LightOf(colour);
    if (strength_ < 1) {
      const Light& nearest = shown_[EntryOf(matcher, colour)];
      target = {nearest.red + (target.red - nearest.red) * strength_,
                nearest.green + (target.green - nearest.green) * strength_,
                nearest.blue + (target.blue - nearest.blue) * strength_};
    }
    Mix mix{};
    Light sum{};
    for (std::size_t k = 0; k < kMixSize; ++k) {
      const double wanted = static_cast<double>(k + 1);
      const std::uint8_t entry =
          EntryOf(matcher, NearestColour({wanted * target.red - sum.red,
                                          wanted * target.green - sum.green,
                                          wanted * target.blue - sum.blue}));
      mix[k] = entry;
      sum = {sum.red + shown_[entry].red, sum.green + shown_[entry].green,
             sum.blue + shown_[entry].blue};
    }
    // Darkest first, by CIELAB lightness: the few entries met, each with
    // how often, in order of lightness, then each as often as it was met.
    std::array<std::uint8_t, kMixSize> met{};
    std::array<std::uint8_t, 256> times{};
    std::size_t count = 0;
    for (const std::uint8_t entry : mix) {
      if (times[entry]++ > 0) continue;
      std::size_t at = count++;
      for (; at > 0 && rank_[met[at - 1]] > rank_[entry]; --at) {
        met[at] = met[at - 1];
      }
      met[at] = entry;
    }
    std::size_t k = 0;
    for (std::size_t i = 0; i < count; ++i) {
      for (std::uint8_t n = 0; n < times[met[i]]; ++n) mix[k++] = met[i];
    }
    return mix;
  }

  double strength_;
  std::array<Light, 256> shown_;
  std::array<std::uint8_t, 256> rank_{};
  std::vector<Known> known_;
};

}  // namespace

ChangeCounts DitherInPattern(const PngPicture& picture,
                             const DitherRequest& request, std::uint8_t* pixels,
                             PixelChange* changes) {
  PaletteMatcher matcher;
  Mixes mixes(matcher, request.strength / 100.0);
  return ForEachKind(
      picture, request.background, [&](auto colour_of, auto kept_of) {
        ChangeCounts counts;
        for (std::size_t i = kTrackImageOffset; i < kCanvasBytes; ++i) {
          const Rgba seen = colour_of(i);
          const std::size_t cell = ColourCellOf(seen);
          std::uint8_t entry;
          PixelChange change;
          if (const std::optional<Taken> taken = TakenAsItIs(
                  matcher, seen, cell, [&] { return kept_of(i); })) {
            entry = taken->entry;
            change = taken->change;
          } else {
            const std::size_t x = i % kCanvasWidth;
            const std::size_t y = i / kCanvasWidth;
            entry = mixes.MixOf(matcher, seen)[kBayer[y & 3][x & 3]];
            change = ChangeOfDithered(seen, cell, entry, request.grade,
                                      [&] { return LabOf(seen); });
          }
          const std::size_t at = i - kTrackImageOffset;
          pixels[at] = entry;
          if (change != PixelChange::kNone) {
            ++counts.changed;
            changes[at] = change;
            if (IsNoticeable(change)) ++counts.noticeable;
          }
        }
        return counts;
      });
}

}  // namespace crcsmth
