#ifndef CRCSMTH_PICTURE_CONVERT_PICTURE_H_
#define CRCSMTH_PICTURE_CONVERT_PICTURE_H_

#include <string_view>

#include "host/files.h"
#include "picture/canvas.h"

namespace crcsmth {

// Draws the picture file `picture` on `canvas` with DrawPicture, reading
// only positions 801 to 65120. Raises a Failure for a file of 800 bytes or
// fewer, or when a read fails.
void DrawPictureFile(const InputFile& picture, Canvas& canvas);

// Converts the picture `track_name` + ".cel" into the track image
// `track_name` + ".trk" (see SaveTrackImage). The picture is found as the
// file layer looks names up and is only read. Raises a Failure when the name
// breaks the 8.3 rule, the picture is missing or not a regular file, it is
// too short, or the image cannot be saved, its reason beginning with the
// file's name as formed ("SUMMER.cel: no such file"); no file is created
// then, and an older image is left as it was.
void ConvertPicture(std::string_view track_name);

}  // namespace crcsmth

#endif  // CRCSMTH_PICTURE_CONVERT_PICTURE_H_
