#ifndef CRCSMTH_TRACKLIST_LIST_REMOVAL_H_
#define CRCSMTH_TRACKLIST_LIST_REMOVAL_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "tracklist/line_reader.h"

namespace crcsmth {

// A removal from a list of any length, read twice and never held whole:
// first to find the entry, then to give the list without it.

// The place, from 0, of the last entry that `reader` gives that equals
// `track_name` as RemoveEntry takes it. Raises a Failure where none does
// ("the name is not in the track list"), and as ReadTrackList does.
std::size_t FindLastEntry(LineReader& reader, std::string_view track_name);

// The bytes of the list that `reader` gives (read anew from its start)
// without its entry at `skipped`, as RemoveEntry and TrackListBytes would
// give them: a piece of some KiB at each call of Next, then an empty one.
class ListWithoutEntry {
 public:
  ListWithoutEntry(LineReader& reader, std::size_t skipped)
      : reader_(reader), skipped_(skipped) {}

  // The next piece. Raises a Failure where an entry would not read back as
  // itself (EntryBytes), and where the list ends before its empty line.
  std::string_view Next();

 private:
  LineReader& reader_;
  const std::size_t skipped_;
  std::size_t place_ = 0;  // of the next entry
  bool ended_ = false;
  std::string first_;  // the first entry, for the reason of a list with no end
  std::string piece_;
};

}  // namespace crcsmth

#endif  // CRCSMTH_TRACKLIST_LIST_REMOVAL_H_
