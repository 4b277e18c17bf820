#ifndef CRCSMTH_PICTURE_TRACK_IMAGE_FILE_H_
#define CRCSMTH_PICTURE_TRACK_IMAGE_FILE_H_

#include <string_view>

#include "host/files.h"
#include "picture/canvas.h"

namespace crcsmth {

// LoadTrackImageBytes with the track image file `image`. Raises a Failure,
// "not a track image", as that does, and when a read fails.
void LoadTrackImage(const InputFile& image, Canvas& canvas);

// Writes the track image `track_name` + ".trk": the header, then canvas
// bytes 6400 to 63999 straight from the canvas's storage, in two writes; the
// file is exactly 57,607 bytes. The file is replaced whole: on a failure
// (a bad name, a read-only file, a full disk...) it raises a Failure and an
// older image of that name is left byte for byte as it was. Where the image
// would replace `picture`, the file the canvas was drawn from, it fails and
// changes nothing.
void SaveTrackImage(std::string_view track_name, const Canvas& canvas,
                    const InputFile* picture = nullptr);

}  // namespace crcsmth

#endif  // CRCSMTH_PICTURE_TRACK_IMAGE_FILE_H_
