/*
 * Makes and decodes PNG files through libspng, and edits them chunk by chunk as plain bytes. Chunk
 * builds a chunk that WithChunkAfterHeader can put into an encoded file; ChunkAt finds one whose
 * bytes a test may change, after which FixChunkCrc has to run for the checksum to match again.
 * PreviewPalette and Rgb give the colours to compare decoded pixels with.
 */
#include "support/png_files.h"

#include <gtest/gtest.h>
#include <spng.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>

#include "support/files.h"

namespace crcsmth::testing {

std::string EncodePng(const PngToMake& wanted) {
  spng_ctx* png = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(png, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = wanted.width;
  header.height = wanted.height;
  header.bit_depth = wanted.bit_depth;
  header.color_type = wanted.colour_type;
  header.interlace_method = wanted.interlaced ? 1 : 0;
  EXPECT_EQ(spng_set_ihdr(png, &header), 0);
  if (!wanted.palette.empty()) {
    spng_plte palette{};
    // Three bytes make an entry, so 768 bytes give 256 entries; a remainder of one or two bytes is
    // dropped.
    palette.n_entries = static_cast<std::uint32_t>(wanted.palette.size() / 3);
    for (std::size_t i = 0; i < palette.n_entries; ++i) {
      palette.entries[i] = {wanted.palette[3 * i], wanted.palette[3 * i + 1],
                            wanted.palette[3 * i + 2], 255};
    }
    EXPECT_EQ(spng_set_plte(png, &palette), 0);
  }
  if (!wanted.colour_key.empty()) {
    spng_trns transparency{};
    // One value is a grey level. Any other count is read as RGB, so it must be at least three.
    if (wanted.colour_key.size() == 1) {
      transparency.gray = wanted.colour_key[0];
    } else {
      transparency.red = wanted.colour_key[0];
      transparency.green = wanted.colour_key[1];
      transparency.blue = wanted.colour_key[2];
    }
    EXPECT_EQ(spng_set_trns(png, &transparency), 0);
  }
  if (!wanted.palette_alpha.empty()) {
    spng_trns transparency{};
    transparency.n_type3_entries =
        static_cast<std::uint32_t>(wanted.palette_alpha.size());
    for (std::size_t i = 0; i < wanted.palette_alpha.size(); ++i) {
      transparency.type3_alpha[i] = wanted.palette_alpha[i];
    }
    EXPECT_EQ(spng_set_trns(png, &transparency), 0);
  }
  // SPNG_FMT_PNG takes the samples in the layout the header describes, so their size must fit
  // width, height, depth and colour type. Finalizing writes the closing IEND chunk.
  EXPECT_EQ(spng_encode_image(png, wanted.samples.data(), wanted.samples.size(),
                              SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE),
            0);
  std::size_t length = 0;
  int error = 0;
  void* buffer = spng_get_png_buffer(png, &length, &error);
  EXPECT_EQ(error, 0);
  // The buffer belongs to the caller once it is fetched, so it is copied and then released with
  // free, apart from the context.
  std::string bytes(static_cast<const char*>(buffer), length);
  std::free(buffer);
  spng_ctx_free(png);
  return bytes;
}

DecodedPng DecodePngFile(const std::string& bytes) {
  DecodedPng decoded;
  spng_ctx* png = spng_ctx_new(0);
  spng_set_png_buffer(png, bytes.data(), bytes.size());
  spng_ihdr header{};
  EXPECT_EQ(spng_get_ihdr(png, &header), 0);
  decoded.width = header.width;
  decoded.height = header.height;
  decoded.colour_type = header.color_type;
  decoded.bit_depth = header.bit_depth;
  spng_plte palette{};
  // A PNG without a palette is no error here: the call returns nonzero and the palette stays
  // empty.
  if (spng_get_plte(png, &palette) == 0) {
    for (std::size_t i = 0; i < palette.n_entries; ++i) {
      const spng_plte_entry& entry = palette.entries[i];
      decoded.palette.insert(decoded.palette.end(),
                             {entry.red, entry.green, entry.blue});
    }
  }
  std::size_t size = 0;
  EXPECT_EQ(spng_decoded_image_size(png, SPNG_FMT_PNG, &size), 0);
  decoded.samples.resize(size);
  EXPECT_EQ(
      spng_decode_image(png, decoded.samples.data(), size, SPNG_FMT_PNG, 0), 0);
  spng_ctx_free(png);
  return decoded;
}

std::vector<std::uint8_t> PreviewPalette() {
  const std::string golden =
      ReadBytes(std::filesystem::path(CRCSMTH_TEST_DATA) / "picture" / "data" /
                "default_palette.golden");
  std::vector<std::uint8_t> palette;
  for (const char c : golden) {
    const auto v = static_cast<std::uint8_t>(c);
    // Repeating the top bits at the bottom spreads 0 to 63 over 0 to 255: 63 gives 252 | 3 = 255,
    // and 32 gives 128 | 2 = 130.
    palette.push_back(static_cast<std::uint8_t>((v << 2) | (v >> 4)));
  }
  return palette;
}

std::string Chunk(const std::string& type, const std::string& data) {
  std::string chunk;
  const auto length = static_cast<std::uint32_t>(data.size());
  // PNG numbers are big-endian, so a length of 13 becomes the bytes 0, 0, 0, 13.
  for (int shift = 24; shift >= 0; shift -= 8) {
    chunk += static_cast<char>((length >> shift) & 0xFF);
  }
  // The four zero bytes make room for the checksum, which FixChunkCrc overwrites. It counts on
  // `type` being four characters long.
  chunk += type + data + std::string(4, '\0');
  FixChunkCrc(chunk, 0);
  return chunk;
}

std::string WithChunkAfterHeader(const std::string& png,
                                 const std::string& chunk) {
  // The signature takes 8 bytes, the length, type and CRC of the header chunk 12, and its data 13,
  // so the new chunk starts at offset 33.
  const std::size_t after_header = 8 + 12 + 13;
  return png.substr(0, after_header) + chunk + png.substr(after_header);
}

std::size_t ChunkAt(const std::string& png, const std::string& type) {
  // The length field is the four bytes before the type: a type found at 37 gives 33.
  return png.find(type) - 4;
}

std::vector<std::uint8_t> Rgb(const std::vector<std::uint8_t>& indices,
                              const std::vector<std::uint8_t>& palette) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(indices.size() * 3);
  for (const std::uint8_t index : indices) {
    // Index 2 takes bytes 6 to 8. The palette must reach the highest index used, as nothing is
    // checked here.
    rgb.insert(rgb.end(), palette.begin() + 3 * index,
               palette.begin() + 3 * index + 3);
  }
  return rgb;
}

void FixChunkCrc(std::string& bytes, std::size_t offset) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // Read as unsigned char, since a plain char above 0x7F could be negative and spoil the sum.
  const std::size_t length = (std::size_t{data[offset]} << 24) |
                             (std::size_t{data[offset + 1]} << 16) |
                             (std::size_t{data[offset + 2]} << 8) |
                             data[offset + 3];
  // The CRC covers the type and the data but not the length field, hence the start at 4 and the 4
  // bytes more.
  const uLong crc = crc32(0, data + offset + 4, static_cast<uInt>(length + 4));
  for (int i = 0; i < 4; ++i) {
    // The checksum follows length, type and data: for the header chunk at offset 8 it fills bytes
    // 29 to 32.
    bytes[offset + 8 + length + static_cast<std::size_t>(i)] =
        static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
  }
}

}  // namespace crcsmth::testing
