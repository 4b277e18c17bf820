// Decoding PNG files in memory: sizes that are refused with the size
// needed, and damaged or unusual files.
#include "png/png_image.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "failure/failure.h"
#include "support/png_files.h"
#include "support/rows.h"

namespace crcsmth {
namespace {

using testing::EncodePng;

// 320 * 200, one palette index for each pixel of a track.
constexpr std::size_t kPixels = 64000;

PngPicture Decode(const std::string& png) {
  return DecodePng(std::as_bytes(std::span(png)));
}

// Turns the outcome into text to compare: the failure's message, or "" if decoding succeeds.
// Another kind of exception is not caught and fails the test.
std::string ReasonOf(const std::string& png) {
  try {
    Decode(png);
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "";
}

// The standard fixes the output of mt19937 for a given seed, so calling this again with the same
// seed gives the same picture. OddFileTest relies on that to know what GoodPng holds.
std::vector<std::uint8_t> RandomIndices(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> indices(kPixels);
  for (auto& index : indices) index = static_cast<std::uint8_t>(random());
  return indices;
}

struct SizeCase {
  const char* name;
  std::uint32_t width, height;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

// Each size breaks the rule in its own way: 640 x 480 doubles the width but not the height, 2880 x
// 1800 is an exact multiple but 9 is past the limit of 8, and 640 x 200 scales one side alone.
const SizeCase kRefusedSizes[] = {
    {"vga", 640, 480},
    {"one_column_more", 321, 200},
    {"nine_times", 2880, 1800},
    {"twice_as_wide_only", 640, 200},
    {"tiny", 1, 1},
};

class SizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeTest, OtherSizesAreRefusedWithTheSizeNeeded) {
  const SizeCase& c = GetParam();
  // A valid greyscale file with one zero sample for each pixel, so its size is the sole ground for
  // refusing it.
  const std::string png = EncodePng(
      {.width = c.width,
       .height = c.height,
       .colour_type = 0,
       .samples = std::vector<std::uint8_t>(std::size_t{c.width} * c.height)});
  EXPECT_EQ(ReasonOf(png),
            "is " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                "; a track is 320 x 200, or 2 to 8 times that: scale or crop "
                "the picture to that size first");
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizeTest, ::testing::ValuesIn(kRefusedSizes),
                         testing::RowName());

// Built from seed 8, which OddFileTest uses again to check the decoded indices; change both
// together.
std::string GoodPng() {
  return EncodePng({.colour_type = 3,
                    .samples = RandomIndices(8),
                    .palette = testing::PreviewPalette()});
}

// The CRC field of the chunk of `type`, and only that, made wrong.
std::string WithBadCrc(const std::string& type, std::string png = GoodPng()) {
  const std::size_t at = testing::ChunkAt(png, type);
  // A PNG chunk is a four-byte big-endian length, a four-byte type, the data, then the CRC. The
  // casts to uint8_t stop bytes from 0x80 up being sign-extended where char is signed.
  const std::size_t length = (std::size_t(std::uint8_t(png[at])) << 24) |
                             (std::size_t(std::uint8_t(png[at + 1])) << 16) |
                             (std::size_t(std::uint8_t(png[at + 2])) << 8) |
                             std::uint8_t(png[at + 3]);
  // Skips length, type and data to the first CRC byte. Flipping one bit is sure to make the stored
  // value wrong, whatever it was.
  png[at + 8 + length] ^= 0x01;
  return png;
}

std::string WithoutEnd() {
  const std::string png = GoodPng();
  // ChunkAt gives the place of the length field, so the cut removes the end chunk whole and leaves
  // the image data complete.
  return png.substr(0, testing::ChunkAt(png, "IEND"));
}

struct OddFileCase {
  const char* name;
  std::string png;
  const char* reason;  // "" where the file is taken
};

void PrintTo(const OddFileCase& c, std::ostream* out) { *out << c.name; }

// A wrong checksum is fatal in the header, palette or image data, but not in a text chunk, which
// the picture does not depend on. A missing end chunk is likewise accepted, while a cut inside the
// image data is not: ChunkAt + 40 keeps the eight bytes of length and type and 32 of data. The
// WebP row gives its length of 16 because its bytes include zeros.
const OddFileCase kOddFiles[] = {
    {"bad_crc_of_the_image_data", WithBadCrc("IDAT"),
     "damaged PNG file: the checksum of its IDAT chunk is wrong"},
    {"bad_crc_of_the_header", WithBadCrc("IHDR"),
     "damaged PNG file: the checksum of its IHDR chunk is wrong"},
    {"bad_crc_of_the_palette", WithBadCrc("PLTE"),
     "damaged PNG file: the checksum of its PLTE chunk is wrong"},
    {"bad_crc_of_a_comment",
     WithBadCrc("tEXt", testing::WithChunkAfterHeader(
                            GoodPng(), testing::Chunk("tEXt", "Title\0x"))),
     ""},
    {"comment_of_1_2_mb",
     testing::WithChunkAfterHeader(
         GoodPng(), testing::Chunk("tEXt", "Comment" + std::string(1, '\0') +
                                               std::string(1200000, 'x'))),
     ""},
    {"xmp_of_1_2_mb",
     testing::WithChunkAfterHeader(
         GoodPng(),
         testing::Chunk("iTXt", "XML:com.adobe.xmp" + std::string(5, '\0') +
                                    std::string(1200000, 'x'))),
     ""},
    {"no_end_after_the_image", WithoutEnd(), ""},
    {"cut_inside_the_image",
     GoodPng().substr(0, testing::ChunkAt(GoodPng(), "IDAT") + 40),
     "damaged PNG file: it is cut short"},
    {"no_header", "\x89PNG\r\n\x1A\n" + testing::Chunk("IEND", ""),
     "damaged PNG file: it does not begin with its header"},
    {"not_a_png", "plain words", "not a PNG file"},
    {"a_gif", "GIF89a\x01\x00",
     "not a PNG file: it is a GIF picture; save it as PNG "
     "in your paint program"},
    {"a_jpeg", "\xFF\xD8\xFF\xE0\x00\x10JFIF",
     "not a PNG file: it is a JPEG picture; save it as PNG in your paint "
     "program"},
    {"a_webp", std::string("RIFF\x24\x00\x00\x00WEBPVP8 ", 16),
     "not a PNG file: it is a WebP picture; save it as PNG in your paint "
     "program"},
    {"empty", "", "an empty file, not a PNG picture"},
};

class OddFileTest : public ::testing::TestWithParam<OddFileCase> {};

TEST_P(OddFileTest, IsTakenOrRefusedForWhatIsWrong) {
  const OddFileCase& c = GetParam();
  const std::string png(c.png);
  EXPECT_EQ(ReasonOf(png), c.reason);
  // For a file that is taken, an empty reason is not enough: the oddity must not have changed a
  // single index of the picture.
  if (std::string(c.reason).empty()) {
    EXPECT_EQ(Decode(png).indices, RandomIndices(8));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, OddFileTest, ::testing::ValuesIn(kOddFiles),
                         testing::RowName());

}  // namespace
}  // namespace crcsmth
