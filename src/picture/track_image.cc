#include "picture/track_image.h"

#include <span>
#include <string>

namespace crcsmth {

void SaveTrackImage(std::string_view track_name, const Canvas& canvas,
                    const InputFile* picture) {
  ReplaceWholeFile(std::string(track_name) + ".trk",
                   {std::as_bytes(std::span(kTrackImageHeader)),
                    std::as_bytes(canvas.ReadCanvasBytes(kTrackImageOffset,
                                                         kTrackImageLength))},
                   picture);
}

}  // namespace crcsmth
