#include "trkpng/input_reading.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "picture/convert_picture.h"
#include "picture/draw_picture.h"
#include "picture/track_image_file.h"
#include "png/png_chunks.h"
#include "png/png_image.h"

namespace crcsmth {

namespace {

constexpr std::uint64_t kSignatureSize = 8;
constexpr std::uint64_t kChunkHeadSize = 8;  // length and type
constexpr std::uint64_t kChunkCheckSize = 4;

// Appends `count` bytes of `file` from `offset` on to `bytes`.
void Append(const InputFile& file, std::uint64_t offset, std::uint64_t count,
            std::vector<std::byte>& bytes) {
  const std::size_t at = bytes.size();
  bytes.resize(at + static_cast<std::size_t>(count));
  file.ReadAt(offset, std::span(bytes).subspan(at));
}

}  // namespace

std::vector<std::byte> ReadWhole(const InputFile& file) {
  const std::uint64_t length = file.Length();
  ExpectPngFileSize(length);
  std::vector<std::byte> bytes(static_cast<std::size_t>(length));
  file.ReadAt(0, bytes);
  return bytes;
}

std::vector<std::byte> ReadPngParts(const InputFile& file) {
  const std::uint64_t length = file.Length();
  ExpectPngFileSize(length);
  std::vector<std::byte> bytes;
  Append(file, 0, std::min(length, kSignatureSize), bytes);
  // What is no PNG at all is told by its first bytes alone.
  if (!std::equal(kPngSignature.begin(), kPngSignature.end(),
                  reinterpret_cast<const char*>(bytes.data()),
                  reinterpret_cast<const char*>(bytes.data() + bytes.size()))) {
    return bytes;
  }
  for (std::uint64_t at = kSignatureSize; at < length;) {
    const std::uint64_t left = length - at;
    if (left < kChunkHeadSize + kChunkCheckSize) {
      Append(file, at, left, bytes);  // which the decoder finds cut short
      break;
    }
    const std::size_t head = bytes.size();
    Append(file, at, kChunkHeadSize, bytes);
    const std::uint64_t data = BigEndianWord(std::span(bytes).subspan(head));
    const std::string type(
        reinterpret_cast<const char*>(bytes.data() + head + 4), 4);
    const std::uint64_t rest = data + kChunkCheckSize;
    // A chunk that does not fit is left as it is: the decoder finds it cut
    // short.
    if (rest > left - kChunkHeadSize) break;
    if (ChunkIsDecoded(type)) {
      Append(file, at + kChunkHeadSize, rest, bytes);
      if (type == "IEND") break;
    } else if (head == kSignatureSize) {
      // The first chunk must be the header: of one that is not, its type
      // is all that tells, so it stays, empty.
      std::fill_n(bytes.begin() + kSignatureSize, 4, std::byte{0});
      bytes.insert(bytes.end(), kChunkCheckSize, std::byte{0});
    } else {
      bytes.resize(head);
    }
    at += kChunkHeadSize + rest;
  }
  return bytes;
}

void DrawPreviewInput(const InputFile& file, Kind kind, Canvas& canvas) {
  canvas.EnterGraphicsMode();
  if (kind == Kind::kTrack) {
    LoadTrackImage(file, canvas);
  } else {
    DrawPictureFile(file, canvas);
    ClearRowsAboveTrack(canvas);
  }
}

std::vector<std::string> PictureNotesOf(const InputFile& file) {
  const std::uint64_t length = file.Length();
  std::string head(
      static_cast<std::size_t>(std::min<std::uint64_t>(length, 16)), '\0');
  file.ReadAt(0, std::as_writable_bytes(std::span(head)));
  return PictureFileNotes(head, length);
}

}  // namespace crcsmth
