// Fuzzes the track list: the input is the file "tracks.lst", edited by the
// tasks themselves on a real file. A list that loads must come back from an
// add of a name and the removal of that name as the bytes its own save
// gives, and what an edit saves must load back as the entries it meant.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "failure/failure.h"
#include "tracklist/track_edits.h"
#include "tracklist/track_list.h"
#include "tracklist/track_list_file.h"

namespace {

constexpr char kName[] = "FUZZ TRACK";

void Check(bool holds) {
  if (!holds) std::abort();
}

void WriteList(std::string_view bytes) {
  std::ofstream out(crcsmth::kTrackListName,
                    std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Check(static_cast<bool>(out.flush()));
}

std::string ReadList() {
  std::ifstream in(crcsmth::kTrackListName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether `edit` ran; a failed one must leave the file as it was.
template <typename Edit>
bool Succeeds(Edit edit) {
  const std::string before = ReadList();
  try {
    edit();
    return true;
  } catch (const crcsmth::Failure&) {
    Check(ReadList() == before);
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The corpus directories named on the command line, made absolute before
  // the working directory changes.
  static std::vector<std::string> arguments;
  static std::vector<char*> pointers;
  for (int i = 0; i < *argc; ++i) {
    const std::string argument = (*argv)[i];
    arguments.push_back(i == 0 || argument.starts_with("-")
                            ? argument
                            : std::filesystem::absolute(argument).string());
  }
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  *argv = pointers.data();

  // A directory of its own, in memory where the host has one: every run
  // replaces the list and syncs it to disk.
  std::filesystem::path base = "/dev/shm";
  if (!std::filesystem::is_directory(base)) {
    base = std::filesystem::temp_directory_path();
  }
  static std::string directory = (base / "crcsmth-fuzz-XXXXXX").string();
  Check(mkdtemp(directory.data()) != nullptr);
  std::filesystem::current_path(directory);
  std::atexit([] {
    std::error_code error;
    std::filesystem::remove_all(directory, error);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  crcsmth::TrackList original;
  try {
    original = crcsmth::ParseTrackList(input);
  } catch (const crcsmth::Failure&) {
    return 0;
  }

  WriteList(input);
  if (!Succeeds([] { crcsmth::AddTrack(kName); })) {
    // Only a full list, or one whose entries would not read back, refuses it.
    Check(original.entries.size() >= crcsmth::kMaxTrackCount ||
          !crcsmth::ReadsBackAs(crcsmth::FormatTrackList(original), original));
    return 0;
  }
  crcsmth::TrackList added = original;
  added.entries.push_back(kName);
  Check(crcsmth::LoadTrackList().entries == added.entries);

  Check(Succeeds([] { crcsmth::RemoveTrack(kName); }));
  Check(ReadList() == crcsmth::FormatTrackList(original));
  Check(crcsmth::LoadTrackList().entries == original.entries);
  return 0;
}
