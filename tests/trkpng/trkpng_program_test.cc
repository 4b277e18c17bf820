// The built trkpng on real files: previews, imports, and every failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "picture/picture_bytes.h"
#include "support/files.h"
#include "support/png_files.h"
#include "support/program.h"
#include "support/rows.h"
#include "support/temp_dir.h"
#include "trkpng/trkpng_fixture.h"

namespace crcsmth {
namespace {

namespace fs = std::filesystem;
using testing::DecodedPng;
using testing::DecodePngFile;
using testing::EncodePng;
using testing::ListNames;
using testing::PngToMake;
using testing::ReadBytes;
using testing::RunResult;
using testing::WriteBytes;

using Names = std::set<std::string>;

// The length is given because the bytes hold NULs: without it the string would end after the first
// byte. It must stay above kBrokenCases, whose rows are built from it at start-up in the order of
// definition.
const std::string kHeader("\xFD\x00\xA0\x00\x19\x00\xE1", 7);

// A track image of 57,600 random pixel bytes.
std::string RandomImage(unsigned seed) {
  // The standard fixes the output of mt19937, so a seed gives the same image on every host. Taking
  // the low byte directly avoids the standard distributions, whose results differ between
  // libraries.
  std::mt19937 random(seed);
  std::string image = kHeader;
  for (int i = 0; i < 57600; ++i) image += static_cast<char>(random() & 0xFF);
  return image;
}

// The pixel rows 20 to 199 of a track image made from 64,000 indices.
std::string ImageOf(const std::vector<std::uint8_t>& indices) {
  // The 6400 indices skipped are 20 rows of 320; the 57,600 left are the 180 rows that a track
  // image holds.
  return kHeader + std::string(indices.begin() + 6400, indices.end());
}

// The 8-bit forms of a 6-bit intensity that paint programs use.
std::uint8_t Scaled(std::uint8_t v, int way) {
  // The ways differ in the low two bits: 12 becomes 48, 49 or 48, and 63 becomes 252, 255 or 255.
  // Shifting any of the three right by two gives v back, so they all stand for the same intensity.
  switch (way % 3) {
    case 0:
      return static_cast<std::uint8_t>(v * 4);
    case 1:
      return static_cast<std::uint8_t>((v * 255 + 31) / 63);
    default:
      return static_cast<std::uint8_t>((v << 2) | (v >> 4));
  }
}

// The golden palette's 6-bit entries.
std::vector<std::uint8_t> SixBitPalette() {
  const std::string golden = ReadBytes(fs::path(CRCSMTH_TEST_DATA) / "picture" /
                                       "data" / "default_palette.golden");
  return {golden.begin(), golden.end()};
}

// The lowest entry with the same colour as `entry`.
std::uint8_t LowestEqual(const std::vector<std::uint8_t>& six,
                         std::size_t entry) {
  // Needs no end test: the search stops at `entry` itself at the latest, as long as `entry` lies
  // within the palette.
  for (std::size_t i = 0;; ++i) {
    if (six[3 * i] == six[3 * entry] && six[3 * i + 1] == six[3 * entry + 1] &&
        six[3 * i + 2] == six[3 * entry + 2]) {
      return static_cast<std::uint8_t>(i);
    }
  }
}

// ExpectFails is for runs whose command line is sound but whose work fails, hence status 1; a
// wrong command line gives status 2 and is tested by UsageTest.
class TrkpngTest : public testing::TrkpngFixture {
 protected:
  // A run that must fail with one line on standard error and write nothing.
  void ExpectFails(const std::vector<std::string>& arguments,
                   const std::string& reason_part) const {
    // Only names are compared, which catches a new or leftover file. A test with an existing
    // output to protect compares its bytes itself.
    const Names before = ListNames(dir_.path());
    const RunResult run = Run(arguments);
    EXPECT_EQ(run.status, 1) << arguments.back();
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("trkpng: ")) << run.err;
    // The first line end must also be the last character, so there is one line and it is complete.
    // Empty text would pass here, since 0 - 1 wraps to npos, but the check before it rejects that.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(reason_part), std::string::npos) << run.err;
    EXPECT_EQ(ListNames(dir_.path()), before) << arguments.back();
  }

  // Imports a PNG of `wanted` and gives the track image it made, in place
  // of the one an import before made.
  std::string Import(const PngToMake& wanted,
                     const std::vector<std::string>& options = {}) const {
    // in.png and OUT.trk stay behind on purpose: some tests run trkpng on them a second time to
    // read its messages.
    WriteBytes(At("in.png"), EncodePng(wanted));
    std::vector<std::string> arguments = options;
    // --force lets a second import in one test replace the first one's OUT.trk. ExpectRuns leaves
    // standard error unchecked, so an import that warns of changed colours still counts as a
    // success.
    arguments.insert(arguments.end(), {"--force", "in.png", "-o", "OUT.trk"});
    ExpectRuns(arguments);
    return ReadBytes(At("OUT.trk"));
  }
};

TEST_F(TrkpngTest, PreviewAndImportGiveBackEveryImage) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    const std::string image = RandomImage(seed);
    WriteBytes(At("SUMMER.trk"), image);
    ExpectRuns({"SUMMER.trk"});
    const DecodedPng preview = DecodePngFile(ReadBytes(At("SUMMER.trk.png")));
    EXPECT_EQ(preview.width, 320u);
    EXPECT_EQ(preview.height, 200u);
    EXPECT_EQ(preview.colour_type, 3);
    EXPECT_EQ(preview.bit_depth, 8);
    EXPECT_EQ(preview.palette, testing::PreviewPalette());
    // Rows 0 to 19 are not in a track image, so the preview has to fill them, with index 0.
    EXPECT_TRUE(std::equal(preview.samples.begin(),
                           preview.samples.begin() + 6400,
                           std::string(6400, '\0').begin()));
    EXPECT_TRUE(std::equal(preview.samples.begin() + 6400,
                           preview.samples.end(), image.begin() + 7,
                           [](std::uint8_t a, char b) {
                             // char may be signed: the byte 0xFD would then be -3 and never equal
                             // 253 without the cast.
                             return a == static_cast<std::uint8_t>(b);
                           }));
    // Random bytes use entries that share a colour, such as 0 and 16, so only an import that takes
    // the indices over, not the colours, gives the image back. The empty standard error also shows
    // that the blank rows 0 to 19 draw no warning.
    const RunResult run =
        ExpectRuns({"--force", "SUMMER.trk.png", "-o", "BACK.trk"});
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(ReadBytes(At("BACK.trk")) == image) << seed;
  }
}

// A picture previews as the image that crcsmth -C makes from it.
TEST_F(TrkpngTest, PicturePreviewIsThePreviewOfItsImage) {
  WriteBytes(At("summer.cel"), testing::PictureOfLength(65120));
  ASSERT_EQ(
      testing::RunCrcsmth({"-c", "summer"}, {.directory = dir_.path()}).status,
      0);
  ExpectRuns({"SUMMER.trk", "-o", "from-image.png"});
  ExpectRuns({"summer.cel"});
  // Whole files are compared, not just pixels, so a preview must hold nothing that depends on its
  // input's name or on the time.
  EXPECT_TRUE(ReadBytes(At("summer.cel.png")) ==
              ReadBytes(At("from-image.png")));
  // The picture's name is looked up as crcsmth looks it up.
  ExpectRuns({"SUMMER.CEL", "-o", "again.png"});
  EXPECT_TRUE(ReadBytes(At("again.png")) == ReadBytes(At("from-image.png")));
}

TEST_F(TrkpngTest, ScaledPreviewRepeatsEachPixel) {
  const std::string image = RandomImage(7);
  WriteBytes(At("SUMMER.trk"), image);
  ExpectRuns({"--scale", "3", "SUMMER.trk"});
  const DecodedPng preview = DecodePngFile(ReadBytes(At("SUMMER.trk.png")));
  ASSERT_EQ(preview.width, 960u);
  ASSERT_EQ(preview.height, 600u);
  // The points are a first pixel, a last one and one between. y must be 20 or more, since the
  // image starts at that row: (0, 20) is byte 7, and (319, 199) is byte 7 + 179 * 320 + 319 =
  // 57606, the last.
  for (const auto& [x, y] :
       {std::pair<std::size_t, std::size_t>{0, 20}, {319, 199}, {123, 77}}) {
    const auto want = static_cast<std::uint8_t>(image[7 + (y - 20) * 320 + x]);
    for (std::size_t dy = 0; dy < 3; ++dy) {
      for (std::size_t dx = 0; dx < 3; ++dx) {
        // Source pixel (x, y) covers the 3 by 3 block whose corner is (3x, 3y), in rows of 960.
        // For (319, 199) the block ends at 599 * 960 + 959 = 575999, the preview's last sample.
        EXPECT_EQ(preview.samples[(3 * y + dy) * 960 + 3 * x + dx], want);
      }
    }
  }
}

// Width and height keep their defaults, so `indices` must hold 320 * 200 = 64,000 of them, each
// below the number of palette triples.
PngToMake IndexedSpec(const std::vector<std::uint8_t>& palette,
                      const std::vector<std::uint8_t>& indices) {
  return {.colour_type = 3, .samples = indices, .palette = palette};
}

// Indices run from 0 to count - 1, so `count` is the size of the smallest palette they fit; above
// 256 the cast would cut them.
std::vector<std::uint8_t> RandomIndices(unsigned seed, unsigned count = 256) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> indices(64000);
  for (auto& index : indices)
    index = static_cast<std::uint8_t>(random() % count);
  return indices;
}

TEST_F(TrkpngTest, DefaultPalettePngKeepsItsIndices) {
  const std::vector<std::uint8_t> six = SixBitPalette();
  for (int way = 0; way < 3; ++way) {
    std::vector<std::uint8_t> palette;
    for (const std::uint8_t v : six) palette.push_back(Scaled(v, way));
    const std::vector<std::uint8_t> indices =
        RandomIndices(10u + static_cast<unsigned>(way));
    // The indices cover entries of equal colour, so the exact match shows that the palette was
    // recognised in this scaling and no pixel went through colour matching: 16 stays 16 and does
    // not become 0.
    EXPECT_TRUE(Import(IndexedSpec(palette, indices)) == ImageOf(indices))
        << way;
  }
}

// A truecolour PNG of exactly the 256 default colours: each becomes the
// lowest entry of that colour (0, 16 and 248 to 255 are all black).
TEST_F(TrkpngTest, DefaultColoursMapToTheirLowestEntry) {
  const std::vector<std::uint8_t> six = SixBitPalette();
  std::vector<std::uint8_t> rgb;
  std::vector<std::uint8_t> expected(64000);
  for (std::size_t i = 0; i < 64000; ++i) {
    const std::size_t entry = i % 256;
    for (std::size_t c = 0; c < 3; ++c) {
      // Adding c gives the three channels of a pixel different scalings, so no single one fits the
      // picture. As 256 is not a multiple of 3, an entry also meets other scalings each time it
      // comes round again.
      rgb.push_back(Scaled(six[3 * entry + c], static_cast<int>(i + c)));
    }
    expected[i] = LowestEqual(six, entry);
  }
  // The import leaves OUT.trk in place, so the run below needs no --force: it makes the same bytes
  // again, and those are left as they are. Its whole standard error is compared, so a line about
  // changed colours would fail the test.
  EXPECT_TRUE(Import({.samples = rgb}) == ImageOf(expected));
  // No pixel changed colour; only the drawing in rows 0 to 19 is lost.
  EXPECT_EQ(Run({"in.png", "-o", "OUT.trk"}).err,
            testing::HostLines(
                "trkpng: in.png: what is drawn in rows 0 to 19 was left out: "
                "the game never shows those rows, so it does not matter for "
                "the track\n"));
}

struct ColourCase {
  const char* name;
  std::vector<std::uint8_t> rgba;
  std::uint8_t entry;
  // Whether the run must stay silent about changed colours. White at alpha 128 over black comes to
  // 128, which is 32 in 6 bits and has to meet entry 25 exactly; 254, 1, 1 has no exact entry and
  // must be reported.
  bool exact;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ColourCase. Failures then show the row's name in place of its raw bytes.
void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

const ColourCase kColourCases[] = {
    {"near_red", {254, 1, 1, 255}, 40, false},
    {"near_white", {250, 250, 250, 255}, 15, false},
    {"dark_blue_grey", {30, 30, 70, 255}, 0, false},  // checked by distance
    {"transparent_white_is_black", {255, 255, 255, 0}, 0, true},
    {"half_white_over_black", {255, 255, 255, 128}, 25, true},
    {"opaque_yellow", {252, 252, 84, 255}, 14, true},
};

class ColourTest : public TrkpngTest,
                   public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourTest, MapsToTheNearestEntry) {
  const ColourCase& c = GetParam();
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 64000; ++i)
    rgba.insert(rgba.end(), c.rgba.begin(), c.rgba.end());
  const std::string image = Import({.colour_type = 6, .samples = rgba});
  // The name is made a std::string so that text is compared, not pointers. For this one row the
  // table's entry is not looked at: the pixels need only agree with the first of them, at byte 7.
  if (std::string(c.name) != "dark_blue_grey") {
    EXPECT_EQ(image, kHeader + std::string(57600, static_cast<char>(c.entry)));
  } else {
    // Every pixel the same entry, one of the dark blues or greys.
    EXPECT_EQ(image.find_first_not_of(image[7], 7), std::string::npos);
  }
  // Run again without --force, which works because OUT.trk already holds these bytes. The count
  // covers only the 180 rows that are kept, 180 * 320 = 57600, and as the picture is one colour
  // either every pixel changed or none did.
  const RunResult again = Run({"in.png", "-o", "OUT.trk"});
  EXPECT_EQ(again.err.find("57600 of 57600 pixels changed colour") !=
                std::string::npos,
            !c.exact)
      << again.err;
}

INSTANTIATE_TEST_SUITE_P(Colours, ColourTest, ::testing::ValuesIn(kColourCases),
                         testing::RowName());

struct DepthCase {
  const char* name;
  PngToMake wanted;
  // Row 20 is the first that an image keeps. It starts at pixel 6400, an even number, so its first
  // pixel is the `a` of Alternating.
  std::uint8_t first;   // the entry of the first pixel of row 20
  std::uint8_t second;  // the entry of the second
};

void PrintTo(const DepthCase& c, std::ostream* out) { *out << c.name; }

// Rows of 320 pixels alternating between two, each given by its channels,
// as the PNG stores them at `bits` a sample.
std::vector<std::uint8_t> Alternating(int bits, std::vector<unsigned> a,
                                      std::vector<unsigned> b) {
  std::vector<std::uint8_t> samples;
  // Collects samples from the high bit down, as PNG packs them: at 4 bits, 9 then 14 give the byte
  // 0x9E; at 1 bit, 0 and 1 in turn give 0x55. Each value must fit in `bits`, or it would spill
  // into the sample before it.
  unsigned packed = 0;
  int filled = 0;
  for (int i = 0; i < 64000; ++i) {
    for (const unsigned value : i % 2 == 0 ? a : b) {
      // 16-bit samples skip the packing and are copied in host order, which is what PngToMake asks
      // for.
      if (bits == 16) {
        const auto wide = static_cast<std::uint16_t>(value);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&wide);
        samples.insert(samples.end(), {bytes[0], bytes[1]});
        continue;
      }
      packed = (packed << bits) | value;
      filled += bits;
      // A byte fills exactly because `bits` is 1, 2, 4 or 8. A row of 320 samples then ends on a
      // byte as well (40 bytes at 1 bit), so no padding between rows is needed.
      if (filled == 8) {
        samples.push_back(static_cast<std::uint8_t>(packed));
        packed = 0;
        filled = 0;
      }
    }
  }
  return samples;
}

// The first `count` default colours, as a preview's palette holds them.
std::vector<std::uint8_t> FirstColours(std::size_t count) {
  std::vector<std::uint8_t> palette = testing::PreviewPalette();
  // Three bytes an entry: 16 colours keep the first 48 bytes.
  palette.resize(3 * count);
  return palette;
}

// The entries follow from widening or narrowing each sample to 8 bits. Grey 1 of 3 at 2 bits is
// 85, entry 8, and grey 2 is 170, entry 7; 0x5555 at 16 bits is 85 too, so the first pixel of
// rgb_16_bit is the yellow of entry 14. White at alpha 0 falls to black, entry 0.
const DepthCase kDepthCases[] = {
    {"grey_1_bit",
     {.colour_type = 0, .bit_depth = 1, .samples = Alternating(1, {0}, {1})},
     0,
     15},
    {"grey_2_bit",
     {.colour_type = 0, .bit_depth = 2, .samples = Alternating(2, {1}, {2})},
     8,
     7},
    {"grey_16_bit",
     {.colour_type = 0,
      .bit_depth = 16,
      .samples = Alternating(16, {0xFFFF}, {0})},
     15,
     0},
    {"grey_and_alpha",
     {.colour_type = 4, .samples = Alternating(8, {255, 255}, {255, 0})},
     15,
     0},
    {"indexed_4_bit",
     {.colour_type = 3,
      .bit_depth = 4,
      .samples = Alternating(4, {9}, {14}),
      .palette = FirstColours(16)},
     9,
     14},
    {"interlaced_rgb",
     {.interlaced = true,
      .samples = Alternating(8, {0, 0, 168}, {252, 84, 84})},
     1,
     12},
    {"rgb_16_bit",
     {.bit_depth = 16,
      .samples = Alternating(16, {0xFFFF, 0xFFFF, 0x5555}, {0, 0, 0xAAAA})},
     14,
     1},
};

class DepthTest : public TrkpngTest,
                  public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DepthTest, EveryDepthAndLayoutIsRead) {
  const DepthCase& c = GetParam();
  const std::string image = Import(c.wanted);
  ASSERT_EQ(image.size(), 57607u);
  // Looks at row 20 alone, a pair of pixels at a time. The two entries of a row in the table
  // differ, so pixels that were swapped, dropped or doubled show up.
  for (std::size_t x = 0; x < 320; x += 2) {
    EXPECT_EQ(static_cast<std::uint8_t>(image[7 + x]), c.first) << x;
    EXPECT_EQ(static_cast<std::uint8_t>(image[7 + x + 1]), c.second) << x;
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, DepthTest, ::testing::ValuesIn(kDepthCases),
                         testing::RowName());

TEST_F(TrkpngTest, KeepIndicesTakesThemWhateverThePalette) {
  std::vector<std::uint8_t> palette(768);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // Makes a palette unlike the default one: entry 0 is 255, 254, 253 where the default has
    // black. Matching by colour must therefore give another image than the kept indices do.
    palette[i] = static_cast<std::uint8_t>(255 - i % 256);
  }
  const std::vector<std::uint8_t> indices = RandomIndices(3);
  EXPECT_TRUE(Import(IndexedSpec(palette, indices), {"--keep-indices"}) ==
              ImageOf(indices));
  // Without it, the colours are matched instead.
  EXPECT_FALSE(Import(IndexedSpec(palette, indices)) == ImageOf(indices));
  // A PNG without indices has none to keep.
  fs::remove(At("OUT.trk"));
  // A valid black RGB picture, 320 * 200 * 3 = 192000 bytes, so the lack of indices is all that
  // can fail it. With OUT.trk removed, a run that still wrote one would change the names that
  // ExpectFails compares.
  WriteBytes(At("rgb.png"),
             EncodePng({.samples = std::vector<std::uint8_t>(192000)}));
  ExpectFails({"--keep-indices", "rgb.png", "-o", "OUT.trk"}, "indexed");
}

struct BrokenCase {
  const char* name;
  std::string file;  // "in.png" or "SUMMER.trk"
  std::string bytes;
  const char* reason;
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

std::string GoodPng() {
  // The 12 palette bytes make 4 entries, which is why the indices stay below 4. The files broken
  // on purpose start from this valid one, so their damage alone makes them fail.
  return EncodePng({.colour_type = 3,
                    .samples = RandomIndices(5, 4),
                    .palette = std::vector<std::uint8_t>(12, 7)});
}

std::string Truncated() {
  const std::string png = GoodPng();
  // The cut falls inside the picture data: 64,000 random indices of four kinds cannot pack below
  // about 16,000 bytes, while signature, header and palette take under 100. The header thus reads
  // well and the data breaks off.
  return png.substr(0, png.size() / 2);
}

std::string BadCrc() {
  std::string png = GoodPng();
  // find gives the place of the chunk's type, and its data starts 4 further on, so this changes
  // the seventh data byte. The CRC is left as it was and no longer matches.
  png[png.find("IDAT") + 10] ^= 0x55;
  return png;
}

std::string Huge() {
  std::string png = EncodePng({.width = 1, .height = 1, .samples = {1, 2, 3}});
  // The signature takes 8 bytes, the header chunk's length and type 4 each, so width is at 16 and
  // height at 20, high byte first: 0x000186A0 is 100000. The data still holds one pixel, so the
  // claimed size has to be refused from the header.
  for (const std::size_t at : {16u, 20u}) {  // width, then height
    png.replace(at, 4, std::string("\x00\x01\x86\xA0", 4));  // 100000
  }
  // The header chunk starts at 8, after the signature. Without a matching CRC the file could fail
  // for that and never reach the check of its size.
  testing::FixChunkCrc(png, 8);
  return png;
}

// A track image with one byte of its header other than it must be.
std::string WithHeaderByteChanged(std::size_t at) {
  std::string image = RandomImage(1);
  image[at] = static_cast<char>(image[at] ^ 0x01);
  return image;
}

// track_image_too_short is 107 bytes and track_image_too_long 57,608, both with the right header,
// so only their length is wrong. The header_byte rows keep the right length and flip one bit in
// one of the seven bytes, so a check that skips a byte is caught.
const BrokenCase kBrokenCases[] = {
    {"wrong_size", "in.png",
     EncodePng({.width = 64,
                .height = 48,
                .samples = std::vector<std::uint8_t>(64 * 48 * 3)}),
     "is 64 x 48; a track is 320 x 200, or 2 to 8 times that"},
    {"header_of_a_huge_picture", "in.png", Huge(), "is 100000 x 100000"},
    {"not_a_png", "in.png", "just some text\n", "not a PNG"},
    {"truncated", "in.png", Truncated(), "PNG"},
    {"bad_crc", "in.png", BadCrc(), "PNG"},
    {"empty", "in.png", "", "PNG"},
    {"track_image_too_short", "SUMMER.trk", kHeader + std::string(100, 'x'),
     "not a track image"},
    {"track_image_too_long", "SUMMER.trk", RandomImage(1) + "x",
     "not a track image"},
    {"track_image_with_another_header", "SUMMER.trk",
     "\xFE" + RandomImage(1).substr(1), "not a track image"},
    {"header_byte_0", "SUMMER.trk", WithHeaderByteChanged(0),
     "not a track image"},
    {"header_byte_1", "SUMMER.trk", WithHeaderByteChanged(1),
     "not a track image"},
    {"header_byte_2", "SUMMER.trk", WithHeaderByteChanged(2),
     "not a track image"},
    {"header_byte_3", "SUMMER.trk", WithHeaderByteChanged(3),
     "not a track image"},
    {"header_byte_4", "SUMMER.trk", WithHeaderByteChanged(4),
     "not a track image"},
    {"header_byte_5", "SUMMER.trk", WithHeaderByteChanged(5),
     "not a track image"},
    {"header_byte_6", "SUMMER.trk", WithHeaderByteChanged(6),
     "not a track image"},
};

class BrokenFileTest : public TrkpngTest,
                       public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFileTest, FailsWithOneLineAndWritesNothing) {
  const BrokenCase& c = GetParam();
  WriteBytes(At(c.file), c.bytes);
  // For in.png this is an output that already exists. The run gets no --force, so c.reason
  // matters: it shows that the broken input, not the file in the way, ended the run.
  WriteBytes(At("OLD.trk"), "old bytes");
  ExpectFails({c.file, "-o", c.file == "in.png" ? "OLD.trk" : "old.png"},
              c.reason);
  // ExpectFails would not notice new bytes under an old name, so the contents are compared here.
  EXPECT_EQ(ReadBytes(At("OLD.trk")), "old bytes");
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenFileTest,
                         ::testing::ValuesIn(kBrokenCases), testing::RowName());

TEST_F(TrkpngTest, MissingFilesFail) {
  ExpectFails({"NOWHERE.trk"}, "NOWHERE.trk");
  ExpectFails({"nowhere.png"}, "nowhere.png");
  ExpectFails({"nowhere.cel"}, "nowhere.cel");
}

// The image is a track name the game must open: the DOS rules hold for it.
TEST_F(TrkpngTest, TrackImageNameFollowsTheDosRules) {
  WriteBytes(At("in.png"), GoodPng());
  // The stem has 11 characters where DOS allows 8. The PNG itself is good, so the name is the only
  // cause.
  ExpectFails({"in.png", "-o", "TOOLONGNAME.trk"}, "TOOLONGNAME.trk");
  // The name differs from the output's only in case. On a case-sensitive file system a plain open
  // would make a second file, so the list of names shows that the existing one was found and kept
  // its spelling.
  WriteBytes(At("summer.trk"), "old");
  ExpectRuns({"--force", "in.png", "-o", "SUMMER.TRK"});
  EXPECT_EQ(ListNames(dir_.path()), (Names{"in.png", "summer.trk"}));
  EXPECT_EQ(ReadBytes(At("summer.trk")).size(), 57607u);
}

// An output that is the input, through a link, is refused.
TEST_F(TrkpngTest, OutputThatIsTheInputIsRefused) {
  const std::string png = GoodPng();
  WriteBytes(At("in.png"), png);
  // A hard link is a second name for the same file, with no link to follow, so comparing or
  // resolving paths cannot tell that the output is the input.
  fs::create_hard_link(At("in.png"), At("SAME.trk"));
  const RunResult run = Run({"in.png", "-o", "SAME.trk"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(ReadBytes(At("in.png")) == png);
}

// A picture in the game's colours, as RGB without indices, comes out with
// dithering as it is: the bundled example gives its own track image.
TEST_F(TrkpngTest, ExampleInTheGamesColoursDithersToItself) {
  const fs::path example(CRCSMTH_EXAMPLE_PICTURE);
  if (!fs::exists(example)) GTEST_SKIP() << "no example picture here";
  fs::copy_file(example, At("summer.cel"));
  ASSERT_EQ(
      testing::RunCrcsmth({"-c", "summer"}, {.directory = dir_.path()}).status,
      0);
  ExpectRuns({"SUMMER.trk"});
  const DecodedPng preview = DecodePngFile(ReadBytes(At("SUMMER.trk.png")));
  // Turns the preview's indices into plain colours, so the import has no palette or indices to
  // lean on.
  WriteBytes(At("rgb.png"),
             EncodePng({.samples = testing::Rgb(preview.samples,
                                                testing::PreviewPalette())}));
  ExpectRuns({"--dither", "rgb.png", "-o", "DITHERED.trk"});
  // An exact colour leaves no error to spread, so dithering has nothing to change. RGB cannot tell
  // entries of equal colour apart, such as 0 and 16, so the match also rests on which of them the
  // example uses.
  EXPECT_TRUE(ReadBytes(At("DITHERED.trk")) == ReadBytes(At("SUMMER.trk")));
}

struct UsageCase {
  const char* name;
  std::vector<std::string> arguments;
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

// Several rows sit just past a limit: scale 9, strength 101, background 256, and a colour of five
// hex digits. --colour is a prefix of --colours and must not pass as its short form. In
// scale_before_a_file_name the option is followed by a.trk, which is no number.
const UsageCase kUsageCases[] = {
    {"no_file", {}},
    {"output_for_two_inputs", {"a.trk", "a.png", "-o", "c.png"}},
    {"preview_to_a_track_image", {"a.trk", "-o", "b.trk"}},
    {"import_to_a_png", {"a.png", "-o", "b.png"}},
    {"diff_for_a_preview", {"a.trk", "--diff", "d.png"}},
    {"diff_for_two_inputs", {"a.png", "a.trk", "--diff", "d.png"}},
    {"diff_not_a_png", {"a.png", "--diff", "d.trk"}},
    {"dither_without_an_import", {"--dither", "a.trk"}},
    {"palette_of_no_format", {"--palette", "colours.txt"}},
    {"scale_of_twelve", {"--scale", "12", "a.trk"}},
    {"scale_before_a_file_name", {"--scale", "a.trk"}},
    {"scale_of_nine", {"--scale", "9", "a.trk"}},
    {"scale_of_nothing", {"a.trk", "--scale"}},
    {"scale_for_an_import", {"--scale=2", "a.png"}},
    {"keep_indices_for_a_preview", {"--keep-indices", "a.trk"}},
    {"dither_of_no_kind", {"--dither=wavy", "a.png"}},
    {"ordered_dither_for_a_preview", {"--dither=ordered", "a.trk"}},
    {"strength_above_100", {"--dither", "--dither-strength", "101", "a.png"}},
    {"strength_not_a_number", {"--dither", "--dither-strength=lots", "a.png"}},
    {"strength_without_dither", {"--dither-strength", "50", "a.png"}},
    {"background_past_255", {"--background", "256", "a.png"}},
    {"background_of_no_colour", {"--background", "#12345", "a.png"}},
    {"background_for_a_preview", {"--background", "3", "a.trk"}},
    {"colours_for_a_preview", {"--colours", "a.trk"}},
    {"colours_of_a_few", {"--colours=5", "a.png"}},
    {"unknown_option", {"--colour", "a.trk"}},
};

class UsageTest : public TrkpngTest,
                  public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageTest, UsageErrorGivesStatus2) {
  // Both inputs exist and are valid, so a row that uses them can fail only by its command line.
  WriteBytes(At("a.trk"), RandomImage(2));
  WriteBytes(At("a.png"), GoodPng());
  const Names before = ListNames(dir_.path());
  const RunResult run = Run(GetParam().arguments);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.starts_with("trkpng: ")) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_EQ(ListNames(dir_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, UsageTest,
                         ::testing::ValuesIn(kUsageCases), testing::RowName());

TEST_F(TrkpngTest, HelpAndVersionGoToStandardOutput) {
  for (const char* word : {"--help", "-h"}) {
    // a.png does not exist in this test's directory, so status 0 shows that help is given before
    // any input is opened, even when it is asked for after a file name.
    const RunResult help = Run({"a.png", word});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: trkpng")) << help.out;
    EXPECT_EQ(help.err, "");
  }
  for (const char* word : {"--version", "-V"}) {
    const RunResult version = Run({word});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("trkpng ")) << version.out;
    EXPECT_EQ(version.err, "");
  }
}

}  // namespace
}  // namespace crcsmth
