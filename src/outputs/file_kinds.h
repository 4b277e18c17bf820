#ifndef CRCSMTH_OUTPUTS_FILE_KINDS_H_
#define CRCSMTH_OUTPUTS_FILE_KINDS_H_

#include <optional>
#include <string>
#include <string_view>

namespace crcsmth {

// What trkpng and the page do with a file, by its extension.
enum class Kind {
  kTrack,    // .trk: a preview of the track image
  kPicture,  // .cel: a preview of the track image crcsmth -C would make
  kPng,      // .png: an import into a track image
};

struct Input {
  std::string name;  // as given
  Kind kind;
};

// Whether the extension of `name`'s own part is `extension` (with its full
// stop), in any case.
bool HasExtension(std::string_view name, std::string_view extension);

// The input's kind by its extension, in any case.
std::optional<Kind> KindOf(std::string_view name);

// The output an input gets when none is named: a preview adds ".png" to the
// whole name (SUMMER.trk gives SUMMER.trk.png); an import drops ".png", then
// a ".trk" or ".cel" left behind it, and adds ".trk" (SUMMER.trk.png gives
// SUMMER.trk). So a preview that is edited and imported again updates the
// track it came from, and never lands on the drawing it was made from.
std::string DefaultOutput(const Input& input);

}  // namespace crcsmth

#endif  // CRCSMTH_OUTPUTS_FILE_KINDS_H_
