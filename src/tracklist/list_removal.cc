#include "tracklist/list_removal.h"

#include <optional>

#include "dos/dos_name.h"
#include "failure/failure.h"
#include "tracklist/list_edits.h"
#include "tracklist/track_list.h"

namespace crcsmth {
namespace {

// About what a piece holds before it is given.
constexpr std::size_t kPieceSize = 64 * 1024;

// The next entry, or nullopt at the empty line that ends the list; the
// first entry, where `first` is empty still, goes there too, for the
// reason of a list that has no end.
std::optional<std::string> NextEntry(LineReader& reader, std::string& first) {
  std::optional<std::string> line = reader.ReadLine();
  if (!line) FailListWithoutEnd(reader, first, kTrackListName);
  if (line->empty()) return std::nullopt;
  if (first.empty()) first = *line;
  return line;
}

}  // namespace

std::size_t FindLastEntry(LineReader& reader, std::string_view track_name) {
  std::optional<std::size_t> found;
  std::string first;
  for (std::size_t place = 0;; ++place) {
    const std::optional<std::string> entry = NextEntry(reader, first);
    if (!entry) break;
    if (EntryEquals(*entry, track_name)) found = place;
  }
  if (!found) Fail(kNotListedReason);
  return *found;
}

std::string_view ListWithoutEntry::Next() {
  piece_.clear();
  while (!ended_ && piece_.size() < kPieceSize) {
    const std::optional<std::string> entry = NextEntry(reader_, first_);
    if (!entry) {
      piece_ += kListEnd;
      ended_ = true;
    } else if (place_++ != skipped_) {
      piece_ += EntryBytes(*entry);
    }
  }
  return piece_;
}

}  // namespace crcsmth
