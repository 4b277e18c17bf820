#include "tracklist/list_edits.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "dos/dos_name.h"
#include "failure/failure.h"

namespace crcsmth {
namespace {

// Bytes that the list's reading rules would not give back inside one line.
constexpr std::string_view kUnlistable("\n\r\0\x1A", 4);

}  // namespace

bool EntryEquals(std::string_view entry, std::string_view track_name) {
  return entry.size() == track_name.size() && UpperCased(entry) == track_name;
}

std::optional<std::string> EntryFault(std::string_view entry) {
  if (entry.find('.') != std::string_view::npos) {
    return "the game would look for " + std::string(entry) +
           ".trk: an entry is the track's name without .trk";
  }
  if (entry.find(' ') != std::string_view::npos ||
      !FollowsDosRule(std::string(entry) + ".trk")) {
    return "not a name the game can load: 1 to 8 letters or digits, with no "
           "blank, full stop or control character";
  }
  return std::nullopt;
}

void ExpectListable(std::string_view track_name) {
  if (track_name.empty()) Fail("an empty name cannot be added");
  if (track_name.find_first_of(kUnlistable) != std::string_view::npos) {
    Fail("the name holds a byte that ends a line or the file");
  }
}

void AddEntry(TrackList& list, std::string_view track_name) {
  ExpectListable(track_name);
  if (list.entries.size() >= kMaxTrackCount) Fail(kListFullReason);
  list.entries.emplace_back(track_name);
}

void RemoveEntry(TrackList& list, std::string_view track_name) {
  const auto match = std::find_if(
      list.entries.rbegin(), list.entries.rend(),
      [&](const std::string& entry) { return EntryEquals(entry, track_name); });
  if (match == list.entries.rend()) Fail(kNotListedReason);
  list.entries.erase(std::next(match).base());
}

}  // namespace crcsmth
