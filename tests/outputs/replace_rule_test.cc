#include "outputs/replace_rule.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "import/diff_picture.h"
#include "import/import.h"
#include "picture/canvas.h"
#include "picture/track_image.h"
#include "png/png_image.h"

namespace crcsmth {
namespace {

std::vector<std::byte> TrackPreview() {
  Canvas canvas;
  canvas.EnterGraphicsMode();
  canvas.PlotPoint(10, 100, 4);
  return EncodePreview(canvas, 2);
}

// A drawing: something above row 20, which no track holds.
std::vector<std::byte> Drawing() {
  Canvas canvas;
  canvas.EnterGraphicsMode();
  canvas.PlotPoint(10, 5, 4);
  return EncodePreview(canvas, 1);
}

std::vector<std::byte> Changes() {
  ImportResult result;
  result.pixels.assign(kTrackImageLength, 2);
  result.changes.assign(kTrackImageLength, PixelChange::kNone);
  result.changes[7] = PixelChange::kNoticeable;
  return EncodeDiff(result, 3);
}

std::vector<std::byte> Text(const std::string& text) {
  const auto* bytes = reinterpret_cast<const std::byte*>(text.data());
  return {bytes, bytes + text.size()};
}

struct ReplaceCase {
  const char* name;
  Replaceable rule;
  std::vector<std::byte> old;
  bool replaceable;
};

TEST(ReplaceRuleTest, ReplacesOnlyWhatHoldsNoDrawing) {
  const std::vector<std::byte> with = Text("new bytes");
  const ReplaceCase cases[] = {
      {"a track image over anything", Replaceable::kAlways, Drawing(), true},
      {"a preview over a preview", Replaceable::kTrackPng, TrackPreview(),
       true},
      {"a preview over a drawing", Replaceable::kTrackPng, Drawing(), false},
      {"a preview over changes", Replaceable::kTrackPng, Changes(), false},
      {"a preview over no PNG", Replaceable::kTrackPng, Text("GIF89a"), false},
      {"changes over changes", Replaceable::kDiffPng, Changes(), true},
      {"changes over a preview", Replaceable::kDiffPng, TrackPreview(), true},
      {"changes over a drawing", Replaceable::kDiffPng, Drawing(), false},
      {"a palette over itself", Replaceable::kSameContent, with, true},
      {"a palette over another file", Replaceable::kSameContent,
       Text("new bytes, and more"), false},
  };
  for (const ReplaceCase& c : cases) {
    EXPECT_EQ(MayReplace(c.rule, c.old, with), c.replaceable) << c.name;
  }
}

}  // namespace
}  // namespace crcsmth
