#ifndef CRCSMTH_OUTPUTS_REPLACE_RULE_H_
#define CRCSMTH_OUTPUTS_REPLACE_RULE_H_

#include <cstddef>
#include <span>

namespace crcsmth {

// What an existing file may hold for a save to replace it unasked, so that
// no drawing is ever lost to a preview written over it.
enum class Replaceable {
  kAlways,  // anything (a track image, which the caller asks about first)
  // A preview that the programs wrote and nobody has drawn on since (its
  // mark holds), or a PNG of the very pixels about to be written.
  kTrackPng,
  // The same for a picture of changes, or a preview.
  kDiffPng,
  kSameContent,  // the very bytes about to be written
};

// Whether `old`, a file's bytes now, may be replaced by `with` under `rule`.
bool MayReplace(Replaceable rule, std::span<const std::byte> old,
                std::span<const std::byte> with);

}  // namespace crcsmth

#endif  // CRCSMTH_OUTPUTS_REPLACE_RULE_H_
