/*
 * Decides whether a run may write an output, and raises a Failure or LeftAsItIs where it may not.
 * The run records its inputs and finished outputs through NoteInput and NoteWritten, and both
 * replace checks first compare the existing file with those records, by identity rather than by
 * name. Only then do force, the file's content or an answer at the terminal count. A file has to
 * be noted before the check that should protect it.
 */
#include "trkpng/output_checks.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <optional>

#include "dos/dos_name.h"
#include "failure/failure.h"
#include "host/console.h"
#include "outputs/file_kinds.h"
#include "trkpng/input_reading.h"
#include "trkpng/report.h"

namespace crcsmth {
namespace {

constexpr char kTrackNameHint[] =
    "; give the track image a name of its own with -o NAME.trk";

// Whether the file `existing` holds what `replaceable` lets `with` replace.
// What cannot be read cannot be known to be safe to replace.
bool HoldsReplaceable(const InputFile& existing, Replaceable replaceable,
                      std::span<const std::byte> with) {
  // A file too large for ReadWhole raises a Failure as well, so it counts as not replaceable.
  try {
    return MayReplace(replaceable, ReadWhole(existing), with);
  } catch (const Failure&) {
    return false;
  }
}

// Asks the person at the terminal whether the track image `name` may be
// replaced; true where the answer is yes.
bool AnsweredYes(const std::string& name, const InputFile& existing) {
  const std::time_t changed = static_cast<std::time_t>(existing.ModifiedTime());
  char when[32] = "";
  // Where the time cannot be converted, `when` stays empty and the question is asked all the same.
  if (const std::tm* local = std::localtime(&changed)) {
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", local);
  }
  const std::optional<std::string> answer = Ask(
      Escaped(name) + " is already there (" + WithThousands(existing.Length()) +
      " bytes, changed " + when + "). Replace it? [y/N] ");
  if (!answer) WriteText(TextStream::kError, "\n");
  // No answer at all, or any but the five listed, an empty one included, counts as no.
  return answer && (*answer == "y" || *answer == "Y" || *answer == "yes" ||
                    *answer == "Yes" || *answer == "YES");
}

}  // namespace

void ExpectTrackName(const std::string& output) {
  const std::size_t folder = output.find_last_of("/\\");
  // For "cups/OVAL.trk" the folder goes first and then the extension, so that TrackNameFault
  // judges "OVAL" alone.
  std::string_view own(output);
  own.remove_prefix(folder == output.npos ? 0 : folder + 1);
  if (HasExtension(own, ".trk")) own.remove_suffix(4);
  if (const std::optional<std::string> fault = TrackNameFault(own)) {
    Fail(*fault + "; name the track with -o NAME.trk");
  }
  try {
    IdentityOf(output, NameRule::kDosFile);
  } catch (const Failure& failure) {
    const std::size_t slash = output.find_last_of("/\\");
    if (FollowsDosRule(output.substr(slash == output.npos ? 0 : slash + 1))) {
      throw;
    }
    Fail(failure.what() + std::string(kTrackNameHint));
  }
}

void OutputChecks::NoteInput(const InputFile& file) {
  // Keeps the identity but not the file, so the caller has to hold the input open for as long as
  // it must be told from others.
  inputs_.push_back(file.Identity());
}

void OutputChecks::NoteWritten(const std::string& output, NameRule rule,
                               const std::string& from) {
  try {
    written_.push_back({InputFile::Open(output, rule), from});
  } catch (const Failure&) {
    // Gone already, or not readable: nothing of this run to keep it from.
  }
}

void OutputChecks::ExpectTrackReplaceable(
    const std::string& name, const InputFile& existing, bool force,
    std::span<const std::byte> with) const {
  // Comes before the comparison, so that an input of the run is refused even where its bytes equal
  // the new ones, and `force` does not help.
  ExpectNotOfTheRun(existing);
  const std::vector<std::byte> old = ReadWhole(existing);
  // Given both ends, std::equal also compares the lengths, so a shorter or longer file differs.
  if (std::equal(old.begin(), old.end(), with.begin(), with.end())) {
    throw LeftAsItIs{};
  }
  if (force) return;
  if (!CanAskQuestions()) {
    Fail(
        "is already there, with another track; replace it with --force, or "
        "name the new one with -o NAME.trk");
  }
  if (!AnsweredYes(name, existing)) Fail("left as it is, as answered");
}

void OutputChecks::ExpectNotOfTheRun(const InputFile& existing) const {
  const FileIdentity identity = existing.Identity();
  if (std::find(inputs_.begin(), inputs_.end(), identity) != inputs_.end()) {
    Fail(
        "is a file this run reads, which it never replaces; name another "
        "with -o");
  }
  for (const Written& written : written_) {
    if (written.file.Identity() == identity) {
      Fail("this run made it from " + written.from +
           " already, which gives it the same name; rename one of the two, "
           "or convert them one at a time with -o");
    }
  }
}

void OutputChecks::ExpectReplaceable(const InputFile& existing,
                                     Replaceable replaceable, bool force,
                                     std::span<const std::byte> with,
                                     std::string_view elsewhere) const {
  ExpectNotOfTheRun(existing);
  // Tested from left to right: with `force` or kAlways the old file is not read, so even an
  // unreadable one passes here.
  if (force || replaceable == Replaceable::kAlways ||
      HoldsReplaceable(existing, replaceable, with)) {
    return;
  }
  if (replaceable == Replaceable::kSameContent) {
    Fail(
        "already holds something else; name another file, or replace it "
        "with --force");
  }
  Fail(
      "holds a picture of its own, which this would replace; write to "
      "another file with " +
      std::string(elsewhere) + ", or replace it with --force");
}

}  // namespace crcsmth
