/*
 * Checks, changes and mends track lists in memory. Adding and removing test everything before they
 * touch the list, so a Failure leaves it unaltered. The warnings build on the fault check of a
 * single entry and add what only the list as a whole can show, such as repeats. Mending works on
 * raw bytes and tries the result with the list parser, so what it returns is known to read as a
 * list.
 */
#include "tracklist/list_edits.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "dos/dos_name.h"
#include "failure/failure.h"
#include "picture/picture_formats.h"

namespace crcsmth {
namespace {

// What a text editor puts before UTF-8 text: the byte order mark.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Bytes that the list's reading rules would not give back inside one line.
constexpr std::string_view kUnlistable("\n\r\0\x1A", 4);

}  // namespace

// Only the entry is upper-cased: the entry "abc" equals the track name "ABC", but no entry equals
// the track name "abc".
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

std::vector<std::string> EntryWarnings(const TrackList& list) {
  std::vector<std::string> warnings;
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    const std::string& entry = list.entries[i];
    // The first reason found wins, so a repeated entry that also has a fault reports the fault
    // alone.
    if (i == 0 && entry.starts_with(kByteOrderMark)) {
      warnings.push_back(
          "begins with bytes that a text editor put before the first track "
          "(a byte order mark), which the game reads as part of the name");
    } else if (const std::optional<std::string> fault = EntryFault(entry)) {
      warnings.push_back(*fault);
    } else if (std::any_of(list.entries.begin(),
                           list.entries.begin() + std::ptrdiff_t(i),
                           [&](const std::string& before) {
                             return EqualIgnoringCase(before, entry);
                           })) {
      warnings.push_back(
          "in the list twice, so the game shows the track twice");
    } else {
      // An empty string keeps each warning at the index of its entry.
      warnings.emplace_back();
    }
  }
  return warnings;
}

std::optional<MendedList> MendList(std::string_view bytes) {
  // A picture is no list gone wrong.
  if (PictureFormatOf(bytes)) return std::nullopt;
  std::vector<std::string> mends;
  std::string mended;
  if (bytes.starts_with(kByteOrderMark)) {
    bytes.remove_prefix(kByteOrderMark.size());
    mends.push_back(
        "the bytes a text editor put before the first track taken off");
  }
  bool lone_lf = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Looks back in the input, not in `mended`, so a CR LF already there stays as it is: A LF B CR
    // LF becomes A CR LF B CR LF.
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
      mended += '\r';
      lone_lf = true;
    }
    mended += bytes[i];
  }
  if (lone_lf) mends.push_back("LF line ends turned into CR LF");
  const auto reads = [](std::string_view list) {
    try {
      ParseTrackList(list);
      return true;
    } catch (const Failure&) {
      return false;
    }
  };
  if (!reads(mended)) {
    // Ended without its empty line: one more line end, or two where the
    // last line has none of its own.
    mended += mended.ends_with("\r\n") ? "\r\n" : "\r\n\r\n";
    mends.push_back("the empty line that ends the list added");
  }
  // The second reading catches what added line ends cannot mend, such as a 0x1A before the empty
  // line, which hides all that follows it.
  if (mends.empty() || !reads(mended)) return std::nullopt;
  std::string mend = mends[0];
  for (std::size_t i = 1; i < mends.size(); ++i) mend += "; " + mends[i];
  return MendedList{mended, mend};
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
  // The base of a reverse iterator lies one past its element, so the iterator is stepped on first:
  // for ABC in the list ABC, X, ABC the match is the last one, and the erase takes index 2.
  list.entries.erase(std::next(match).base());
}

}  // namespace crcsmth
