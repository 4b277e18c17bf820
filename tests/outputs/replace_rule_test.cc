#include "outputs/replace_rule.h"

#include <gtest/gtest.h>

#include <algorithm>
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

std::vector<std::byte> PreviewOf(int x, int y, std::uint8_t colour,
                                 int scale = 2) {
  Canvas canvas;
  canvas.EnterGraphicsMode();
  canvas.PlotPoint(x, y, colour);
  return EncodePreview(canvas, scale);
}

std::vector<std::byte> TrackPreview() { return PreviewOf(10, 100, 4); }

// `edited` with the mark of `marked` in place of its own, as an editor that
// kept the mark would leave a picture drawn on: the mark no longer holds.
std::vector<std::byte> WithMarkOf(std::vector<std::byte> edited,
                                  const std::vector<std::byte>& marked) {
  constexpr std::size_t kMark = 8 + 25;  // after the signature and IHDR
  std::copy_n(marked.begin() + kMark, 17, edited.begin() + kMark);
  return edited;
}

// A picture in the game's colours with no mark: a preview of an older
// version, or one a paint program saved again.
std::vector<std::byte> Unmarked(const std::vector<std::byte>& preview) {
  std::vector<std::byte> png(preview);
  png.erase(png.begin() + 33, png.begin() + 33 + 17);
  return png;
}

std::vector<std::byte> Changes() {
  ImportResult result;
  result.pixels.assign(kTrackImageLength, 2);
  result.changes.assign(kTrackImageLength, PixelChange::kNone);
  result.changes[7] = PixelChange::kLarge;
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

TEST(ReplaceRuleTest, ReplacesOnlyWhatNobodyDrewOn) {
  const std::vector<std::byte> with = Text("new bytes");
  const std::vector<std::byte> preview = TrackPreview();
  const std::vector<std::byte> redrawn = PreviewOf(200, 150, 9, 1);
  const ReplaceCase cases[] = {
      {"a track image over anything", Replaceable::kAlways, redrawn, true},
      {"a preview over a preview", Replaceable::kTrackPng, preview, true},
      {"a preview over one drawn on in the game's colours",
       Replaceable::kTrackPng, WithMarkOf(redrawn, preview), false},
      {"a preview over one with no mark", Replaceable::kTrackPng,
       Unmarked(preview), false},
      {"a preview over changes", Replaceable::kTrackPng, Changes(), false},
      {"a preview over no PNG", Replaceable::kTrackPng, Text("GIF89a"), false},
      {"changes over changes", Replaceable::kDiffPng, Changes(), true},
      {"changes over a preview", Replaceable::kDiffPng, preview, true},
      {"changes over a drawing", Replaceable::kDiffPng, Unmarked(preview),
       false},
      {"changes over changes drawn on", Replaceable::kDiffPng,
       WithMarkOf(redrawn, Changes()), false},
      {"a palette over itself", Replaceable::kSameContent, with, true},
      {"a palette over another file", Replaceable::kSameContent,
       Text("new bytes, and more"), false},
  };
  for (const ReplaceCase& c : cases) {
    EXPECT_EQ(MayReplace(c.rule, c.old, with), c.replaceable) << c.name;
  }
}

// A picture that replacing would not change is replaced, mark or none: an
// unmarked preview of the very track, at another scale too.
TEST(ReplaceRuleTest, SamePixelsAreReplacedWhateverWroteThem) {
  const std::vector<std::byte> preview = TrackPreview();
  EXPECT_TRUE(MayReplace(Replaceable::kTrackPng, Unmarked(preview),
                         PreviewOf(10, 100, 4, 5)));
  EXPECT_FALSE(MayReplace(Replaceable::kTrackPng, Unmarked(preview),
                          PreviewOf(10, 100, 5)));
  EXPECT_TRUE(
      MayReplace(Replaceable::kDiffPng, Unmarked(Changes()), Changes()));
}

}  // namespace
}  // namespace crcsmth
