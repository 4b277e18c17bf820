// The page's binding of what an import offers beside its track: the table
// of what each colour became and the pixels of one of its rows, the
// background named by a person, the colours of the picture of changes,
// the default strength of dithering, and a warm-up of the import itself.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "colour/dither.h"
#include "colour/palette_match.h"
#include "failure/failure.h"
#include "import/colour_table.h"
#include "import/diff_picture.h"
#include "import/import.h"
#include "page/binding.h"
#include "page/open_track.h"
#include "picture/canvas.h"
#include "picture/track_image.h"
#include "png/png_image.h"

namespace crcsmth {
namespace {

using emscripten::val;

// The table of the track on screen, made when first asked for.
const ColourTable& TableOfTrack() {
  if (!track.imported) Fail("only an imported PNG has colours to show");
  if (!track.colours) {
    track.colours = MakeColourTable(track.png, track.options, *track.imported);
  }
  return *track.colours;
}

// What each colour of the imported PNG became, as trkpng --colours=all
// tells it: {rows: [{colour, count, entry, shown, distance, text}]}, the
// colours as #RRGGBB.
val ColourTableRows() {
  return Attempt([&] {
    val rows = val::array();
    for (const ColourRow& row : TableOfTrack().rows) {
      val item = val::object();
      item.set("colour", HexColour(row.colour));
      item.set("count", static_cast<double>(row.count));
      item.set("entry", row.entry);
      item.set("shown", HexColour(PreviewColour(row.entry)));
      item.set("distance", row.distance);
      item.set("text", ColourRowText(row));
      rows.call<void>("push", item);
    }
    val result = val::object();
    result.set("rows", rows);
    return result;
  });
}

// A veil over the track, 320 x 200 RGBA, that dims every pixel but those
// of row `row` of the colour table: black, three quarters opaque, over the
// others and over rows 0 to 19, clear over them.
val ColourMarks(int row) {
  return Attempt([&] {
    const std::vector<std::uint32_t>& rows = TableOfTrack().row_of_pixel;
    std::vector<std::uint8_t> veil(kCanvasBytes * 4);
    for (std::size_t i = 0; i < kCanvasBytes; ++i) {
      const bool marked = i >= kTrackImageOffset &&
                          rows[i - kTrackImageOffset] == std::uint32_t(row);
      veil[4 * i + 3] = marked ? 0 : 192;
    }
    return ArrayOf(std::span<const std::uint8_t>(veil));
  });
}

// The entry that `text` names as the background, as --background takes it:
// {entry, colour}, the colour as #RRGGBB.
val BackgroundOf(const std::string& text) {
  return Attempt([&] {
    const std::optional<std::uint8_t> entry = BackgroundEntry(text);
    if (!entry) Fail("the background is " + std::string(kBackgroundWanted));
    val result = val::object();
    result.set("entry", *entry);
    result.set("colour", HexColour(PreviewColour(*entry)));
    return result;
  });
}

// The colours that mark each kind of change in the picture of changes, for
// its legend: [{change: "slight", colour: "#RRGGBB"}, ...], the slightest
// first.
val ChangeMarks() {
  val marks = val::array();
  const std::pair<const char*, PixelChange> kinds[] = {
      {"slight", PixelChange::kSlight},
      {"clear", PixelChange::kClear},
      {"large", PixelChange::kLarge}};
  for (const auto& [name, change] : kinds) {
    val mark = val::object();
    mark.set("change", std::string(name));
    mark.set("colour", HexColour(ChangeMarkColour(change)));
    marks.call<void>("push", mark);
  }
  return marks;
}

// How many kinds of import WarmUp knows.
constexpr int kWarmUps = 5;

// A picture of many colours for the warm-up, as RGB or RGBA.
std::vector<std::uint8_t> WarmUpColours(bool alpha) {
  std::vector<std::uint8_t> colours;
  for (std::size_t i = 0; i < kCanvasBytes; ++i) {
    const auto x = static_cast<std::uint8_t>(i % kCanvasWidth * 255 / 319);
    const auto y = static_cast<std::uint8_t>(i / kCanvasWidth * 255 / 199);
    colours.insert(colours.end(), {x, y, static_cast<std::uint8_t>(x ^ y)});
    if (alpha) colours.push_back(static_cast<std::uint8_t>(x | 0x80));
  }
  return colours;
}

// Runs one kind of import (`kind`, 0 to kWarmUps - 1) on a picture of many
// colours made here: plain, diffused and ordered colours, a preview's
// indices, partly transparent colours. So the browser compiles the core's
// busy parts for speed before the first picture the user opens, rather
// than during it. Changes nothing the page holds.
void WarmUp(int kind) {
  const DitherKind dithers[] = {DitherKind::kNone, DitherKind::kFloydSteinberg,
                                DitherKind::kOrdered};
  try {
    std::vector<std::byte> png;
    if (kind == 3) {
      const std::vector<std::uint8_t> indices = WarmUpColours(false);
      Canvas canvas;
      canvas.EnterGraphicsMode();
      for (std::size_t y = 0; y < kCanvasHeight; ++y) {
        canvas.PlotRow(
            static_cast<int>(y),
            std::span(indices).subspan(y * kCanvasWidth, kCanvasWidth));
      }
      png = EncodePreview(canvas, 1);
    } else if (kind == 4) {
      png = EncodeRgbaPng(WarmUpColours(true));
    } else {
      png = EncodeRgbPng(WarmUpColours(false), 1);
    }
    const ImportResult result =
        ImportPng(png, {.dither = dithers[kind % 3], .grade_changes = false});
    ImportNotes(result);
  } catch (const Failure&) {
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

EMSCRIPTEN_BINDINGS(import) {
  emscripten::function("colourTable", &ColourTableRows);
  emscripten::function("colourMarks", &ColourMarks);
  emscripten::function("backgroundEntry", &BackgroundOf);
  emscripten::function("changeMarks", &ChangeMarks);
  emscripten::function("warmUp", &WarmUp);
  emscripten::constant("warmUps", kWarmUps);
  emscripten::constant("defaultDitherStrength", kDefaultDitherStrength);
}

}  // namespace crcsmth
