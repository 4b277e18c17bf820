/*
 * Checks whether a game folder is ready to play and prints a line for each thing found.
 * CheckGameFolder reads the track list, looks at its entries and their images, then looks for
 * images that no entry names. One Findings goes through all these steps: it prints at once and
 * remembers whether anything was wrong, which decides the result. A Failure becomes a line, so
 * that one bad file does not end the check.
 */
#include "trkpng/folder_check.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "dos/dos_name.h"
#include "failure/failure.h"
#include "host/console.h"
#include "host/files.h"
#include "outputs/file_kinds.h"
#include "picture/track_image.h"
#include "tracklist/list_edits.h"
#include "tracklist/track_list.h"
#include "tracklist/track_list_file.h"

namespace crcsmth {
namespace {

// What the check says, and whether anything of it is wrong.
class Findings {
 public:
  void Wrong(const std::string& line) {
    Say(line);
    wrong_ = true;
  }
  // Leaves wrong_ as it is, so a folder with notes alone still counts as ready.
  void Note(const std::string& line) { Say("note: " + line); }
  void Say(const std::string& line) const {
    WriteText(TextStream::kOutput, Escaped(line) + "\n");
  }
  bool wrong() const { return wrong_; }

 private:
  bool wrong_ = false;
};

std::string InFolder(const std::string& folder, const std::string& name) {
  // An empty folder name returns here, so back() below has a character to give. "game" becomes
  // "game/oval.trk", and "game/" gets no second separator.
  if (folder.empty() || folder == ".") return name;
  const char last = folder.back();
  return folder + (last == '/' || last == '\\' ? "" : "/") + name;
}

// Looks at the track image of `entry`, which the game can load by name.
void CheckTrackImage(const std::string& folder, const std::string& entry,
                     Findings& findings) {
  const std::string image = entry + ".trk";
  try {
    const InputFile file =
        InputFile::Open(InFolder(folder, image), NameRule::kDosFile);
    // At most one byte more than kTrackImageSize is read, so a huge file costs little memory;
    // ExpectTrackImageLength still gets the true length. The canvas is thrown away, as only a
    // Failure on the way matters.
    std::vector<std::byte> bytes(static_cast<std::size_t>(
        std::min<std::uint64_t>(file.Length(), kTrackImageSize + 1)));
    file.ReadAt(0, bytes);
    ExpectTrackImageLength(file.Length());
    Canvas canvas;
    LoadTrackImageBytes(bytes, canvas);
  } catch (const Failure& failure) {
    // Compared as text. A missing file gets a line that begins with the entry, as the list names
    // it; other failures begin with the image's file name.
    if (std::string_view(failure.what()) == kNoSuchFile) {
      findings.Wrong(entry + ": the list names it, and the folder holds no " +
                     image);
    } else {
      findings.Wrong(image + ": " + failure.what());
    }
  }
}

// Looks at each entry of `list`; gives the entries looked at.
void CheckEntries(const std::string& folder, const TrackList& list,
                  Findings& findings) {
  if (list.entries.size() > kMaxTrackCount) {
    findings.Wrong("tracks.lst names " + std::to_string(list.entries.size()) +
                   " tracks, and the game keeps " +
                   std::to_string(kMaxTrackCount) +
                   ": remove some with crcsmth -R");
  }
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    const std::string& entry = list.entries[i];
    if (const std::optional<std::string> fault = EntryFault(entry)) {
      findings.Wrong(entry + ": " + *fault);
      continue;
    }
    // Searches only the entries before this one: of "Oval" and "oval" the first has its image
    // checked, and the second is reported with no second look at the image.
    const auto first = std::find_if(list.entries.begin(),
                                    list.entries.begin() + std::ptrdiff_t(i),
                                    [&](const std::string& other) {
                                      return EqualIgnoringCase(other, entry);
                                    });
    if (first != list.entries.begin() + std::ptrdiff_t(i)) {
      findings.Wrong(entry +
                     ": in the list twice, so the game shows the "
                     "track twice; remove one with crcsmth -R");
      continue;
    }
    CheckTrackImage(folder, entry, findings);
  }
}

// Notes the folder's track images that no entry names.
void NoteUnlisted(const std::string& folder, const TrackList& list,
                  Findings& findings) {
  std::vector<std::string> names = FileNamesIn(folder);
  // Sorted so that the order of the notes does not depend on the order the folder gives.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (!HasExtension(name, ".trk")) continue;
    const std::string base = name.substr(0, name.size() - 4);
    if (std::none_of(list.entries.begin(), list.entries.end(),
                     [&](const std::string& entry) {
                       return EqualIgnoringCase(entry, base);
                     })) {
      findings.Note(name +
                    " is a track image that no entry of tracks.lst "
                    "names: add it with crcsmth -A " +
                    base);
    }
  }
}

}  // namespace

int CheckGameFolder(const std::string& folder) {
  Findings findings;
  std::optional<TrackList> list;
  try {
    list =
        LoadTrackListAt(InFolder(folder, kTrackListName), NameRule::kDosFile);
  } catch (const Failure& failure) {
    findings.Wrong(failure.what());
  }
  if (list) CheckEntries(folder, *list, findings);
  try {
    // After a failed load this is an empty list, so each .trk file in the folder is noted.
    NoteUnlisted(folder, list.value_or(TrackList{}), findings);
  } catch (const Failure& failure) {
    findings.Wrong(folder + ": " + failure.what());
  }
  if (!findings.wrong()) {
    // A list that did not load has been reported as wrong above, so here `list` is sure to hold
    // one.
    const std::size_t count = list->entries.size();
    findings.Say((folder == "." ? std::string("This folder") : folder) +
                 " is ready to play: tracks.lst names " +
                 std::to_string(count) + (count == 1 ? " track" : " tracks") +
                 ", each with its track image");
  }
  return findings.wrong() ? 1 : 0;
}

}  // namespace crcsmth
