/*
 * Decides whether a save may overwrite a file, from the old and new bytes alone; the preview and
 * diff rules accept either an unchanged mark or equal pixels.
 */
#include "outputs/replace_rule.h"

#include <algorithm>

#include "png/picture_mark.h"

namespace crcsmth {

bool MayReplace(Replaceable rule, std::span<const std::byte> old,
                std::span<const std::byte> with) {
  switch (rule) {
    case Replaceable::kAlways:
      return true;
    case Replaceable::kTrackPng:
      return UnchangedKindOf(old) == PictureKind::kPreview ||
             SamePixels(old, with);
    case Replaceable::kDiffPng:
      return UnchangedKindOf(old).has_value() || SamePixels(old, with);
    case Replaceable::kSameContent:
      // With both ends given, std::equal also returns false for different lengths.
      return std::equal(old.begin(), old.end(), with.begin(), with.end());
  }
  return false;
}

}  // namespace crcsmth
