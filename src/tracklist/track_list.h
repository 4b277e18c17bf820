#ifndef CRCSMTH_TRACKLIST_TRACK_LIST_H_
#define CRCSMTH_TRACKLIST_TRACK_LIST_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tracklist/line_reader.h"

namespace crcsmth {

// The game's list of tracks, a text file in the current directory.
inline constexpr char kTrackListName[] = "tracks.lst";
// The game keeps at most this many names.
inline constexpr std::size_t kMaxTrackCount = 20;

// The reasons of the list's own failures, for a caller that says them in
// other words.
inline constexpr char kListFullReason[] = "the track list is full";
inline constexpr char kNotListedReason[] = "the name is not in the track list";
inline constexpr char kUnwritableEntryReason[] =
    "an entry of the list ends in a line feed, which written back would join "
    "the line after it; mend it in a text editor";

// The list's entries in order, each a non-empty line taken byte for byte:
// case, blanks and quotation marks as they stand in the file.
struct TrackList {
  std::vector<std::string> entries;
};

// Reads the lines up to the first empty one, which ends the list; nothing
// after it is read. Raises a Failure when the file ends (or reaches the
// 0x1A mark) before that empty line, whose reason (FailListWithoutEnd)
// names the file, `list_name`; and kListFullReason as soon as it meets an
// entry after the first `most`, so that a list too long for what it is
// read for costs no more than those.
TrackList ReadTrackList(LineReader& reader,
                        std::size_t most = static_cast<std::size_t>(-1),
                        std::string_view list_name = kTrackListName);

// ReadTrackList over bytes in memory.
TrackList ParseTrackList(std::string_view bytes,
                         std::string_view list_name = kTrackListName);

// Raises the Failure of the list file `list_name`, which `reader` read to
// its end without the empty line that ends a list, `first_line` its first
// line where it had one: said for what the file is and what to do, as a
// sentence about it ("tracks.lst must end with an empty line after the
// last track; add one in a text editor"; its lines end in LF alone; it is
// a PNG picture, not a track list).
[[noreturn]] void FailListWithoutEnd(const LineReader& reader,
                                     std::string_view first_line,
                                     std::string_view list_name);

// The bytes of the list file: each entry followed by CR LF, then CR LF
// CR LF, and nothing else.
std::string FormatTrackList(const TrackList& list);

// Whether `bytes` (FormatTrackList's, say) read back as exactly the entries
// of `list`. An entry kept from an odd file can break that: one that ends in
// LF is joined to the next, or swallows the empty line that ends the list.
bool ReadsBackAs(std::string_view bytes, const TrackList& list);

// FormatTrackList(list), where those bytes ReadsBackAs the list; raises a
// Failure where they would not, so that no edit writes a list that reads
// back as other entries than it meant.
std::string TrackListBytes(const TrackList& list);

// The bytes of an entry in the list file, `entry` and its line end, where
// they read back as that entry wherever it stands in the list (each entry
// begins where the line end before it left the reading); raises a Failure
// as TrackListBytes does where they would not.
std::string EntryBytes(std::string_view entry);

// What follows the last entry: two empty lines.
inline constexpr std::string_view kListEnd = "\r\n\r\n";

}  // namespace crcsmth

#endif  // CRCSMTH_TRACKLIST_TRACK_LIST_H_
