// The page's binding of the drawing core, for its editor: the tools' shapes,
// fills and blocks on the open track's canvas, rows 20 to 199 only (the game
// never loads rows 0 to 19), and undo and redo. The editor draws on a copy
// of the canvas's bytes, each change copied back to the canvas at once, so
// that saving reads the canvas as it always did. Areas cross as {x, y,
// width, height}, empty where width is 0.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "colour/palette_match.h"
#include "drawing/blocks.h"
#include "drawing/change_log.h"
#include "drawing/fill.h"
#include "drawing/shapes.h"
#include "drawing/surface.h"
#include "page/binding.h"
#include "page/open_track.h"
#include "picture/track_image.h"

namespace crcsmth {
namespace {

using emscripten::val;

constexpr int kFirstTrackRow = kTrackImageOffset / kCanvasWidth;
// Undo keeps at least 200 steps that each change the whole track.
constexpr std::size_t kUndoBytes = std::size_t{12} << 20;
static_assert(kUndoBytes >= 200 * (kTrackImageLength + 128));
// Points the pointer gives lie near the canvas; farther ones are pulled in,
// which keeps every shape's arithmetic small.
constexpr int kFarthest = 4096;

struct Drawing {
  std::array<std::uint8_t, kCanvasBytes> bytes{};
  ChangeLog log{bytes, kUndoBytes};

  Surface surface() {
    return {bytes,
            kCanvasWidth,
            kCanvasHeight,
            {0, kFirstTrackRow, kCanvasWidth, kCanvasHeight - kFirstTrackRow}};
  }
};
Drawing drawing;

Point PointAt(int x, int y) {
  return {std::clamp(x, -kFarthest, kFarthest),
          std::clamp(y, -kFarthest, kFarthest)};
}

// Copies `area` of the drawing to the track's canvas, and gives it.
val Changed(Area area) {
  for (int y = area.top; y < area.top + area.height; ++y) {
    track.canvas.PlotRow(
        y,
        std::span(drawing.bytes)
            .subspan(static_cast<std::size_t>(y * kCanvasWidth), kCanvasWidth));
  }
  val result = val::object();
  result.set("x", area.empty() ? 0 : area.left);
  result.set("y", area.empty() ? 0 : area.top);
  result.set("width", area.empty() ? 0 : area.width);
  result.set("height", area.empty() ? 0 : area.height);
  return result;
}

// The whole rows that `range` of bytes touches.
Area RowsOf(ByteRange range) {
  if (range.empty()) return {};
  const int top = static_cast<int>(range.first / kCanvasWidth);
  const int bottom = static_cast<int>((range.last - 1) / kCanvasWidth);
  return {0, top, kCanvasWidth, bottom - top + 1};
}

// Starts drawing on the track as it is now, with nothing to undo.
void StartDrawing() {
  const auto bytes = track.canvas.ReadCanvasBytes(0, kCanvasBytes);
  std::copy(bytes.begin(), bytes.end(), drawing.bytes.begin());
  drawing.log.Reset(drawing.bytes);
}

// A new track, every pixel of rows 20 to 199 `colour`.
void NewTrack(int colour) {
  track = Track{};
  track.canvas.EnterGraphicsMode();
  drawing.bytes.fill(0);
  Surface surface = drawing.surface();
  PaintShape(surface,
             RectangleShape({0, kFirstTrackRow},
                            {kCanvasWidth - 1, kCanvasHeight - 1}, true),
             static_cast<std::uint8_t>(colour));
  Changed({0, 0, kCanvasWidth, kCanvasHeight});
  drawing.log.Reset(drawing.bytes);
}

// The shape `kind` ("line", "rectangle" or "ellipse") from (x0, y0) to
// (x1, y1).
Shape ShapeOf(const std::string& kind, int x0, int y0, int x1, int y1, int pen,
              bool filled) {
  const Point from = PointAt(x0, y0);
  const Point to = PointAt(x1, y1);
  if (kind == "rectangle") return RectangleShape(from, to, filled);
  if (kind == "ellipse") return EllipseShape(from, to, filled);
  return LineShape(from, to, std::clamp(pen, 1, kMaxPen));
}

val DrawShape(const std::string& kind, int x0, int y0, int x1, int y1, int pen,
              bool filled, int colour) {
  Surface surface = drawing.surface();
  return Changed(PaintShape(surface, ShapeOf(kind, x0, y0, x1, y1, pen, filled),
                            static_cast<std::uint8_t>(colour)));
}

// The spans of the shape that lie on rows 20 to 199, as y, left, right in
// turn, for the page to show before it is drawn.
val ShapeSpans(const std::string& kind, int x0, int y0, int x1, int y1, int pen,
               bool filled) {
  const Area drawable = drawing.surface().clip;
  std::vector<std::int32_t> spans;
  for (const Span& span : ShapeOf(kind, x0, y0, x1, y1, pen, filled)) {
    const Area row = Intersection(
        drawable, {span.left, span.y, span.right - span.left + 1, 1});
    if (row.empty()) continue;
    spans.insert(spans.end(), {row.top, row.left, row.left + row.width - 1});
  }
  return val::global("Int32Array")
      .new_(emscripten::typed_memory_view(spans.size(), spans.data()));
}

// (x1, y1) moved as Shift moves it: a square's corner for "rectangle" and
// "ellipse", a line's end at a multiple of 45 degrees for "line".
val ConstrainedEnd(const std::string& kind, int x0, int y0, int x1, int y1) {
  const Point from = PointAt(x0, y0);
  const Point to = PointAt(x1, y1);
  const Point end =
      kind == "line" ? SnappedLineEnd(from, to) : SquareCorner(from, to);
  val result = val::object();
  result.set("x", end.x);
  result.set("y", end.y);
  return result;
}

val Fill(int x, int y, int colour) {
  Surface surface = drawing.surface();
  return Changed(
      FloodFill(surface, PointAt(x, y), static_cast<std::uint8_t>(colour)));
}

// The colour index of pixel (x, y); -1 off the canvas.
int ColourAt(int x, int y) {
  if (x < 0 || x >= kCanvasWidth || y < 0 || y >= kCanvasHeight) return -1;
  return drawing.bytes[static_cast<std::size_t>(y * kCanvasWidth + x)];
}

// The pixels of the rectangle (x, y, width, height) on rows 20 to 199:
// {x, y, width, height, bytes}, the part of it that is there.
val CopyArea(int x, int y, int width, int height) {
  const Surface surface = drawing.surface();
  const Area area = Intersection({x, y, width, height}, surface.clip);
  const Block block = CopyBlock(surface, area);
  val result = Changed({});
  if (area.empty()) return result;
  result.set("x", area.left);
  result.set("y", area.top);
  result.set("width", block.width);
  result.set("height", block.height);
  result.set("bytes", ArrayOf(std::span<const std::uint8_t>(block.bytes)));
  return result;
}

val PasteArea(const val& bytes, int width, int height, int x, int y) {
  const std::vector<std::byte> given = BytesOf(bytes);
  if (width <= 0 || height <= 0 ||
      given.size() !=
          static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return Changed({});
  }
  Block block{width, height, {}};
  for (const std::byte byte : given) {
    block.bytes.push_back(static_cast<std::uint8_t>(byte));
  }
  Surface surface = drawing.surface();
  return Changed(PasteBlock(surface, block, PointAt(x, y)));
}

// Ends a step: whether anything changed since the last.
bool Record() { return drawing.log.Record(drawing.bytes); }

val Revert() { return Changed(RowsOf(drawing.log.Revert(drawing.bytes))); }
val Undo() { return Changed(RowsOf(drawing.log.Undo(drawing.bytes))); }
val Redo() { return Changed(RowsOf(drawing.log.Redo(drawing.bytes))); }

// {undo, redo, bytes}: the steps there are to undo and redo, and the memory
// they take.
val History() {
  val result = val::object();
  result.set("undo", static_cast<double>(drawing.log.undo_steps()));
  result.set("redo", static_cast<double>(drawing.log.redo_steps()));
  result.set("bytes", static_cast<double>(drawing.log.stored_bytes()));
  return result;
}

// The colours of the rectangle (x, y, width, height), which must lie on the
// canvas, as RGBA pixels row after row.
val ScreenPart(int x, int y, int width, int height) {
  const Area area =
      Intersection({x, y, width, height}, {0, 0, kCanvasWidth, kCanvasHeight});
  static const std::array<Rgba, 256> colours = [] {
    std::array<Rgba, 256> table;
    for (std::size_t i = 0; i < table.size(); ++i) {
      table[i] = PreviewColour(static_cast<std::uint8_t>(i));
    }
    return table;
  }();
  static std::vector<std::uint8_t> rgba;
  rgba.resize(area.empty() ? 0
                           : 4 * static_cast<std::size_t>(area.width) *
                                 static_cast<std::size_t>(area.height));
  std::size_t at = 0;
  for (int row = area.top; !area.empty() && row < area.top + area.height;
       ++row) {
    for (int column = area.left; column < area.left + area.width; ++column) {
      const Rgba colour = colours[drawing.bytes[static_cast<std::size_t>(
          row * kCanvasWidth + column)]];
      rgba[at++] = colour.red;
      rgba[at++] = colour.green;
      rgba[at++] = colour.blue;
      rgba[at++] = colour.alpha;
    }
  }
  return ArrayOf(std::span<const std::uint8_t>(rgba));
}

// The game's 256 colours as RGB triples, as previews show them.
val PaletteColours() {
  std::vector<std::uint8_t> rgb;
  for (int i = 0; i < 256; ++i) {
    const Rgba colour = PreviewColour(static_cast<std::uint8_t>(i));
    rgb.insert(rgb.end(), {colour.red, colour.green, colour.blue});
  }
  return ArrayOf(std::span<const std::uint8_t>(rgb));
}

}  // namespace

EMSCRIPTEN_BINDINGS(editor) {
  emscripten::function("startDrawing", &StartDrawing);
  emscripten::function("newTrack", &NewTrack);
  emscripten::function("drawShape", &DrawShape);
  emscripten::function("shapeSpans", &ShapeSpans);
  emscripten::function("constrainedEnd", &ConstrainedEnd);
  emscripten::function("fill", &Fill);
  emscripten::function("colourAt", &ColourAt);
  emscripten::function("copyArea", &CopyArea);
  emscripten::function("pasteArea", &PasteArea);
  emscripten::function("record", &Record);
  emscripten::function("revert", &Revert);
  emscripten::function("undo", &Undo);
  emscripten::function("redo", &Redo);
  emscripten::function("history", &History);
  emscripten::function("screenPart", &ScreenPart);
  emscripten::function("paletteColours", &PaletteColours);
}

}  // namespace crcsmth
