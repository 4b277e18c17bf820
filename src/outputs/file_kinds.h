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
  kOther,    // anything else, which neither takes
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

// The own name of the PNG `png_name` without its ".png", and without a
// ".trk" or ".cel" left behind that: the name its track would have.
std::string_view ImportedName(std::string_view png_name);

// The output an input gets when none is named: a preview adds ".png" to the
// whole name (SUMMER.trk gives SUMMER.trk.png); an import drops ".png", then
// a ".trk" or ".cel" left behind it, and adds ".trk" (SUMMER.trk.png gives
// SUMMER.trk), where what is left is a track name (IsTrackName); where it
// is not, the track name made of it (MadeTrackName: racetrack.png gives
// RACETRAC.trk), in the same folder. So a preview that is edited and
// imported again updates the track it came from, and never lands on the
// drawing it was made from. REQUIRES: input.kind is not kOther.
std::string DefaultOutput(const Input& input);

// What the game cannot use of `track_name`, a track image's own name
// without ".trk", as one short sentence with what would work, for the
// friendly tools to say before the game meets it; nullopt for a name the
// game can use. Besides the 8.3 rule: a name DOS takes for a device (CON,
// PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, CLOCK$), which the game could
// not open, and one that begins or ends with a blank, which its list
// (crcsmth -A trims blanks) could never name.
std::optional<std::string> TrackNameFault(std::string_view track_name);

// Whether the game can use `track_name` (TrackNameFault gives nothing).
bool IsTrackName(std::string_view track_name);

// The track name made of `name` (a file's own name, without extensions):
// its letters A to Z (a to z as A to Z) and digits 0 to 9, in order, at
// most eight; "TRACK" where it has none (or they make a device's name).
std::string MadeTrackName(std::string_view name);

}  // namespace crcsmth

#endif  // CRCSMTH_OUTPUTS_FILE_KINDS_H_
