#include "outputs/replace_rule.h"

#include <algorithm>

#include "import/diff_picture.h"
#include "import/import.h"

namespace crcsmth {

bool MayReplace(Replaceable rule, std::span<const std::byte> old,
                std::span<const std::byte> with) {
  switch (rule) {
    case Replaceable::kAlways:
      return true;
    case Replaceable::kTrackPng:
      return HoldsOnlyATrack(old);
    case Replaceable::kDiffPng:
      return IsDiffPicture(old) || HoldsOnlyATrack(old);
    case Replaceable::kSameContent:
      return std::equal(old.begin(), old.end(), with.begin(), with.end());
  }
  return false;
}

}  // namespace crcsmth
