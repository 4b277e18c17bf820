#include "tracklist/track_edits.h"

#include <optional>
#include <string>

#include "failure/failure.h"
#include "host/files.h"
#include "tracklist/list_edits.h"
#include "tracklist/track_list_file.h"

namespace crcsmth {
namespace {

const std::string kList = kTrackListName;

// Holds the list in `hold`, for the task of `option`; where there is none,
// the reason says where a list is to be found.
void HoldList(std::optional<FileHold>& hold, std::string_view option) {
  try {
    hold.emplace(kTrackListName);
  } catch (const Failure& failure) {
    if (std::string_view(failure.what()) != kNoSuchFile) {
      Fail(kList + ": " + failure.what());
    }
    Fail(kList + ": no such file in this folder (run crcsmth " +
         std::string(option) + " in the game's folder, where " + kList +
         " is)");
  }
}

}  // namespace

// The list is held from its load to its save, so that concurrent edits
// follow one another and none is lost.

void AddTrack(std::string_view track_name) {
  // A name the list refuses is refused before the list is even opened.
  if (track_name.empty()) Fail("a track's name is needed: crcsmth -A NAME");
  ExpectListable(track_name);
  std::optional<FileHold> hold;
  HoldList(hold, "-A");
  // A list that holds all the game keeps is read no further: the add could
  // only fail.
  TrackList list;
  try {
    list = LoadTrackList(kMaxTrackCount);
  } catch (const Failure& failure) {
    if (std::string_view(failure.what()) != kListFullReason) throw;
    Fail(kList + " holds more than the " + std::to_string(kMaxTrackCount) +
         " tracks the game keeps: remove some with -R first");
  }
  if (list.entries.size() >= kMaxTrackCount) {
    Fail(kList + " holds " + std::to_string(list.entries.size()) +
         " tracks, all the game keeps: remove one with -R first");
  }
  AddEntry(list, track_name);
  SaveTrackList(list);
}

void RemoveTrack(std::string_view track_name) {
  if (track_name.empty()) Fail("a track's name is needed: crcsmth -R NAME");
  std::optional<FileHold> hold;
  HoldList(hold, "-R");
  try {
    // Nothing to take out: the file is left untouched, not rewritten.
    SaveTrackListWithout(track_name);
  } catch (const Failure& failure) {
    if (std::string_view(failure.what()) != kNotListedReason) throw;
    Fail(std::string(track_name) + " is not in " + kList);
  }
}

}  // namespace crcsmth
