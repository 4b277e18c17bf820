#include "picture/picture_formats.h"

namespace crcsmth {

std::optional<std::string_view> PictureFormatOf(std::string_view head) {
  if (head.starts_with("\x89PNG")) return "PNG";
  if (head.starts_with("\xFF\xD8\xFF")) return "JPEG";
  if (head.starts_with("GIF87a") || head.starts_with("GIF89a")) return "GIF";
  // "BM", the file's length, then four bytes that are 0: a list's entry
  // may well begin with "BM".
  if (head.size() >= 10 && head.starts_with("BM") &&
      head.substr(6, 4) == std::string_view("\0\0\0\0", 4)) {
    return "BMP";
  }
  if (head.size() >= 12 && head.starts_with("RIFF") &&
      head.substr(8, 4) == "WEBP") {
    return "WebP";
  }
  return std::nullopt;
}

}  // namespace crcsmth
