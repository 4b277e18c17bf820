#ifndef CRCSMTH_PICTURE_PICTURE_FORMATS_H_
#define CRCSMTH_PICTURE_PICTURE_FORMATS_H_

#include <optional>
#include <string_view>

namespace crcsmth {

// What kind of picture a file that begins with `head` is, by the bytes
// each format begins with: "PNG", "JPEG", "GIF", "BMP" or "WebP"; nullopt
// for anything else. So that a message can say what a file is rather than
// only what it is not.
std::optional<std::string_view> PictureFormatOf(std::string_view head);

}  // namespace crcsmth

#endif  // CRCSMTH_PICTURE_PICTURE_FORMATS_H_
