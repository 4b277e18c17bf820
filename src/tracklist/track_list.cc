/*
 * Turns list bytes into entries and back, with LineReader as the judge both ways. Reading stops at
 * the first empty line; without one it ends in a Failure worded by the likely cause.
 * TrackListBytes and EntryBytes read their own output again before they return it, so an entry
 * that would come back as something else is refused.
 */
#include "tracklist/track_list.h"

#include <algorithm>
#include <span>
#include <utility>

#include "failure/failure.h"
#include "picture/picture_formats.h"

namespace crcsmth {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

void FailListWithoutEnd(const LineReader& reader, std::string_view first_line,
                        std::string_view list_name) {
  const std::string name(list_name);
  // Asked first, as a picture's bytes may hold LFs too and would then get the advice about line
  // ends.
  if (const std::optional<std::string_view> format =
          PictureFormatOf(first_line)) {
    Fail(name + " is a " + std::string(*format) + " picture, not a track list");
  }
  if (reader.lf_as_text() && !reader.ended_by_cr()) {
    Fail(name +
         " has LF line ends; the game needs CR LF: save it with Windows "
         "(CR LF) line ends");
  }
  Fail(name +
       " must end with an empty line after the last track; add one in a "
       "text editor");
}

TrackList ReadTrackList(LineReader& reader, std::size_t most,
                        std::string_view list_name) {
  TrackList list;
  for (;;) {
    std::optional<std::string> line = reader.ReadLine();
    if (!line) {
      FailListWithoutEnd(
          reader, list.entries.empty() ? "" : list.entries.front(), list_name);
    }
    if (line->empty()) return list;
    // Comes after the test for the empty line, so a list of exactly `most` entries still passes.
    if (list.entries.size() >= most) Fail(kListFullReason);
    list.entries.push_back(std::move(*line));
  }
}

TrackList ParseTrackList(std::string_view bytes, std::string_view list_name) {
  // Gives all the bytes once, then an empty view, which the reader takes for the end of the file.
  LineReader reader([bytes]() mutable { return std::exchange(bytes, {}); });
  return ReadTrackList(reader, static_cast<std::size_t>(-1), list_name);
}

std::string FormatTrackList(const TrackList& list) {
  std::string bytes;
  for (const std::string& entry : list.entries) {
    bytes += entry;
    bytes += kLineEnd;
  }
  bytes += kListEnd;
  return bytes;
}

bool ReadsBackAs(std::string_view bytes, const TrackList& list) {
  LineReader reader([bytes]() mutable { return std::exchange(bytes, {}); });
  for (const std::string& entry : list.entries) {
    // Where the entry A LF stands before B, the CR LF written after it is text, so the line read
    // is A LF CR LF B and differs.
    if (entry.empty() || reader.ReadLine() != entry) return false;
  }
  const std::optional<std::string> end = reader.ReadLine();
  return end && end->empty();
}

std::string EntryBytes(std::string_view entry) {
  std::string bytes(entry);
  bytes += kLineEnd;
  LineReader reader([view = std::string_view(bytes)]() mutable {
    return std::exchange(view, {});
  });
  if (entry.empty() || reader.ReadLine() != entry) {
    Fail(kUnwritableEntryReason);
  }
  return bytes;
}

std::string TrackListBytes(const TrackList& list) {
  std::string bytes = FormatTrackList(list);
  if (!ReadsBackAs(bytes, list)) {
    Fail(kUnwritableEntryReason);
  }
  return bytes;
}

}  // namespace crcsmth
