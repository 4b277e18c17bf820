#include "import/import.h"

#include <algorithm>
#include <array>
#include <optional>

#include "colour/colour_cells.h"
#include "colour/dither.h"
#include "colour/palette_match.h"
#include "failure/failure.h"
#include "picture/track_image.h"
#include "png/png_image.h"

namespace crcsmth {
namespace {

constexpr std::size_t kFirst = kTrackImageOffset;  // pixel (0, 20)

// The indices that rows 20 to 199 of an indexed picture use.
std::array<bool, 256> UsedIndices(const PngPicture& picture) {
  std::array<bool, 256> used{};
  for (std::size_t i = kFirst; i < kCanvasBytes; ++i) {
    used[picture.indices[i]] = true;
  }
  return used;
}

// Whether the picture's palette is the game's on every index in `used`.
bool DefaultOnUsedIndices(const PngPicture& picture,
                          const std::array<bool, 256>& used) {
  for (std::size_t i = 0; i < picture.palette.size(); ++i) {
    if (used[i] && !ShowsAs(picture.palette[i], static_cast<std::uint8_t>(i))) {
      return false;
    }
  }
  return true;
}

// Takes the picture's indices as they are; counts the pixels, and the
// indices, that the game shows in another colour than the PNG's.
void KeepIndices(const PngPicture& picture, const std::array<bool, 256>& used,
                 ImportResult& result) {
  result.indices_kept = true;
  result.pixels.assign(picture.indices.begin() + kFirst, picture.indices.end());
  // How each index fares, worked out once.
  std::array<PixelChange, 256> change{};
  bool any = false;
  for (std::size_t i = 0; i < picture.palette.size(); ++i) {
    if (!used[i]) continue;
    const auto index = static_cast<std::uint8_t>(i);
    const Rgba seen = OverBlack(picture.palette[i]);
    if (!ShowsAs(seen, index)) {
      change[i] = ChangeTo(seen, index);
      any = true;
    }
  }
  if (!any) return;
  std::array<bool, 256> counted{};
  for (std::size_t i = 0; i < kTrackImageLength; ++i) {
    const std::uint8_t index = result.pixels[i];
    if (change[index] == PixelChange::kNone) continue;
    if (!counted[index]) {
      counted[index] = true;
      ++result.indices_shown_otherwise;
    }
    CountChange(result, i, change[index]);
  }
}

// Gives each pixel of a picture without indices the entry it keeps, or
// the nearest; with `grade`, tells clear changes from large ones.
void MatchColours(const PngPicture& picture, std::uint8_t background,
                  bool grade, ImportResult& result) {
  PaletteMatcher matcher;
  const Rgba ground = PreviewColour(background);
  // Matches pixel i; says whether its colour lies far from every entry.
  const auto match_pixel = [&](std::size_t i) {
    const Rgba read = picture.colours[i];
    if (read.alpha == 0) {
      result.pixels[i - kFirst] = background;
      return false;
    }
    const Rgba colour = Over(read, ground);
    const bool far = FarFromEveryEntry(ColourCellOf(colour));
    if (far) {
      if (const int known = KnownMatchOf(colour); known >= 0) {
        const auto entry = static_cast<std::uint8_t>(known);
        result.pixels[i - kFirst] = entry;
        PixelChange change =
            grade ? FarChangeOf(ColourCellOf(colour)) : PixelChange::kClear;
        if (change == PixelChange::kNone) {
          change = ChangeFrom(LabOf(colour), colour, entry);
        }
        CountChange(result, i - kFirst, change);
        return far;
      }
    }
    const Match match = matcher.MatchColour(colour);
    result.pixels[i - kFirst] = match.entry;
    if (!match.exact) {
      CountChange(result, i - kFirst, ChangeOfDistance(match.squared_distance));
    }
    return far;
  };
  // The cells' tables are read through once the first colour far from
  // every entry comes, as a photo's do at once and a drawing's seldom; in a
  // loop of its own, so that the loop after it asks nothing more.
  std::size_t i = kFirst;
  while (i < kCanvasBytes && !match_pixel(i++)) {
  }
  if (i < kCanvasBytes) WarmColourCells();
  while (i < kCanvasBytes) match_pixel(i++);
}

// Gives each pixel of an indexed picture the entry its index keeps, or the
// nearest to its colour: worked out once for each index used.
void MatchIndices(const PngPicture& picture, const std::array<bool, 256>& used,
                  std::uint8_t background, ImportResult& result) {
  PaletteMatcher matcher;
  std::array<std::uint8_t, 256> entries{};
  std::array<PixelChange, 256> changes{};
  for (std::size_t i = 0; i < picture.palette.size(); ++i) {
    if (!used[i]) continue;
    const Rgba colour = picture.palette[i];
    const auto index = static_cast<std::uint8_t>(i);
    if (const std::optional<std::uint8_t> kept =
            KeptEntry(colour, index, background)) {
      entries[i] = *kept;
      continue;
    }
    const Match match =
        matcher.MatchColour(Over(colour, PreviewColour(background)));
    entries[i] = match.entry;
    changes[i] = ChangeOfDistance(match.squared_distance);
  }
  for (std::size_t i = kFirst; i < kCanvasBytes; ++i) {
    const std::uint8_t index = picture.indices[i];
    result.pixels[i - kFirst] = entries[index];
    if (changes[index] != PixelChange::kNone) {
      CountChange(result, i - kFirst, changes[index]);
    }
  }
}

// The opaque pixels of an indexed picture that kept their colour under
// another index.
std::vector<IndexMove> MovesOf(const PngPicture& picture,
                               const ImportResult& result) {
  std::array<std::size_t, 256> moved{};
  std::array<std::uint8_t, 256> to{};
  for (std::size_t i = kFirst; i < kCanvasBytes; ++i) {
    const std::uint8_t index = picture.indices[i];
    const std::uint8_t entry = result.pixels[i - kFirst];
    if (entry != index && result.changes[i - kFirst] == PixelChange::kNone &&
        picture.palette[index].alpha == 255) {
      ++moved[index];
      to[index] = entry;
    }
  }
  std::vector<IndexMove> moves;
  for (std::size_t i = 0; i < moved.size(); ++i) {
    if (moved[i] > 0) {
      moves.push_back({static_cast<std::uint8_t>(i), to[i], moved[i]});
    }
  }
  std::stable_sort(moves.begin(), moves.end(),
                   [](const IndexMove& a, const IndexMove& b) {
                     return a.pixels > b.pixels;
                   });
  return moves;
}

bool RowsAboveHoldOneColour(const PngPicture& picture) {
  if (picture.indexed &&
      std::all_of(
          picture.indices.begin(), picture.indices.begin() + kFirst,
          [&](std::uint8_t index) { return index == picture.indices[0]; })) {
    return true;
  }
  for (std::size_t i = 1; i < kFirst; ++i) {
    if (!(picture.ColourAt(i) == picture.ColourAt(0))) return false;
  }
  return true;
}

}  // namespace

void CountChange(ImportResult& result, std::size_t i, PixelChange change) {
  ++result.changed;
  result.changes[i] = change;
  if (IsNoticeable(change)) ++result.noticeable;
}

ImportResult ImportPng(std::span<const std::byte> png,
                       const ImportOptions& options) {
  const PngPicture picture = DecodePng(png);
  if (options.keep_indices && !picture.indexed) {
    Fail("not an indexed PNG, so it has no indices to keep");
  }
  ImportResult result;
  result.changes.assign(kTrackImageLength, PixelChange::kNone);
  result.scale = picture.scale;
  result.mixed_blocks = picture.mixed_blocks;
  result.outvoted = picture.outvoted;
  result.background = options.background;
  result.rows_above_dropped = !RowsAboveHoldOneColour(picture);
  std::array<bool, 256> used{};
  if (picture.indexed) {
    used = UsedIndices(picture);
    if (options.keep_indices || DefaultOnUsedIndices(picture, used)) {
      KeepIndices(picture, used, result);
      return result;
    }
  }
  result.pixels.resize(kTrackImageLength);
  for (std::size_t i = kFirst; i < kCanvasBytes && !picture.opaque; ++i) {
    if (picture.ColourAt(i).alpha != 255) ++result.transparent;
  }
  if (options.dither != DitherKind::kNone) {
    const ChangeCounts counts =
        DitherColours(picture,
                      {.kind = options.dither,
                       .strength = options.dither_strength,
                       .background = options.background,
                       .grade = options.grade_changes},
                      result.pixels, result.changes);
    result.changed += counts.changed;
    result.noticeable += counts.noticeable;
  } else if (picture.indexed) {
    MatchIndices(picture, used, options.background, result);
  } else {
    MatchColours(picture, options.background, options.grade_changes, result);
  }
  if (picture.indexed) result.moves = MovesOf(picture, result);
  return result;
}

bool HoldsOnlyATrack(std::span<const std::byte> png) {
  try {
    const PngPicture picture = DecodePng(png);
    const auto is_default = [](Rgba colour) {
      return colour.alpha == 255 && DefaultPaletteEntry(colour).has_value();
    };
    const auto is_black = [](Rgba colour) {
      const std::optional<std::uint8_t> entry = DefaultPaletteEntry(colour);
      return colour.alpha == 255 && entry &&
             PreviewColour(*entry) == PreviewColour(0);
    };
    return picture.mixed_blocks == 0 &&
           EveryPixelIs(picture, 0, kFirst, is_black) &&
           EveryPixelIs(picture, kFirst, kCanvasBytes, is_default);
  } catch (const Failure&) {
    return false;
  }
}

}  // namespace crcsmth
