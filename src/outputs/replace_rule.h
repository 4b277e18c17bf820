#ifndef CRCSMTH_OUTPUTS_REPLACE_RULE_H_
#define CRCSMTH_OUTPUTS_REPLACE_RULE_H_

#include <cstddef>
#include <span>

namespace crcsmth {

// What an existing file may hold for a save to replace it unasked, so that
// no drawing is ever lost to a preview written over it.
enum class Replaceable {
  kAlways,       // a track image: it holds only what a track holds
  kTrackPng,     // a PNG holding only what a track image holds
  kDiffPng,      // a picture of changes, or a PNG holding only a track
  kSameContent,  // the very bytes about to be written
};

// Whether `old`, a file's bytes now, may be replaced by `with` under `rule`.
bool MayReplace(Replaceable rule, std::span<const std::byte> old,
                std::span<const std::byte> with);

}  // namespace crcsmth

#endif  // CRCSMTH_OUTPUTS_REPLACE_RULE_H_
