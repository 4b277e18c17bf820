#include "tracklist/track_list.h"

#include <algorithm>
#include <span>
#include <utility>

#include "failure/failure.h"

namespace crcsmth {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

TrackList ReadTrackList(LineReader& reader, std::size_t most) {
  TrackList list;
  for (;;) {
    std::optional<std::string> line = reader.ReadLine();
    if (!line) Fail("the track list ends before its empty line");
    if (line->empty()) return list;
    if (list.entries.size() >= most) Fail("the track list is full");
    list.entries.push_back(std::move(*line));
  }
}

TrackList ParseTrackList(std::string_view bytes) {
  LineReader reader([bytes]() mutable { return std::exchange(bytes, {}); });
  return ReadTrackList(reader);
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
    Fail("the track list would not read back as its entries");
  }
  return bytes;
}

std::string TrackListBytes(const TrackList& list) {
  std::string bytes = FormatTrackList(list);
  if (!ReadsBackAs(bytes, list)) {
    Fail("the track list would not read back as its entries");
  }
  return bytes;
}

}  // namespace crcsmth
