/*
 * Decodes and encodes PNG pictures with the spng library. Decoding narrows the file to the needed
 * chunks, streams them to spng, takes the scale from the header and passes each row to a
 * BlockVote, which leaves one index or RGBA colour for each canvas position. Encoding starts a
 * context, sets a palette where the picture is indexed, and lets EncodeRows enlarge every pixel to
 * a block. Errors from spng go through Check, which keeps a lack of memory apart from a bad
 * picture.
 */
#include "png/png_image.h"

#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "failure/failure.h"
#include "picture/palette.h"
#include "png/block_vote.h"
#include "png/picture_mark.h"
#include "png/png_chunks.h"

namespace crcsmth {
namespace {

// Frees the context when a Failure or std::bad_alloc leaves a function, too.
struct ContextDeleter {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// Lack of memory becomes std::bad_alloc, not a Failure, so that callers which catch Failure, such
// as SamePixels, do not mistake it for an unreadable picture.
void Check(int error, const char* what) {
  if (error == 0) return;
  // zlib cannot start without memory of its own either.
  if (error == SPNG_EMEM || error == SPNG_EZLIB_INIT) throw std::bad_alloc();
  Fail(std::string(what) + ": " + spng_strerror(error));
}

constexpr char kDamaged[] = "damaged PNG file";
constexpr int kCompressionLevel = 3;

// The chunks to decode, served to the decoder one after the other.
struct ChunkStream {
  std::vector<std::span<const std::byte>> parts;
  // The next byte to serve is `offset` bytes into parts[part].
  std::size_t part = 0;
  std::size_t offset = 0;

  static int Read(spng_ctx*, void* user, void* destination,
                  std::size_t length) {
    auto& stream = *static_cast<ChunkStream*>(user);
    auto* out = static_cast<std::byte*>(destination);
    // A request may run across several parts: with 5 bytes left in one and 8 asked for, the first
    // round copies 5 and the next 3.
    while (length > 0) {
      if (stream.part == stream.parts.size()) return SPNG_IO_EOF;
      const std::span<const std::byte> rest =
          stream.parts[stream.part].subspan(stream.offset);
      const std::size_t taken = std::min(length, rest.size());
      std::memcpy(out, rest.data(), taken);
      out += taken;
      length -= taken;
      stream.offset += taken;
      // Moves on as soon as a part is used up, so the end of the stream shows as `part` reaching
      // parts.size().
      if (stream.offset == stream.parts[stream.part].size()) {
        ++stream.part;
        stream.offset = 0;
      }
    }
    return 0;
  }
};

// Both sides have to be the same multiple: 640 x 400 gives 2, while 640 x 200 matches no scale and
// raises the Failure.
int ScaleOf(const spng_ihdr& header) {
  for (int scale = 1; scale <= kMaxScale; ++scale) {
    if (header.width == std::uint32_t{kCanvasWidth} * unsigned(scale) &&
        header.height == std::uint32_t{kCanvasHeight} * unsigned(scale)) {
      return scale;
    }
  }
  Fail("is " + std::to_string(header.width) + " x " +
       std::to_string(header.height) +
       "; a track is 320 x 200, or 2 to 8 times that: scale or crop the "
       "picture to that size first");
}

// Unpacks a row of indices of `depth` bits, 1, 2 or 4, into bytes.
void UnpackIndices(std::span<const std::uint8_t> row, std::uint8_t depth,
                   std::span<std::uint8_t> indices) {
  const unsigned mask = (1u << depth) - 1;
  for (std::size_t x = 0; x < indices.size(); ++x) {
    // PNG packs the leftmost pixel into the highest bits. At depth 2, pixel 5 starts at bit 10,
    // which is byte 1 with a shift of 8 - 2 - 2 = 4.
    const std::size_t bit = x * depth;
    const auto shift = static_cast<unsigned>(8 - depth - bit % 8);
    indices[x] =
        static_cast<std::uint8_t>((unsigned{row[bit / 8]} >> shift) & mask);
  }
}

// Widens a row of 8-bit RGB into RGBA.
void Widen(std::span<const std::uint8_t> row, std::span<std::uint8_t> wide) {
  // The room in `wide` sets the count: 1280 bytes are 320 pixels, for which `row` has to hold 960.
  for (std::size_t x = 0; x < wide.size() / 4; ++x) {
    wide[4 * x] = row[3 * x];
    wide[4 * x + 1] = row[3 * x + 1];
    wide[4 * x + 2] = row[3 * x + 2];
    wide[4 * x + 3] = 255;
  }
}

void ReadPalette(spng_ctx* png, PngPicture& picture) {
  spng_plte palette;
  Check(spng_get_plte(png, &palette), kDamaged);
  spng_trns transparency{};
  // The chunk is optional, so an error here is taken to mean no transparency and does not go
  // through Check.
  const bool has_alpha = spng_get_trns(png, &transparency) == 0;
  for (std::uint32_t i = 0; i < palette.n_entries; ++i) {
    const spng_plte_entry& entry = palette.entries[i];
    // Entries past the end of a short tRNS chunk are opaque.
    const std::uint8_t alpha = has_alpha && i < transparency.n_type3_entries
                                   ? transparency.type3_alpha[i]
                                   : 255;
    picture.palette.push_back({entry.red, entry.green, entry.blue, alpha});
  }
}

// Starts an encoder of a `width` x `height` PNG of `colour_type`.
Context StartEncoder(int colour_type, std::size_t width, std::size_t height) {
  Context context(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!context) throw std::bad_alloc();
  spng_ctx* png = context.get();
  // Makes spng gather the file in memory, where EncodeRows fetches it at the end.
  Check(spng_set_option(png, SPNG_ENCODE_TO_BUFFER, 1), "encode");
  // A quick level: the default one costs about twice the time for a file a
  // fifth smaller (about 5 KB against 4 KB for a track).
  Check(spng_set_option(png, SPNG_IMG_COMPRESSION_LEVEL, kCompressionLevel),
        "encode");
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(width);
  header.height = static_cast<std::uint32_t>(height);
  header.bit_depth = 8;
  header.color_type = static_cast<std::uint8_t>(colour_type);
  Check(spng_set_ihdr(png, &header), "encode");
  return context;
}

// Encodes the rows of `pixels`, `width` pixels to a row and `channels`
// bytes to a pixel, every pixel a `scale` x `scale` block.
std::vector<std::byte> EncodeRows(spng_ctx* png,
                                  std::span<const std::uint8_t> pixels,
                                  std::size_t width, std::size_t channels,
                                  std::size_t scale) {
  // Passes no pixels yet: the progressive flag lets the rows follow one by one, and the finalize
  // flag has spng write the end chunk after the last.
  Check(spng_encode_image(png, nullptr, 0, SPNG_FMT_PNG,
                          SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE),
        "encode");
  std::vector<std::uint8_t> row(width * scale * channels);
  // 64,000 indices at 320 to a row give 200 rows, before scaling.
  const std::size_t height = pixels.size() / (width * channels);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* source = pixels.data() + y * width * channels;
    // The row is enlarged once and then encoded `scale` times: at scale 2, pixels A B become A A B
    // B on two rows.
    for (std::size_t x = 0; x < width; ++x) {
      for (std::size_t copy = 0; copy < scale; ++copy) {
        std::memcpy(&row[(x * scale + copy) * channels], source + x * channels,
                    channels);
      }
    }
    for (std::size_t copy = 0; copy < scale; ++copy) {
      const int error = spng_encode_row(png, row.data(), row.size());
      // spng answers the last row with SPNG_EOI, which is success here.
      if (error != SPNG_EOI) Check(error, "encode");
    }
  }
  std::size_t length = 0;
  int error = 0;
  void* buffer = spng_get_png_buffer(png, &length, &error);
  Check(error, "encode");
  const auto* bytes = static_cast<const std::byte*>(buffer);
  std::vector<std::byte> encoded(bytes, bytes + length);
  // spng hands the buffer over to the caller, so it is freed here once copied; it comes from
  // malloc, hence not delete.
  std::free(buffer);
  return encoded;
}

}  // namespace

// Every entry is opaque, which is also how a PNG without a tRNS chunk decodes.
std::array<Rgba, 256> PreviewPalette() {
  std::array<Rgba, 256> palette;
  for (std::size_t i = 0; i < 256; ++i) {
    const Rgb& colour = DefaultPalette()[i];
    palette[i] = {EightBits(colour.red), EightBits(colour.green),
                  EightBits(colour.blue), 255};
  }
  return palette;
}

std::vector<std::byte> EncodeIndexedPng(std::span<const std::uint8_t> indices,
                                        std::size_t width, int scale,
                                        const std::array<Rgba, 256>& palette) {
  const auto size = static_cast<std::size_t>(scale);
  // The division comes first and gives the rows: 64,000 / 320 * 2 = 400 at scale 2.
  const Context context = StartEncoder(SPNG_COLOR_TYPE_INDEXED, width * size,
                                       indices.size() / width * size);
  spng_plte entries{};
  entries.n_entries = 256;
  for (std::size_t i = 0; i < 256; ++i) {
    entries.entries[i] = {palette[i].red, palette[i].green, palette[i].blue,
                          255};
  }
  // Has to precede EncodeRows, as a PNG's palette comes before its image data.
  Check(spng_set_plte(context.get(), &entries), "encode");
  return EncodeRows(context.get(), indices, width, 1, size);
}

// Shows the whole canvas, rows 0 to 19 included, which a track image leaves out.
std::vector<std::byte> EncodePreview(const Canvas& canvas, int scale) {
  return EncodeMarkedPng(canvas.ReadCanvasBytes(0, kCanvasBytes), scale,
                         PreviewPalette(), PictureKind::kPreview);
}

// The header's height is fixed by the canvas while EncodeRows counts the rows in `colours`, so it
// has to hold 320 x 200 x 3 = 192,000 bytes.
std::vector<std::byte> EncodeRgbPng(std::span<const std::uint8_t> colours,
                                    int scale) {
  const auto size = static_cast<std::size_t>(scale);
  const Context context = StartEncoder(
      SPNG_COLOR_TYPE_TRUECOLOR, kCanvasWidth * size, kCanvasHeight * size);
  return EncodeRows(context.get(), colours, kCanvasWidth, 3, size);
}

// With four bytes to a pixel, `colours` has to hold 256,000 bytes, for the same reason as in
// EncodeRgbPng.
std::vector<std::byte> EncodeRgbaPng(std::span<const std::uint8_t> colours) {
  const Context context = StartEncoder(SPNG_COLOR_TYPE_TRUECOLOR_ALPHA,
                                       kCanvasWidth, kCanvasHeight);
  return EncodeRows(context.get(), colours, kCanvasWidth, 4, 1);
}

// Tests the pixels from `first` up to but not including `last`; an empty range gives true.
bool EveryPixelIs(const PngPicture& picture, std::size_t first,
                  std::size_t last, const std::function<bool(Rgba)>& test) {
  if (!picture.indexed) {
    return std::all_of(picture.colours.begin() + std::ptrdiff_t(first),
                       picture.colours.begin() + std::ptrdiff_t(last), test);
  }
  // The test runs once for each palette entry, and the pixels then just look up the answer. It is
  // therefore also called for colours that no pixel in the range uses.
  std::array<bool, 256> holds{};
  for (std::size_t i = 0; i < picture.palette.size(); ++i) {
    holds[i] = test(picture.palette[i]);
  }
  return std::all_of(picture.indices.begin() + std::ptrdiff_t(first),
                     picture.indices.begin() + std::ptrdiff_t(last),
                     [&](std::uint8_t index) { return holds[index]; });
}

// Takes a length rather than the bytes, so a caller can refuse a file before reading it. Exactly
// 64 MiB still passes.
void ExpectPngFileSize(std::uint64_t length) {
  if (length > kMaxPngFileSize) {
    Fail("larger than 64 MiB, far more than a 320 x 200 picture takes");
  }
}

PngPicture DecodePng(std::span<const std::byte> file) {
  // Declared before the context, and so destroyed after it, because the decoder keeps a pointer to
  // it.
  ChunkStream stream{ChunksToDecode(file)};
  const Context context(spng_ctx_new(0));
  if (!context) throw std::bad_alloc();
  spng_ctx* png = context.get();
  // Every chunk passed on has had its checksum checked already.
  Check(spng_set_crc_action(png, SPNG_CRC_USE, SPNG_CRC_USE), kDamaged);
  Check(spng_set_png_stream(png, &ChunkStream::Read, &stream), kDamaged);
  spng_ihdr header;
  Check(spng_get_ihdr(png, &header), kDamaged);
  PngPicture picture;
  // Comes before any pixel is decoded: a wrong size is refused early, and the rows below can be
  // counted on to fill whole blocks.
  picture.scale = ScaleOf(header);
  picture.indexed = header.color_type == SPNG_COLOR_TYPE_INDEXED;
  if (picture.indexed) {
    ReadPalette(png, picture);
    picture.indices.resize(kCanvasBytes);
  } else {
    picture.colours.resize(kCanvasBytes);
  }
  // For grey or RGB pictures this chunk names one colour that is transparent, so its presence
  // rules out `opaque`. An indexed picture is not marked opaque either, even if its whole palette
  // is.
  spng_trns key{};
  const bool keyed = spng_get_trns(png, &key) == 0;
  picture.opaque = (header.color_type == SPNG_COLOR_TYPE_TRUECOLOR ||
                    header.color_type == SPNG_COLOR_TYPE_GRAYSCALE) &&
                   !keyed;
  // Indices as stored, packed; anything else as 8-bit RGBA. 8-bit RGB with
  // no colour key, the usual photo, comes as stored and is widened here:
  // spng's own widening costs several times as much.
  const bool widen = header.color_type == SPNG_COLOR_TYPE_TRUECOLOR &&
                     header.bit_depth == 8 &&
                     header.interlace_method == SPNG_INTERLACE_NONE && !keyed;
  const int format = picture.indexed || widen ? SPNG_FMT_PNG : SPNG_FMT_RGBA8;
  // Has spng turn a colour key into alpha. Indices need no such step, as ReadPalette has already
  // put the transparency into the palette.
  const int flags = picture.indexed ? 0 : SPNG_DECODE_TRNS;
  std::size_t size = 0;
  Check(spng_decoded_image_size(png, format, &size), kDamaged);
  // The size of a row as spng delivers it: 320 indices of 4 bits take 160 bytes, though they fill
  // 320 in the vote.
  const std::size_t row_bytes = size / header.height;
  // Created only now because its constructor reads the scale and the kind, and at scale 1 its rows
  // lie in the vectors sized above.
  BlockVote vote(picture);
  // A row in the vote's own form is decoded straight into its place; others
  // are made into that form there.
  const bool packed = picture.indexed && header.bit_depth < 8;
  const auto take = [&](std::span<const std::uint8_t> row) {
    const std::span<std::uint8_t> place = vote.Row();
    if (widen) {
      Widen(row, place);
    } else if (packed) {
      // A row decoded straight into its place is already there, and memcpy must not be given
      // overlapping ranges.
      UnpackIndices(row, header.bit_depth, place);
    } else if (row.data() != place.data()) {
      std::memcpy(place.data(), row.data(), place.size());
    }
    vote.Done();
  };
  if (header.interlace_method == SPNG_INTERLACE_NONE) {
    // Row by row, so that a large preview never takes much memory.
    Check(spng_decode_image(png, nullptr, 0, format,
                            flags | SPNG_DECODE_PROGRESSIVE),
          kDamaged);
    // Stays empty where rows are decoded in place.
    std::vector<std::uint8_t> row(widen || packed ? row_bytes : 0);
    for (std::uint32_t y = 0; y < header.height; ++y) {
      const std::span<std::uint8_t> into =
          widen || packed ? std::span(row) : vote.Row();
      const int error = spng_decode_row(png, into.data(), into.size());
      // SPNG_EOI comes with the last row, whose pixels are valid, so that row still has to go
      // through take().
      if (error != SPNG_EOI) Check(error, kDamaged);
      take(into);
    }
  } else {
    // The passes of an interlaced picture each cover the whole of it.
    std::vector<std::uint8_t> image(size);
    Check(spng_decode_image(png, image.data(), image.size(), format, flags),
          kDamaged);
    // Rows are complete only after the last pass, and the vote needs them whole and from top to
    // bottom.
    for (std::size_t y = 0; y < header.height; ++y) {
      take(std::span(image).subspan(y * row_bytes, row_bytes));
    }
  }
  return picture;
}

}  // namespace crcsmth
