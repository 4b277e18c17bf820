#ifndef CRCSMTH_TRACKLIST_TRACK_LIST_FILE_H_
#define CRCSMTH_TRACKLIST_TRACK_LIST_FILE_H_

#include <cstddef>
#include <string_view>

#include "host/files.h"
#include "tracklist/track_list.h"

namespace crcsmth {

// Reads the list from "tracks.lst", as ReadTrackList does (with `most`);
// the file is closed again when it returns. A failure of the file's own
// (missing, unreadable) names it first: "tracks.lst: no such file".
TrackList LoadTrackList(std::size_t most = static_cast<std::size_t>(-1));

// The list in the file `name`, looked up by `rule` (a game folder's own
// tracks.lst, say), read as LoadTrackList reads tracks.lst; its failures
// name it as `name`.
TrackList LoadTrackListAt(std::string_view name, NameRule rule);

// Replaces "tracks.lst" whole with TrackListBytes(list). Raises a Failure,
// and leaves the file as it was, where those bytes would not read back as
// the list, or when the file cannot be replaced.
void SaveTrackList(const TrackList& list);

// Replaces "tracks.lst" whole with the list it holds without the last
// entry equal to `track_name` (as RemoveEntry takes it out), the list read
// twice and never held whole, so that a list of any length costs a few
// KiB. Raises a Failure, and leaves the file untouched, where no entry
// equals the name, and as SaveTrackList does.
void SaveTrackListWithout(std::string_view track_name);

}  // namespace crcsmth

#endif  // CRCSMTH_TRACKLIST_TRACK_LIST_FILE_H_
