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

// Gives each pixel the entry its colour is, or the nearest.
void MatchColours(const PngPicture& picture, ImportResult& result) {
  PaletteMatcher matcher;
  // Matches pixel i; says whether its colour lies far from every entry.
  const auto match_pixel = [&](std::size_t i) {
    const Rgba colour = OverBlack(picture.ColourAt(i));
    const bool far = FarFromEveryEntry(ColourCellOf(colour));
    if (far) {
      if (const int known = KnownMatchOf(colour); known >= 0) {
        result.pixels[i - kFirst] = static_cast<std::uint8_t>(known);
        CountChange(result, i - kFirst,
                    ChangeTo(colour, static_cast<std::uint8_t>(known)));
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

std::string Count(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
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
  result.rows_above_dropped = !RowsAboveHoldOneColour(picture);
  if (picture.indexed) {
    const std::array<bool, 256> used = UsedIndices(picture);
    if (options.keep_indices || DefaultOnUsedIndices(picture, used)) {
      KeepIndices(picture, used, result);
      return result;
    }
  }
  result.pixels.resize(kTrackImageLength);
  for (std::size_t i = kFirst; i < kCanvasBytes && !picture.opaque; ++i) {
    if (picture.ColourAt(i).alpha != 255) ++result.transparent;
  }
  if (options.dither) {
    const ChangeCounts counts =
        DitherColours(picture, result.pixels, result.changes);
    result.changed += counts.changed;
    result.noticeable += counts.noticeable;
  } else {
    MatchColours(picture, result);
  }
  return result;
}

std::vector<std::string> ImportNotes(const ImportResult& result) {
  std::vector<std::string> notes;
  if (result.changed > 0) {
    notes.push_back(
        std::to_string(result.changed) + " of " +
        std::to_string(kTrackImageLength) + " pixels changed colour, " +
        (result.noticeable == 0 ? std::string("none")
                                : std::to_string(result.noticeable)) +
        " of them noticeably");
  }
  if (result.transparent > 0) {
    notes.push_back(Count(result.transparent, "pixel was", "pixels were") +
                    " transparent or partly transparent, and so blended over "
                    "black");
  }
  if (result.rows_above_dropped) {
    notes.push_back(
        "rows 0 to 19 are not part of a track image and were left out, with "
        "what is drawn there");
  }
  if (result.mixed_blocks > 0) {
    const bool one = result.mixed_blocks == 1;
    const std::string size =
        std::to_string(result.scale) + " x " + std::to_string(result.scale);
    notes.push_back(
        "read as a preview at " + std::to_string(result.scale) +
        " times the size: " + Count(result.mixed_blocks, "block", "blocks") +
        " of " + size + " pixels " + (one ? "was" : "were") +
        " not of one colour and took the colour most of " +
        (one ? "its" : "their") + " pixels have");
  }
  if (result.indices_shown_otherwise > 0) {
    notes.push_back(
        Count(result.indices_shown_otherwise, "index", "indices") +
        " of those used " +
        (result.indices_shown_otherwise == 1 ? "has" : "have") +
        " a colour of its own in this PNG; the game shows its own colour "
        "for each index, as a preview does");
  }
  return notes;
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
