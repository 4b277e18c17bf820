#include "tracklist/track_list_file.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "host/files.h"
#include "tracklist/line_reader.h"

namespace crcsmth {
namespace {

// How much of the file one read takes.
constexpr std::uint64_t kReadSize = 4096;

}  // namespace

TrackList LoadTrackList() {
  const InputFile file = InputFile::Open(kTrackListName);
  const std::uint64_t length = file.Length();
  std::uint64_t offset = 0;
  std::string buffer;
  LineReader reader([&]() -> std::string_view {
    buffer.resize(
        static_cast<std::size_t>(std::min(kReadSize, length - offset)));
    file.ReadAt(offset, std::as_writable_bytes(std::span(buffer)));
    offset += buffer.size();
    return buffer;
  });
  return ReadTrackList(reader);
}

void SaveTrackList(const TrackList& list) {
  const std::string bytes = TrackListBytes(list);
  ReplaceWholeFile(kTrackListName, {std::as_bytes(std::span(bytes))});
}

}  // namespace crcsmth
