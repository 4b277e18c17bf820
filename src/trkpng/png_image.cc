/*
 * Converts between the 320 x 200 screen and PNG data, through libspng. EncodePreview enlarges a
 * canvas and writes it as an indexed PNG with the default palette; DecodePng takes a PNG of that
 * one size and gives either a palette with indices or RGBA colours, depending on its colour type.
 * Each call makes a context of its own, and a library error handed to Check becomes a Failure.
 */
#include "trkpng/png_image.h"

#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "failure/failure.h"
#include "picture/palette.h"

namespace crcsmth {
namespace {

struct ContextDeleter {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

void Check(int error, const char* what) {
  if (error != 0) Fail(std::string(what) + ": " + spng_strerror(error));
}

// Rows of `depth` bits a pixel, packed high bits first, as single indices.
std::vector<std::uint8_t> Unpack(const std::vector<std::uint8_t>& packed,
                                 std::uint8_t depth) {
  std::vector<std::uint8_t> indices(kCanvasBytes);
  // A row starts on a whole byte: 40, 80 or 160 bytes for 1, 2 or 4 bits a pixel.
  const std::size_t row_bytes = (std::size_t{kCanvasWidth} * depth + 7) / 8;
  const unsigned mask = (1u << depth) - 1;
  for (std::size_t y = 0; y < kCanvasHeight; ++y) {
    for (std::size_t x = 0; x < kCanvasWidth; ++x) {
      const std::size_t bit = x * depth;
      const unsigned byte = packed[y * row_bytes + bit / 8];
      // At depth 4, pixel 2 starts at bit 8 and takes the high half of byte 1 (shift 4); pixel 3
      // starts at bit 12 and takes the low half (shift 0).
      indices[y * kCanvasWidth + x] =
          static_cast<std::uint8_t>((byte >> (8 - depth - bit % 8)) & mask);
    }
  }
  return indices;
}

constexpr int kCompressionLevel = 3;

}  // namespace

std::vector<std::byte> EncodePreview(const Canvas& canvas, int scale) {
  const Context context(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!context) Fail("out of memory");
  spng_ctx* png = context.get();
  Check(spng_set_option(png, SPNG_ENCODE_TO_BUFFER, 1), "encode");
  // A quick level: the default one costs about twice the time for a file a
  // fifth smaller (about 5 KB against 4 KB for a track).
  Check(spng_set_option(png, SPNG_IMG_COMPRESSION_LEVEL, kCompressionLevel),
        "encode");
  const auto size = static_cast<std::size_t>(scale);
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(kCanvasWidth * scale);
  header.height = static_cast<std::uint32_t>(kCanvasHeight * scale);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_INDEXED;
  Check(spng_set_ihdr(png, &header), "encode");
  spng_plte palette{};
  palette.n_entries = 256;
  for (std::size_t i = 0; i < 256; ++i) {
    const Rgb& colour = DefaultPalette()[i];
    palette.entries[i] = {EightBits(colour.red), EightBits(colour.green),
                          EightBits(colour.blue), 255};
  }
  Check(spng_set_plte(png, &palette), "encode");

  const std::span<const std::uint8_t> pixels =
      canvas.ReadCanvasBytes(0, kCanvasBytes);
  const std::size_t width = kCanvasWidth * size;
  std::vector<std::uint8_t> image(width * kCanvasHeight * size);
  // Each canvas row is widened once and then copied down: at scale 2, pixel 3 of row 1 fills
  // columns 6 and 7 of image rows 2 and 3.
  for (std::size_t y = 0; y < kCanvasHeight; ++y) {
    std::uint8_t* row = image.data() + y * size * width;
    for (std::size_t x = 0; x < kCanvasWidth; ++x) {
      std::fill_n(row + x * size, size, pixels[y * kCanvasWidth + x]);
    }
    for (std::size_t copy = 1; copy < size; ++copy) {
      std::copy_n(row, width, row + copy * width);
    }
  }
  Check(spng_encode_image(png, image.data(), image.size(), SPNG_FMT_PNG,
                          SPNG_ENCODE_FINALIZE),
        "encode");
  std::size_t length = 0;
  int error = 0;
  // The buffer now belongs to the caller, not to the context, so it is copied out and then freed
  // here.
  void* buffer = spng_get_png_buffer(png, &length, &error);
  Check(error, "encode");
  const auto* bytes = static_cast<const std::byte*>(buffer);
  std::vector<std::byte> encoded(bytes, bytes + length);
  std::free(buffer);
  return encoded;
}

PngPicture DecodePng(std::span<const std::byte> file) {
  constexpr std::string_view kSignature("\x89PNG\r\n\x1A\n", 8);
  if (file.size() < kSignature.size() ||
      std::memcmp(file.data(), kSignature.data(), kSignature.size()) != 0) {
    Fail("not a PNG file");
  }
  const Context context(spng_ctx_new(0));
  if (!context) Fail("out of memory");
  spng_ctx* png = context.get();
  // Ancillary chunks are not used; these bound what they may cost.
  Check(spng_set_chunk_limits(png, 1u << 20, 1u << 20), "read");
  // The library reads from `file` in place, so those bytes must last as long as the context.
  Check(spng_set_png_buffer(png, file.data(), file.size()), "read");
  spng_ihdr header;
  Check(spng_get_ihdr(png, &header), "damaged PNG file");
  // Settled before any pixel is decoded, so that no buffer below is sized for a larger picture.
  if (header.width != kCanvasWidth || header.height != kCanvasHeight) {
    Fail("is " + std::to_string(header.width) + " x " +
         std::to_string(header.height) + ", not 320 x 200");
  }
  PngPicture picture;
  picture.indexed = header.color_type == SPNG_COLOR_TYPE_INDEXED;
  if (picture.indexed) {
    spng_plte palette;
    Check(spng_get_plte(png, &palette), "damaged PNG file");
    spng_trns transparency{};
    // No error where the file has no transparency chunk: alpha is then 255 throughout. A chunk
    // with 3 entries for 16 colours sets the first 3, and the rest stay opaque.
    const int has_alpha = spng_get_trns(png, &transparency);
    for (std::uint32_t i = 0; i < palette.n_entries; ++i) {
      const spng_plte_entry& entry = palette.entries[i];
      const std::uint8_t alpha =
          has_alpha == 0 && i < transparency.n_type3_entries
              ? transparency.type3_alpha[i]
              : 255;
      picture.palette.push_back({entry.red, entry.green, entry.blue, alpha});
    }
    std::size_t size = 0;
    Check(spng_decoded_image_size(png, SPNG_FMT_PNG, &size),
          "damaged PNG file");
    std::vector<std::uint8_t> packed(size);
    Check(spng_decode_image(png, packed.data(), size, SPNG_FMT_PNG, 0),
          "damaged PNG file");
    picture.indices = header.bit_depth == 8 ? std::move(packed)
                                            : Unpack(packed, header.bit_depth);
    // ImportPixels looks up the palette by these indices with no check of its own, so a stray one
    // must stop here.
    for (const std::uint8_t index : picture.indices) {
      if (index >= picture.palette.size()) Fail("index outside the palette");
    }
  } else {
    picture.colours.resize(kCanvasBytes);
    // Decoded straight into the vector, so Rgba has to be four bytes in the order red, green,
    // blue, alpha; SPNG_DECODE_TRNS applies a transparency chunk to the alpha.
    Check(spng_decode_image(png, picture.colours.data(),
                            picture.colours.size() * sizeof(Rgba),
                            SPNG_FMT_RGBA8, SPNG_DECODE_TRNS),
          "damaged PNG file");
  }
  return picture;
}

}  // namespace crcsmth
