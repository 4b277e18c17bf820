#include "trkpng/output_checks.h"

#include <algorithm>

#include "dos/dos_name.h"
#include "failure/failure.h"
#include "trkpng/input_reading.h"

namespace crcsmth {
namespace {

constexpr char kTrackNameHint[] =
    "; give the track image a name of its own with -o NAME.trk";

// Whether the file `existing` holds what `replaceable` lets `with` replace.
// What cannot be read cannot be known to be safe to replace.
bool HoldsReplaceable(const InputFile& existing, Replaceable replaceable,
                      std::span<const std::byte> with) {
  try {
    return MayReplace(replaceable, ReadWhole(existing), with);
  } catch (const Failure&) {
    return false;
  }
}

}  // namespace

void ExpectTrackName(const std::string& output) {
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
  inputs_.push_back(file.Identity());
}

void OutputChecks::NoteWritten(const std::string& output, NameRule rule) {
  try {
    written_.push_back(InputFile::Open(output, rule));
  } catch (const Failure&) {
    // Gone already, or not readable: nothing of this run to keep it from.
  }
}

void OutputChecks::ExpectReplaceable(const InputFile& existing,
                                     Replaceable replaceable, bool force,
                                     std::span<const std::byte> with) const {
  const FileIdentity identity = existing.Identity();
  if (std::find(inputs_.begin(), inputs_.end(), identity) != inputs_.end()) {
    Fail(
        "is a file this run reads, which it never replaces; name another "
        "with -o");
  }
  if (std::any_of(written_.begin(), written_.end(), [&](const InputFile& file) {
        return file.Identity() == identity;
      })) {
    Fail("was written by this run already; name another with -o");
  }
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
      "another file with -o FILE.png, or replace it with --force");
}

}  // namespace crcsmth
