#include "tracklist/track_list_file.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "failure/failure.h"
#include "host/files.h"
#include "tracklist/line_reader.h"
#include "tracklist/list_removal.h"

namespace crcsmth {
namespace {

// How much of the file one read takes.
constexpr std::uint64_t kReadSize = 4096;

// A list up to this long is read once and held as its bytes; a longer one
// is read twice from its file, a stretch at a time.
constexpr std::uint64_t kHeldListSize = 4 << 20;

// Reads the list from its start, a stretch at a time, for a LineReader:
// from `held` where it holds the whole file, else from `file`.
class ListStretches {
 public:
  ListStretches(const InputFile& file, std::string_view held)
      : file_(file), length_(file.Length()), held_(held) {}

  std::string_view Next() {
    if (!held_.empty()) return std::exchange(held_, {});
    buffer_.resize(
        static_cast<std::size_t>(std::min(kReadSize, length_ - offset_)));
    NamingFailures(kTrackListName, [&] {
      file_.ReadAt(offset_, std::as_writable_bytes(std::span(buffer_)));
    });
    offset_ += buffer_.size();
    return buffer_;
  }

 private:
  const InputFile& file_;
  const std::uint64_t length_;
  std::string_view held_;
  std::uint64_t offset_ = 0;
  std::string buffer_;
};

// The whole of `file` where it is short enough to hold, else "".
std::string HeldList(const InputFile& file) {
  const std::uint64_t length = file.Length();
  if (length > kHeldListSize) return {};
  std::string bytes(static_cast<std::size_t>(length), '\0');
  NamingFailures(kTrackListName, [&] {
    file.ReadAt(0, std::as_writable_bytes(std::span(bytes)));
  });
  return bytes;
}

InputFile OpenList() {
  return NamingFailures(kTrackListName,
                        [] { return InputFile::Open(kTrackListName); });
}

}  // namespace

TrackList LoadTrackList(std::size_t most) {
  const InputFile file = OpenList();
  ListStretches stretches(file, {});
  LineReader reader([&] { return stretches.Next(); });
  return ReadTrackList(reader, most);
}

TrackList LoadTrackListAt(std::string_view name, NameRule rule) {
  const InputFile file =
      NamingFailures(name, [&] { return InputFile::Open(name, rule); });
  ListStretches stretches(file, {});
  LineReader reader([&] { return stretches.Next(); });
  return ReadTrackList(reader, static_cast<std::size_t>(-1), name);
}

void SaveTrackList(const TrackList& list) {
  const std::string bytes =
      NamingFailures(kTrackListName, [&] { return TrackListBytes(list); });
  NamingFailures(kTrackListName, [&] {
    ReplaceWholeFile(kTrackListName, {std::as_bytes(std::span(bytes))});
  });
}

void SaveTrackListWithout(std::string_view track_name) {
  const InputFile file = OpenList();
  // Held, a list is read once, before the new file is made: some file
  // systems (a FUSE FAT) give a file's bytes wrong once another is made
  // beside it while it is open.
  const std::string held = HeldList(file);
  std::size_t skipped;
  {
    ListStretches stretches(file, held);
    LineReader reader([&] { return stretches.Next(); });
    skipped = FindLastEntry(reader, track_name);
  }
  const auto replace = [&](const PieceWriter& write) {
    NamingFailures(kTrackListName,
                   [&] { ReplaceWholeFileWith(kTrackListName, write, {}); });
  };
  replace([&](const std::function<void(std::span<const std::byte>)>& put) {
    ListStretches stretches(file, held);
    LineReader reader([&] { return stretches.Next(); });
    ListWithoutEntry rest(reader, skipped);
    for (std::string_view piece; !(piece = rest.Next()).empty();) {
      put(std::as_bytes(std::span(piece)));
    }
  });
}

}  // namespace crcsmth
