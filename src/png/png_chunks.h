#ifndef CRCSMTH_PNG_PNG_CHUNKS_H_
#define CRCSMTH_PNG_PNG_CHUNKS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace crcsmth {

// The eight bytes every PNG file begins with.
inline constexpr std::string_view kPngSignature("\x89PNG\r\n\x1A\n", 8);

// The parts of a PNG file that a decoder needs, in order, as spans of the
// file itself (and of a constant ending): the signature, the header, the
// palette and its transparency, the image data and the end. Every other
// chunk is left out, whatever its size: text, metadata, previews of its
// own. An ancillary chunk with a wrong checksum is left out too; a critical
// one (IHDR, PLTE, IDAT, IEND and any other) makes the file damaged. A file
// that stops after whole chunks without its IEND gets one, as browsers
// take such a file. Raises a Failure, "not a PNG file" or "damaged PNG file:
// ...", for anything else.
std::vector<std::span<const std::byte>> ChunksToDecode(
    std::span<const std::byte> file);

// The four bytes at the start of `bytes`, most significant first, as PNG
// keeps its lengths and checksums.
std::uint32_t BigEndianWord(std::span<const std::byte> bytes);

// Whether ChunksToDecode keeps a chunk of `type` (its four letters) where
// it finds one: so a reader of a file may skip the others without reading
// them, and hand over the same chunks.
bool ChunkIsDecoded(std::string_view type);

}  // namespace crcsmth

#endif  // CRCSMTH_PNG_PNG_CHUNKS_H_
