#include "tracklist/track_edits.h"

#include "host/files.h"
#include "tracklist/list_edits.h"
#include "tracklist/track_list_file.h"

namespace crcsmth {

// The list is held from its load to its save, so that concurrent edits
// follow one another and none is lost.

void AddTrack(std::string_view track_name) {
  // A name the list refuses is refused before the list is even opened.
  ExpectListable(track_name);
  const FileHold hold(kTrackListName);
  // A list that holds all the game keeps is read no further: the add could
  // only fail.
  TrackList list = LoadTrackList(kMaxTrackCount);
  AddEntry(list, track_name);
  SaveTrackList(list);
}

void RemoveTrack(std::string_view track_name) {
  const FileHold hold(kTrackListName);
  // Nothing to take out: the file is left untouched, not rewritten.
  SaveTrackListWithout(track_name);
}

}  // namespace crcsmth
