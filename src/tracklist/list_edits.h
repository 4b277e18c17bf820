#ifndef CRCSMTH_TRACKLIST_LIST_EDITS_H_
#define CRCSMTH_TRACKLIST_LIST_EDITS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tracklist/track_list.h"

namespace crcsmth {

// Raises a Failure for a name that no list can hold: an empty one (an empty
// entry would end the list), or one holding a byte that ends a line or the
// file (CR, LF, NUL, 0x1A).
void ExpectListable(std::string_view track_name);

// Appends `track_name` to `list`. Raises a Failure, and leaves the list as
// it was, for a name ExpectListable refuses and for a list that already
// holds kMaxTrackCount entries.
void AddEntry(TrackList& list, std::string_view track_name);

// What keeps the game from loading the list's `entry`, which it looks for
// as the file ENTRY.trk, said in one sentence with what would work; nullopt
// for an entry it can load: 1 to 8 characters that, with ".trk", follow the
// 8.3 rule, and no blank or control character among them.
std::optional<std::string> EntryFault(std::string_view entry);

// For each entry of `list`, in order, what the game would trip on (as
// EntryFault says; that it stands twice, where an entry before equals it;
// that the first begins with the bytes a text editor puts before UTF-8
// text, which the game reads as part of the name); "" for an entry it
// loads as it is.
std::vector<std::string> EntryWarnings(const TrackList& list);

// A list file that the game can read, made of `bytes` where they cannot be
// read as one for a fault that a text editor leaves behind, with the mend
// in words: LF line ends turned into CR LF, the empty line that ends the
// list added, the bytes before the first entry that an editor put there
// taken off. nullopt where there is nothing to mend (a picture, say).
struct MendedList {
  std::string bytes;
  std::string mend;
};
std::optional<MendedList> MendList(std::string_view bytes);

// Whether the list's `entry` equals `track_name` once a to z in it are
// taken as A to Z (as UpperCased takes them, see dos/dos_name.h).
bool EntryEquals(std::string_view entry, std::string_view track_name);

// Takes the last entry out of `list` that equals `track_name` once a to z in
// the entry are taken as A to Z (as UpperCased takes them, see
// dos/dos_name.h); the others keep their order. Raises a
// Failure, and leaves the list as it was, where no entry equals it.
void RemoveEntry(TrackList& list, std::string_view track_name);

}  // namespace crcsmth

#endif  // CRCSMTH_TRACKLIST_LIST_EDITS_H_
