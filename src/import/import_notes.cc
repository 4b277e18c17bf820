// The notes of an import, and the background named by a person.
#include <string>

#include "colour/palette_match.h"
#include "import/colour_table.h"
#include "import/import.h"
#include "picture/track_image.h"

namespace crcsmth {
namespace {

// Moves of indices told one by one; the rest are told together.
constexpr std::size_t kMovesTold = 3;

// Zero takes the plural form too, as in "0 pixels".
std::string Count(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Reads, for example, "120 of 57600 pixels changed colour, none of them noticeably".
std::string ChangedNote(const ImportResult& result) {
  return std::to_string(result.changed) + " of " +
         std::to_string(kTrackImageLength) + " pixels changed colour, " +
         (result.noticeable == 0 ? std::string("none")
                                 : std::to_string(result.noticeable)) +
         " of them noticeably";
}

std::string TransparentNote(const ImportResult& result) {
  // Index 0 is named simply as black; another entry is told by its index and the colour the game
  // shows for it.
  const std::string ground =
      result.background == 0
          ? std::string("black")
          : "the background, index " + std::to_string(result.background) +
                " (" + HexColour(PreviewColour(result.background)) + ")";
  return Count(result.transparent, "pixel was", "pixels were") +
         " transparent or partly transparent, and so blended over " + ground;
}

std::string MixedBlocksNote(const ImportResult& result) {
  // Chooses "was" and "its" for a single block; the count of outvoted pixels picks its own form,
  // since one block may have several.
  const bool one = result.mixed_blocks == 1;
  const std::string size =
      std::to_string(result.scale) + " x " + std::to_string(result.scale);
  return "read as a preview at " + std::to_string(result.scale) +
         " times the size: " + Count(result.mixed_blocks, "block", "blocks") +
         " of " + size + " pixels " + (one ? "was" : "were") +
         " not of one colour and took the colour most of " +
         (one ? "its" : "their") + " pixels have, so " +
         Count(result.outvoted, "drawn pixel was", "drawn pixels were") +
         " outvoted; draw on a picture of 320 x 200 to keep every pixel";
}

// Relies on the moves coming with the most pixels first, as ImportPng sorts them, so that the ones
// told singly are the largest.
void AddMoveNotes(const std::vector<IndexMove>& moves,
                  std::vector<std::string>& notes) {
  for (std::size_t i = 0; i < moves.size() && i < kMovesTold; ++i) {
    notes.push_back(Count(moves[i].pixels, "pixel", "pixels") + " of index " +
                    std::to_string(moves[i].from) + " took index " +
                    std::to_string(moves[i].to) + ", the same colour");
  }
  // Past this point at least one move is left over, so the closing line never speaks of 0 indices.
  if (moves.size() <= kMovesTold) return;
  std::size_t rest = 0;
  for (std::size_t i = kMovesTold; i < moves.size(); ++i) {
    rest += moves[i].pixels;
  }
  // Moves of 90, 40, 12, 5 and 2 pixels give three lines of their own, then "7 more pixels of 2
  // other indices".
  notes.push_back(
      Count(rest, "more pixel", "more pixels") + " of " +
      Count(moves.size() - kMovesTold, "other index", "other indices") +
      " took another index of the same colour");
}

}  // namespace

// Each note has its own condition, so an import that changed nothing gives an empty list. For a
// result of ImportPng, the note on indices shown in other colours and the notes on moves never
// come together: the first needs kept indices, and ImportPng returns before it works out moves in
// that case.
std::vector<std::string> ImportNotes(const ImportResult& result) {
  std::vector<std::string> notes;
  if (result.changed > 0) notes.push_back(ChangedNote(result));
  if (result.transparent > 0) notes.push_back(TransparentNote(result));
  if (result.rows_above_dropped) {
    notes.push_back(
        "what is drawn in rows 0 to 19 was left out: the game never shows "
        "those rows, so it does not matter for the track");
  }
  if (result.mixed_blocks > 0) notes.push_back(MixedBlocksNote(result));
  if (result.indices_shown_otherwise > 0) {
    const bool one = result.indices_shown_otherwise == 1;
    notes.push_back(
        Count(result.indices_shown_otherwise, "colour number (index)",
              "colour numbers (indices)") +
        (one ? " has another colour" : " have other colours") +
        " in this PNG than the game gives " + (one ? "it" : "them") +
        ": the track keeps the numbers, and the game shows its own colour "
        "for each, as the preview does");
  }
  AddMoveNotes(result.moves, notes);
  return notes;
}

std::optional<std::uint8_t> BackgroundEntry(std::string_view text) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // One to three decimal digits are always an index: "128" is entry 128, while "000128" is read as
  // the colour #000128. The empty check matters because all_of holds for empty text and stoi would
  // then throw; the length limit keeps the number within an int.
  if (!text.empty() && text.size() <= 3 &&
      std::all_of(text.begin(), text.end(), digit)) {
    const int index = std::stoi(std::string(text));
    // "300" is refused here and not tried as a colour, which would need six digits anyway.
    if (index > 255) return std::nullopt;
    return static_cast<std::uint8_t>(index);
  }
  // Drops a single '#'. A second one stays in the text and fails as a digit in ColourOfHex.
  if (text.starts_with('#')) text.remove_prefix(1);
  const std::optional<Rgba> colour = ColourOfHex(text);
  if (!colour) return std::nullopt;
  // The colour need not be in the palette: the matcher gives the closest entry, and how far off it
  // lies is not reported.
  PaletteMatcher matcher;
  return matcher.MatchColour(*colour).entry;
}

}  // namespace crcsmth
