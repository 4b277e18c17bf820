#ifndef CRCSMTH_PICTURE_CONVERT_PICTURE_H_
#define CRCSMTH_PICTURE_CONVERT_PICTURE_H_

#include <string_view>

namespace crcsmth {

// Converts the picture `track_name` + ".cel" into the track image
// `track_name` + ".trk". Raises a Failure on any failure.
void ConvertPicture(std::string_view track_name);

}  // namespace crcsmth

#endif  // CRCSMTH_PICTURE_CONVERT_PICTURE_H_
