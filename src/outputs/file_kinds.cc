/*
 * Sorts file names by extension and works out which track name and output file each one leads to.
 * An import's output name runs through ImportedName, which strips extensions and folder, then
 * IsTrackName, which keeps a usable name, or else MadeTrackName, which builds one. IsTrackName and
 * MadeTrackName both rest on TrackNameFault, so one set of rules decides. Nothing here opens a
 * file or keeps state.
 */
#include "outputs/file_kinds.h"

#include <string>

#include "dos/dos_name.h"

namespace crcsmth {
namespace {

// The extension of `name`'s own part, with its full stop; "" where none.
std::string_view ExtensionOf(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  // A full stop before the last slash belongs to a folder: "a.b/c" has no extension.
  if (dot == name.npos || (slash != name.npos && dot < slash)) return {};
  return name.substr(dot);
}

}  // namespace

bool HasExtension(std::string_view name, std::string_view extension) {
  return EqualIgnoringCase(ExtensionOf(name), extension);
}

// An unknown extension gives nullopt, not Kind::kOther.
std::optional<Kind> KindOf(std::string_view name) {
  if (HasExtension(name, ".trk")) return Kind::kTrack;
  if (HasExtension(name, ".cel")) return Kind::kPicture;
  if (HasExtension(name, ".png")) return Kind::kPng;
  return std::nullopt;
}

std::string_view ImportedName(std::string_view png_name) {
  std::string_view name = png_name;
  // Cut unchecked, so the caller must pass a name of at least four characters that ends in ".png".
  name.remove_suffix(4);  // ".png"
  if (HasExtension(name, ".trk") || HasExtension(name, ".cel")) {
    name.remove_suffix(4);
  }
  const std::size_t slash = name.find_last_of("/\\");
  return name.substr(slash == name.npos ? 0 : slash + 1);
}

std::string DefaultOutput(const Input& input) {
  if (input.kind != Kind::kPng) return input.name + ".png";
  const std::string_view track = ImportedName(input.name);
  const std::size_t folder = input.name.find_last_of("/\\");
  // The folder keeps its slash: "maps/racetrack.png" gives "maps/" + "RACETRAC" + ".trk".
  return input.name.substr(0, folder == input.name.npos ? 0 : folder + 1) +
         (IsTrackName(track) ? std::string(track) : MadeTrackName(track)) +
         ".trk";
}

std::optional<std::string> TrackNameFault(std::string_view track_name) {
  const std::string like = "; at most 8 letters or digits, like RACETRAC";
  // Must come first, since front() and back() need a character to read.
  if (track_name.empty()) return "a track needs a name" + like;
  if (track_name.front() == ' ' || track_name.back() == ' ') {
    return "begins or ends with a blank, which the game's list cannot "
           "hold" +
           like;
  }
  if (!FollowsDosRule(std::string(track_name) + ".trk")) {
    return "not a name the game can use" + like;
  }
  const std::string upper = UpperCased(track_name);
  bool device = upper == "CON" || upper == "PRN" || upper == "AUX" ||
                upper == "NUL" || upper == "CLOCK$";
  // Exactly four characters, so COM1 is a device but COM and COM10 are not.
  if (upper.size() == 4 &&
      (upper.starts_with("COM") || upper.starts_with("LPT"))) {
    device = device || (upper[3] >= '0' && upper[3] <= '9');
  }
  if (device) {
    return "the name of a device on DOS, which the game cannot open as a "
           "track" +
           like;
  }
  return std::nullopt;
}

bool IsTrackName(std::string_view track_name) {
  return !TrackNameFault(track_name).has_value();
}

std::string MadeTrackName(std::string_view name) {
  std::string made;
  for (const char c : name) {
    // Counts characters kept, not read: "my-long-track" gives MYLONGTR.
    if (made.size() == 8) break;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) made += c;
    if (c >= 'a' && c <= 'z') made += static_cast<char>(c - 'a' + 'A');
  }
  // A name of a device, made of one's letters, is no name either.
  return made.empty() || !IsTrackName(made) ? "TRACK" : made;
}

}  // namespace crcsmth
