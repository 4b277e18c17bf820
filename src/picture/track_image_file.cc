/*
 * Moves track images between files and a canvas: the header is checked by the in-memory loader,
 * and ReplaceWholeFile does the writing.
 */
#include "picture/track_image_file.h"

#include <array>
#include <span>
#include <string>

#include "failure/failure.h"
#include "picture/track_image.h"

namespace crcsmth {

void LoadTrackImage(const InputFile& image, Canvas& canvas) {
  // The buffer below is exactly 57,607 bytes, so the loader's own length check passes for any
  // file; a longer one has to be refused here.
  ExpectTrackImageLength(image.Length());
  std::array<std::byte, kTrackImageSize> bytes;
  image.ReadAt(0, bytes);
  LoadTrackImageBytes(bytes, canvas);
}

void SaveTrackImage(std::string_view track_name, const Canvas& canvas,
                    const InputFile* picture) {
  ReplaceWholeFile(std::string(track_name) + ".trk",
                   {std::as_bytes(std::span(kTrackImageHeader)),
                    std::as_bytes(canvas.ReadCanvasBytes(kTrackImageOffset,
                                                         kTrackImageLength))},
                   picture);
}

}  // namespace crcsmth
