#include "trkpng/output_checks.h"

#include <algorithm>
#include <optional>

#include "dos/dos_name.h"
#include "failure/failure.h"
#include "trkpng/input_reading.h"

namespace crcsmth {
namespace {

constexpr char kTrackNameHint[] =
    "; give the track image a name of its own with -o NAME.trk";

std::optional<FileIdentity> IdentityOrNone(std::string_view name,
                                           NameRule rule) {
  try {
    return IdentityOf(name, rule);
  } catch (const Failure&) {
    return std::nullopt;
  }
}

bool Holds(const std::vector<FileIdentity>& files,
           const FileIdentity& identity) {
  return std::find(files.begin(), files.end(), identity) != files.end();
}

// Whether the file `output` now holds what `replaceable` lets `pieces`
// replace. What cannot be read cannot be known to be safe to replace.
bool HoldsReplaceable(
    const std::string& output, NameRule rule, Replaceable replaceable,
    std::initializer_list<std::span<const std::byte>> pieces) {
  std::vector<std::byte> with;
  for (const std::span<const std::byte> piece : pieces) {
    with.insert(with.end(), piece.begin(), piece.end());
  }
  try {
    const InputFile old = InputFile::Open(output, rule);
    return MayReplace(replaceable, ReadWholePng(old), with);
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

void OutputChecks::NoteInput(std::string_view name, NameRule rule) {
  if (const auto identity = IdentityOrNone(name, rule)) {
    inputs_.push_back(*identity);
  }
}

void OutputChecks::NoteWritten(std::string_view output, NameRule rule) {
  if (const auto identity = IdentityOrNone(output, rule)) {
    written_.push_back(*identity);
  }
}

void OutputChecks::ExpectWritable(
    const std::string& output, NameRule rule, Replaceable replaceable,
    bool force,
    std::initializer_list<std::span<const std::byte>> pieces) const {
  const std::optional<FileIdentity> existing = IdentityOf(output, rule);
  if (!existing) return;
  if (Holds(inputs_, *existing)) {
    Fail(
        "is a file this run reads, which it never replaces; name another "
        "with -o");
  }
  if (Holds(written_, *existing)) {
    Fail("was written by this run already; name another with -o");
  }
  if (force || replaceable == Replaceable::kAlways ||
      HoldsReplaceable(output, rule, replaceable, pieces)) {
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
