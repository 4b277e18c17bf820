#ifndef CRCSMTH_IMPORT_IMPORT_H_
#define CRCSMTH_IMPORT_IMPORT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "colour/colour_change.h"
#include "colour/dither.h"

namespace crcsmth {

struct ImportOptions {
  // Mixes neighbouring entries for gradients and photos (see dither.h);
  // flat colour stays as it is.
  DitherKind dither = DitherKind::kNone;
  int dither_strength = kDefaultDitherStrength;  // 0 to 100
  // The entry that transparent pixels become, and that partly transparent
  // ones are blended over.
  std::uint8_t background = 0;
  // Takes an indexed PNG's indices as they are, whatever its palette.
  bool keep_indices = false;
  // Tells clear changes from large ones in ImportResult::changes, as a
  // picture of changes needs; without, a noticeable change of a colour far
  // from every entry may be marked kClear where it is large.
  bool grade_changes = true;
};

// Pixels of an indexed PNG that took another index of the same colour.
struct IndexMove {
  std::uint8_t from;  // the PNG's index
  std::uint8_t to;    // the entry they took
  std::size_t pixels;
};

struct ImportResult {
  // The track image's 57,600 pixel bytes, rows 20 to 199.
  std::vector<std::uint8_t> pixels;
  // How each of those pixels fared.
  std::vector<PixelChange> changes;
  std::size_t changed = 0;     // pixels of another colour than as read
  std::size_t noticeable = 0;  // those of them changed noticeably
  // Pixels not opaque, blended over the background before anything else.
  std::size_t transparent = 0;
  std::uint8_t background = 0;
  // Rows 0 to 19, which no track image holds, held more than one colour.
  bool rows_above_dropped = false;
  // The PNG was a preview at this scale: each block of scale x scale
  // pixels gave one pixel, the colour most of them have.
  int scale = 1;
  std::size_t mixed_blocks = 0;  // blocks that were not of one colour
  std::size_t outvoted = 0;      // their pixels of another colour than won
  bool indices_kept = false;     // the PNG's indices were taken as they are
  // With keep_indices: how many of the indices that rows 20 to 199 use have
  // a colour of their own in the PNG, which the game does not show.
  std::size_t indices_shown_otherwise = 0;
  // Indices that changed though their pixels' colour did not, the most
  // pixels first.
  std::vector<IndexMove> moves;
};

// Notes that pixel `i` of the track image changed, by `change`.
void CountChange(ImportResult& result, std::size_t i, PixelChange change);

// Makes a track image's pixels from the PNG `png`: 320 x 200, or a preview
// of N times that (N from 2 to 8). An indexed PNG whose palette is the
// game's on every index rows 20 to 199 use keeps its indices (so does any
// indexed PNG with keep_indices). Otherwise a pixel that is transparent
// becomes the background entry; each other pixel, blended over the
// background's colour where it is not opaque, keeps its index where the PNG
// is indexed and its colour is that index's default colour, and else becomes
// the default palette entry it is, or the nearest (see PaletteMatcher), or
// is dithered where asked. Raises a Failure that says what is wrong with the
// file: not a PNG, the wrong size (and the size that is needed), damaged, or
// keep_indices for a PNG without indices. Memory stays within a few MiB
// whatever the PNG.
ImportResult ImportPng(std::span<const std::byte> png,
                       const ImportOptions& options);

// What the import changed, one line each, for a person: the pixels changed
// and how many noticeably, the transparent ones, rows 0 to 19 left out, a
// preview's mixed blocks, indices the game shows in other colours or that
// changed for the same colour. None where nothing changed.
std::vector<std::string> ImportNotes(const ImportResult& result);

// The entry that `text` names as a background: an index, 0 to 255, or a
// colour, RRGGBB or #RRGGBB in hexadecimal digits of either case, which
// becomes its nearest entry as any colour does. None where it is neither.
std::optional<std::uint8_t> BackgroundEntry(std::string_view text);

// What BackgroundEntry takes, for a message that it did not.
inline constexpr std::string_view kBackgroundWanted =
    "an index from 0 to 255, or a colour as RRGGBB or #RRGGBB";

// Whether the PNG `png` holds nothing a track image could not: every pixel
// a default palette colour, and rows 0 to 19 colour 0 (an earlier preview,
// say, at any scale). False for anything else, a PNG that cannot be read
// among them.
bool HoldsOnlyATrack(std::span<const std::byte> png);

}  // namespace crcsmth

#endif  // CRCSMTH_IMPORT_IMPORT_H_
