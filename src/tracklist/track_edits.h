#ifndef CRCSMTH_TRACKLIST_TRACK_EDITS_H_
#define CRCSMTH_TRACKLIST_TRACK_EDITS_H_

#include <string_view>

namespace crcsmth {

// Appends `track_name` to "tracks.lst". Raises a Failure on any failure.
void AddTrack(std::string_view track_name);

// Removes the last entry equal to `track_name` from "tracks.lst". Raises a
// Failure on any failure.
void RemoveTrack(std::string_view track_name);

}  // namespace crcsmth

#endif  // CRCSMTH_TRACKLIST_TRACK_EDITS_H_
