#ifndef CRCSMTH_TRACKLIST_TRACK_LIST_FILE_H_
#define CRCSMTH_TRACKLIST_TRACK_LIST_FILE_H_

#include "tracklist/track_list.h"

namespace crcsmth {

// Reads the list from "tracks.lst", as ReadTrackList does; the file is
// closed again when it returns.
TrackList LoadTrackList();

// Replaces "tracks.lst" whole with TrackListBytes(list). Raises a Failure,
// and leaves the file as it was, where those bytes would not read back as
// the list, or when the file cannot be replaced.
void SaveTrackList(const TrackList& list);

}  // namespace crcsmth

#endif  // CRCSMTH_TRACKLIST_TRACK_LIST_FILE_H_
