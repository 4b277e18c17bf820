// The import over bytes in memory: what each kind of PNG gives, what the
// notes say, previews at every scale, damaged and unusual files.
#include "import/import.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "colour/formula_match.h"
#include "colour/palette_match.h"
#include "import/colour_table.h"
#include "import/diff_picture.h"
#include "picture/canvas.h"
#include "png/png_image.h"
#include "support/png_files.h"
#include "support/rows.h"

namespace crcsmth {
namespace {

using testing::EncodePng;
using testing::PngToMake;

constexpr std::size_t kPixels = 64000;
constexpr std::size_t kTrackPixels = 57600;

std::span<const std::byte> BytesOf(const std::string& png) {
  return std::as_bytes(std::span(png));
}

ImportResult Import(const std::string& png, ImportOptions options = {}) {
  return ImportPng(BytesOf(png), options);
}

// The preview's palette, as RGB triples.
const std::vector<std::uint8_t>& GamePalette() {
  static const std::vector<std::uint8_t> palette = testing::PreviewPalette();
  return palette;
}

std::vector<std::uint8_t> RandomIndices(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> indices(kPixels);
  for (auto& index : indices) index = static_cast<std::uint8_t>(random());
  return indices;
}

PngToMake Indexed(std::vector<std::uint8_t> indices,
                  std::vector<std::uint8_t> palette = GamePalette()) {
  return {.colour_type = 3,
          .samples = std::move(indices),
          .palette = std::move(palette)};
}

// An RGB picture of one colour throughout.
PngToMake Flat(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  std::vector<std::uint8_t> rgb;
  for (std::size_t i = 0; i < kPixels; ++i)
    rgb.insert(rgb.end(), {red, green, blue});
  return {.samples = rgb};
}

std::vector<std::uint8_t> TrackRows(const std::vector<std::uint8_t>& indices) {
  return {indices.begin() + 6400, indices.end()};
}

// A default-palette indexed picture whose entry 7 is marked transparent:
// half its pixels are entry 7, which the game shows black.
TEST(ImportTest, TransparentEntryOfTheGamesPaletteIsBlackAndSaidSo) {
  std::vector<std::uint8_t> indices(kPixels);
  for (std::size_t i = 0; i < kPixels; ++i) indices[i] = i % 2 ? 7 : 9;
  PngToMake png = Indexed(indices);
  png.palette_alpha = std::vector<std::uint8_t>(8, 255);
  png.palette_alpha[7] = 0;
  const ImportResult result = Import(EncodePng(png));
  for (std::size_t i = 0; i < kTrackPixels; ++i) {
    ASSERT_EQ(result.pixels[i], i % 2 ? 0 : 9) << i;
  }
  EXPECT_EQ(result.transparent, 28800u);
  EXPECT_EQ(ImportNotes(result),
            (std::vector<std::string>{
                "28800 pixels were transparent or partly transparent, and so "
                "blended over black",
                "what is drawn in rows 0 to 19 was left out: the game never "
                "shows those rows, so it does not matter for the track"}));
}

// An indexed PNG in the game's palette with a tRNS chunk, as indexed-mode
// editors write one for index 0, goes through matching: every index whose
// colour is its own default colour keeps its number, black 16 and 248 and
// white 31 among them, and index 0, transparent, is the background.
TEST(ImportTest, IndicesKeepTheirNumbersWhereTheirColoursAre) {
  const std::uint8_t used[] = {0, 16, 31, 248, 7, 200};
  std::vector<std::uint8_t> indices(kPixels);
  for (std::size_t i = 6400; i < kPixels; ++i) indices[i] = used[i % 6];
  PngToMake png = Indexed(indices);
  png.palette_alpha = {0};
  const ImportResult result = Import(EncodePng(png));
  EXPECT_EQ(result.pixels, TrackRows(indices));
  EXPECT_EQ(result.changed, 0u);
  EXPECT_EQ(result.transparent, kTrackPixels / 6);
  EXPECT_TRUE(result.moves.empty());
  // With a background, the transparent ones take it; the others stay.
  const ImportResult on_blue = Import(EncodePng(png), {.background = 1});
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(on_blue.pixels[i], indices[6400 + i] == 0 ? 1 : indices[6400 + i])
        << i;
  }
}

// In a palette of another order, an index whose colour is another entry's
// takes that entry, and the notes say how many pixels of which index did,
// the most first: three one by one, the others together.
TEST(ImportTest, IndicesOfAnotherOrderTakeTheirColoursEntries) {
  std::vector<std::uint8_t> palette = GamePalette();
  for (const auto& [a, b] : {std::pair{1, 9}, std::pair{2, 10}}) {
    std::swap_ranges(palette.begin() + 3 * a, palette.begin() + 3 * a + 3,
                     palette.begin() + 3 * b);
  }
  std::vector<std::uint8_t> indices(kPixels, 7);
  const std::pair<std::uint8_t, std::size_t> runs[] = {
      {1, 100}, {9, 50}, {2, 30}, {10, 20}};
  std::size_t at = 6400;
  for (const auto& [index, count] : runs) {
    std::fill_n(indices.begin() + std::ptrdiff_t(at), count, index);
    at += count;
  }
  const ImportResult result = Import(EncodePng(Indexed(indices, palette)));
  EXPECT_EQ(result.pixels[0], 9);
  EXPECT_EQ(result.pixels[100], 1);
  EXPECT_EQ(result.pixels[200], 7);
  EXPECT_EQ(result.changed, 0u);
  EXPECT_EQ(ImportNotes(result),
            (std::vector<std::string>{
                "100 pixels of index 1 took index 9, the same colour",
                "50 pixels of index 9 took index 1, the same colour",
                "30 pixels of index 2 took index 10, the same colour",
                "20 more pixels of 1 other index took another index of the "
                "same colour"}));
}

// A tRNS chunk shorter than the palette leaves the entries after it opaque.
TEST(ImportTest, ShortTransparencyChunkLeavesTheRestOpaque) {
  std::vector<std::uint8_t> indices(kPixels);
  for (std::size_t i = 0; i < kPixels; ++i) indices[i] = i % 4;
  std::vector<std::uint8_t> palette(GamePalette().begin(),
                                    GamePalette().begin() + 12);
  palette[0] = 255;  // entry 0 white, but fully transparent below
  PngToMake png = Indexed(indices, palette);
  png.palette_alpha = {0, 255};
  const ImportResult result = Import(EncodePng(png));
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(result.pixels[i], i % 4 == 0 ? 0 : i % 4) << i;
  }
  EXPECT_EQ(result.transparent, kTrackPixels / 4);
  EXPECT_EQ(result.changed, 0u);
}

// A pixel that is only partly transparent is counted as transparent too:
// a track row of half-transparent white, over black, is 320 of them.
TEST(ImportTest, PartlyTransparentPixelsAreCounted) {
  std::vector<std::uint8_t> rgba;
  for (std::size_t i = 0; i < kPixels; ++i) {
    const bool half = i / 320 == 100;
    rgba.insert(rgba.end(),
                {255, 255, 255, static_cast<std::uint8_t>(half ? 128 : 255)});
  }
  const ImportResult result =
      Import(EncodePng({.colour_type = 6, .samples = rgba}));
  EXPECT_EQ(result.transparent, 320u);
}

// An RGB colour key marks its colour transparent: that colour is black.
TEST(ImportTest, ColourKeyIsTransparent) {
  std::vector<std::uint8_t> rgb;
  for (std::size_t i = 0; i < kPixels; ++i) {
    if (i % 2) {
      rgb.insert(rgb.end(), {252, 252, 84});  // entry 14, the key
    } else {
      rgb.insert(rgb.end(), {0, 0, 168});  // entry 1
    }
  }
  const ImportResult result =
      Import(EncodePng({.samples = rgb, .colour_key = {252, 252, 84}}));
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(result.pixels[i], i % 2 ? 0 : 1) << i;
  }
  EXPECT_EQ(result.transparent, kTrackPixels / 2);
}

struct NotesCase {
  const char* name;
  PngToMake png;
  ImportOptions options;
  std::vector<std::string> notes;
};

void PrintTo(const NotesCase& c, std::ostream* out) { *out << c.name; }

// A picture in the game's colours with something drawn in rows 0 to 19.
PngToMake WithRowsAbove(PngToMake png) {
  for (std::size_t i = 0; i < 6400; ++i) {
    png.samples[3 * i] = static_cast<std::uint8_t>(i % 3 == 0 ? 168 : 0);
  }
  return png;
}

// A palette of its own: every entry a colour the game does not have.
std::vector<std::uint8_t> OwnPalette() {
  std::vector<std::uint8_t> palette;
  for (int i = 0; i < 256; ++i) {
    palette.insert(palette.end(), {static_cast<std::uint8_t>(i), 1, 254});
  }
  return palette;
}

const NotesCase kNotesCases[] = {
    {"game_colours", Flat(0, 0, 168), {}, {}},
    // #5a5a5a is a hair from grey #555555: changed, but not to the eye.
    {"slight_change",
     Flat(0x5a, 0x5a, 0x5a),
     {},
     {"57600 of 57600 pixels changed colour, none of them noticeably"}},
    {"noticeable_change",
     Flat(120, 200, 30),
     {},
     {"57600 of 57600 pixels changed colour, 57600 of them noticeably"}},
    {"rows_above",
     WithRowsAbove(Flat(0, 0, 0)),
     {},
     {"what is drawn in rows 0 to 19 was left out: the game never shows "
      "those rows, so it does not matter for the track"}},
    {"keep_indices_of_another_palette",
     Indexed(std::vector<std::uint8_t>(kPixels, 3), OwnPalette()),
     {.keep_indices = true},
     {"57600 of 57600 pixels changed colour, 57600 of them noticeably",
      "1 colour number (index) has another colour in this PNG than the "
      "game gives it: the track keeps the numbers, and the game shows its "
      "own colour for each, as the preview does"}},
    {"keep_indices_of_the_games_palette",
     Indexed(RandomIndices(4)),
     {.keep_indices = true},
     {"what is drawn in rows 0 to 19 was left out: the game never shows "
      "those rows, so it does not matter for the track"}},
};

class NotesTest : public ::testing::TestWithParam<NotesCase> {};

TEST_P(NotesTest, SayWhatChanged) {
  const NotesCase& c = GetParam();
  EXPECT_EQ(ImportNotes(Import(EncodePng(c.png), c.options)), c.notes);
}

INSTANTIATE_TEST_SUITE_P(Notes, NotesTest, ::testing::ValuesIn(kNotesCases),
                         testing::RowName());

// The colours of a picture that changes by every grade, one after the
// other: entry 1 exactly, a hair from grey #555555 (2.1 away), a grey a
// little blue (2.4 from #616161) and a green far from every entry (20.4).
const std::vector<std::uint8_t> kGradedColours[] = {
    {0, 0, 168}, {0x5a, 0x5a, 0x5a}, {96, 96, 100}, {120, 200, 30}};
const PixelChange kGrades[] = {PixelChange::kNone, PixelChange::kSlight,
                               PixelChange::kClear, PixelChange::kLarge};

std::vector<std::uint8_t> GradedRgb() {
  std::vector<std::uint8_t> rgb;
  for (std::size_t i = 0; i < kPixels; ++i) {
    rgb.insert(rgb.end(), kGradedColours[i % 4].begin(),
               kGradedColours[i % 4].end());
  }
  return rgb;
}

// Changes are graded pixel by pixel, by the CIE76 distance between the
// colour as read and the colour it got; beyond 2.3 they are noticeable.
TEST(ImportTest, ChangesAreGradedByDistance) {
  const ImportResult result = Import(EncodePng({.samples = GradedRgb()}));
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(result.changes[i], kGrades[i % 4]) << i;
  }
  EXPECT_EQ(result.changed, 3 * kTrackPixels / 4);
  EXPECT_EQ(result.noticeable, kTrackPixels / 2);
}

// The table of what each colour became: a row for each colour and entry,
// the most pixels first, then by colour, and each pixel in its row; a
// colour that is an entry's under a usual scaling is 0 away.
TEST(ColourTableTest, TellsWhatEachColourBecame) {
  std::vector<std::uint8_t> rgb = GradedRgb();
  for (std::size_t i = 6400; i < 6400 + 8; ++i) {
    std::copy_n(kGradedColours[3].begin(), 3,
                rgb.begin() + static_cast<std::ptrdiff_t>(3 * i));
  }
  const std::string png = EncodePng({.samples = rgb});
  const ImportResult result = Import(png);
  const ColourTable table = MakeColourTable(BytesOf(png), {}, result);
  EXPECT_EQ(ColourTableLines(table, 20),
            (std::vector<std::string>{"#78C81E 14406 -> 2 #00AA00 20.4",
                                      "#0000A8 14398 -> 1 #0000AA 0.0",
                                      "#5A5A5A 14398 -> 8 #555555 2.1",
                                      "#606064 14398 -> 23 #616161 2.4"}));
  EXPECT_EQ(ColourTableLines(table, 2).back(),
            "2 more rows: --colours=all lists every one");
  std::vector<std::size_t> counted(table.rows.size());
  for (std::size_t i = 0; i < kTrackPixels; ++i) {
    const ColourRow& row = table.rows[table.row_of_pixel[i]];
    EXPECT_EQ(row.entry, result.pixels[i]) << i;
    ++counted[table.row_of_pixel[i]];
  }
  for (std::size_t row = 0; row < table.rows.size(); ++row) {
    EXPECT_EQ(counted[row], table.rows[row].count) << row;
  }
}

// Dithering spreads one colour over several entries: a row for each.
TEST(ColourTableTest, DitheredColourHasARowForEachEntry) {
  const std::string png = EncodePng(Flat(120, 150, 70));
  const ImportOptions options{.dither = DitherKind::kOrdered};
  const ImportResult result = Import(png, options);
  const ColourTable table = MakeColourTable(BytesOf(png), options, result);
  ASSERT_GE(table.rows.size(), 2u);
  std::size_t total = 0;
  for (const ColourRow& row : table.rows) {
    EXPECT_EQ(HexColour(row.colour), "#789646");
    total += row.count;
  }
  EXPECT_EQ(total, kTrackPixels);
}

struct BackgroundCase {
  const char* name;
  const char* text;
  std::optional<std::uint8_t> entry;
};

void PrintTo(const BackgroundCase& c, std::ostream* out) { *out << c.name; }

const BackgroundCase kBackgroundCases[] = {
    {"index", "5", 5},
    {"index_zero", "0", 0},
    {"last_index", "255", 255},
    {"index_past_the_palette", "256", std::nullopt},
    {"colour", "AA00AA", 5},
    {"colour_with_a_hash", "#aa00aa", 5},
    {"colour_near_an_entry", "#0000AB", 1},
    {"black_is_its_lowest_entry", "000000", 0},
    {"three_digits", "#FFF", std::nullopt},
    {"a_word", "red", std::nullopt},
    {"nothing", "", std::nullopt},
    {"negative", "-1", std::nullopt},
};

class BackgroundTest : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(BackgroundTest, NamesAnEntry) {
  EXPECT_EQ(BackgroundEntry(GetParam().text), GetParam().entry);
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, BackgroundTest,
                         ::testing::ValuesIn(kBackgroundCases),
                         testing::RowName());

// Transparent pixels become the background, its very index, and partly
// transparent ones are blended over its colour; the note names it.
TEST(ImportTest, TransparentPixelsBecomeTheBackground) {
  std::vector<std::uint8_t> rgba;
  for (std::size_t i = 0; i < kPixels; ++i) {
    const auto alpha = static_cast<std::uint8_t>(i % 2 ? 0 : 128);
    rgba.insert(rgba.end(), {255, 255, 255, alpha});
  }
  const std::string png = EncodePng({.colour_type = 6, .samples = rgba});
  const ImportResult black = Import(png, {.background = 16});
  EXPECT_EQ(black.pixels[1], 16);
  EXPECT_EQ(black.pixels[0], 25);  // half white over black is a grey
  const ImportResult green = Import(png, {.background = 2});
  EXPECT_EQ(green.pixels[1], 2);
  EXPECT_EQ(ImportNotes(green)[1],
            "57600 pixels were transparent or partly transparent, and so "
            "blended over the background, index 2 (#00AA00)");
  EXPECT_NE(green.pixels[0], black.pixels[0]);
}

// The benchmark's photo, nearly every pixel a colour of its own: each
// pixel takes the entry the formula gives in higher precision.
TEST(ImportTest, PhotoTakesTheFormulasNearestEntries) {
  const bench::Pixels photo = bench::Photo();
  const ImportResult result = ImportPng(bench::EncodePicture(photo), {});
  const testing::FormulaMatcher formula;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < kTrackPixels; ++i) {
    if (result.pixels[i] != formula.Nearest(photo[6400 + i])) ++differing;
  }
  EXPECT_EQ(differing, 0u);
}

// A preview at every scale imports back to the same pixels.
TEST(ImportTest, PreviewsAtEveryScaleComeBack) {
  Canvas canvas;
  canvas.EnterGraphicsMode();
  const std::vector<std::uint8_t> indices = RandomIndices(2);
  for (int y = 0; y < 200; ++y) {
    canvas.PlotRow(y, std::span(indices).subspan(std::size_t(y) * 320, 320));
  }
  for (int scale = 1; scale <= 8; ++scale) {
    const std::vector<std::byte> png = EncodePreview(canvas, scale);
    const ImportResult result = ImportPng(png, {});
    EXPECT_EQ(result.pixels, TrackRows(indices)) << scale;
    EXPECT_EQ(result.scale, scale);
    EXPECT_EQ(result.mixed_blocks, 0u);
    EXPECT_TRUE(ImportNotes(result).size() == 1) << scale;  // rows above
  }
}

// Each block of a scaled picture takes the colour most of its pixels have,
// the first in reading order on a tie.
TEST(ImportTest, MixedBlocksTakeTheirCommonestColour) {
  constexpr std::size_t kWidth = 640;
  std::vector<std::uint8_t> indices(kWidth * 400, 1);
  // Block (0, 20), the first of the track: three pixels of 4 against one
  // of 1.
  const std::size_t top = 40 * kWidth;
  indices[top] = 4;
  indices[top + 1] = 4;
  indices[top + kWidth] = 4;
  // Block (1, 20): two of 5 after two of 1, so 1 comes first.
  indices[top + kWidth + 2] = 5;
  indices[top + kWidth + 3] = 5;
  // Block (2, 20): 6 first, then 1, then two of 7: a tie of 7 with nothing.
  indices[top + 4] = 6;
  indices[top + kWidth + 4] = 7;
  indices[top + kWidth + 5] = 7;
  // The same as indices, and as colours.
  PngToMake indexed = Indexed(indices);
  PngToMake rgb{.samples = testing::Rgb(indices, GamePalette())};
  for (PngToMake* png : {&indexed, &rgb}) {
    png->width = 640;
    png->height = 400;
    const ImportResult result = Import(EncodePng(*png));
    EXPECT_EQ(result.scale, 2);
    EXPECT_EQ(result.mixed_blocks, 3u);
    EXPECT_EQ(result.outvoted, 1u + 2u + 2u);
    EXPECT_EQ(result.pixels[0], 4);
    EXPECT_EQ(result.pixels[1], 1);
    EXPECT_EQ(result.pixels[2], 7);
    EXPECT_EQ(result.pixels[3], 1);
    EXPECT_EQ(ImportNotes(result).back(),
              "read as a preview at 2 times the size: 3 blocks of 2 x 2 "
              "pixels were not of one colour and took the colour most of "
              "their pixels have, so 5 drawn pixels were outvoted; draw on a "
              "picture of 320 x 200 to keep every pixel");
  }
}

// At every scale, blocks of a few colours at random give the same votes
// read as indices, a byte each, and as colours: the two ways of counting.
TEST(ImportTest, IndicesAndColoursVoteAlike) {
  for (const std::uint32_t scale : {3u, 5u, 8u}) {
    std::mt19937 random(scale);
    std::vector<std::uint8_t> indices(320 * scale * 200 * scale);
    for (auto& index : indices) index = static_cast<std::uint8_t>(random() % 3);
    PngToMake indexed = Indexed(indices);
    PngToMake rgb{.samples = testing::Rgb(indices, GamePalette())};
    std::vector<ImportResult> results;
    for (PngToMake* png : {&indexed, &rgb}) {
      png->width = 320 * scale;
      png->height = 200 * scale;
      results.push_back(Import(EncodePng(*png)));
    }
    EXPECT_EQ(results[0].pixels, results[1].pixels) << scale;
    EXPECT_EQ(results[0].mixed_blocks, results[1].mixed_blocks) << scale;
    EXPECT_GT(results[0].mixed_blocks, 63900u) << scale;
    EXPECT_EQ(results[0].outvoted, results[1].outvoted) << scale;
    EXPECT_GT(results[0].outvoted, 64000u * scale * scale / 3) << scale;
  }
}

TEST(HoldsOnlyATrackTest, TellsPreviewsFromDrawings) {
  Canvas canvas;
  canvas.EnterGraphicsMode();
  const std::vector<std::uint8_t> indices = RandomIndices(6);
  for (int y = 20; y < 200; ++y) {
    canvas.PlotRow(y, std::span(indices).subspan(std::size_t(y) * 320, 320));
  }
  EXPECT_TRUE(HoldsOnlyATrack(EncodePreview(canvas, 1)));
  EXPECT_TRUE(HoldsOnlyATrack(EncodePreview(canvas, 3)));
  std::vector<std::uint8_t> blank_top = indices;
  std::fill_n(blank_top.begin(), 6400, 0);
  const std::vector<std::uint8_t> rgb = testing::Rgb(blank_top, GamePalette());
  EXPECT_TRUE(HoldsOnlyATrack(BytesOf(EncodePng({.samples = rgb}))));

  std::vector<std::uint8_t> off_palette = rgb;
  off_palette[3 * 40000] ^= 1;  // a colour the game does not have
  EXPECT_FALSE(HoldsOnlyATrack(BytesOf(EncodePng({.samples = off_palette}))));
  std::vector<std::uint8_t> drawn_above = rgb;
  drawn_above[3 * 100] = 168;  // a blue pixel in row 0
  EXPECT_FALSE(HoldsOnlyATrack(BytesOf(EncodePng({.samples = drawn_above}))));
  EXPECT_FALSE(HoldsOnlyATrack(BytesOf(std::string("not a PNG"))));
}

TEST(DiffPictureTest, MarksEachGradeInAColourOfItsOwn) {
  const ImportResult result = Import(EncodePng({.samples = GradedRgb()}));
  const std::vector<std::byte> diff = EncodeDiff(result, 2);
  const testing::DecodedPng picture = testing::DecodePngFile(
      std::string(reinterpret_cast<const char*>(diff.data()), diff.size()));
  ASSERT_EQ(picture.width, 640u);
  ASSERT_EQ(picture.colour_type, 3);
  // Pixel (x, 20) is at (2x, 40) in the picture.
  const auto at = [&](std::size_t x) {
    const std::size_t index = picture.samples[40 * 640 + 2 * x];
    return std::vector<std::uint8_t>(
        picture.palette.begin() + std::ptrdiff_t(3 * index),
        picture.palette.begin() + std::ptrdiff_t(3 * index + 3));
  };
  const std::vector<std::uint8_t> wanted[] = {
      {0, 0, 170 * 2 / 5},  // unchanged: entry 1, dimmed
      {0, 114, 178},        // slight: blue
      {230, 159, 0},        // clear: orange
      {240, 228, 66}};      // large: yellow
  for (std::size_t x = 0; x < 8; ++x) EXPECT_EQ(at(x), wanted[x % 4]) << x;
  EXPECT_TRUE(IsDiffPicture(diff));
}

}  // namespace
}  // namespace crcsmth
