#ifndef CRCSMTH_HOST_REPLACE_WIN32_H_
#define CRCSMTH_HOST_REPLACE_WIN32_H_

// The last step of a replacement on Windows: the new file takes the old
// one's place.

#include <string>

namespace crcsmth {

// Puts the synced file `replacement` in the place of the existing file
// `target` with ReplaceFileW, which keeps the old file's ACL, attributes,
// streams, creation time and short name; the old file goes to `backup`
// beside it on the way and is deleted once the replacement is done. Where
// ReplaceFileW fails, the old file is moved back from `backup` if it went
// there, and the function returns the error (0 for success). Returns
// ERROR_FILE_NOT_FOUND where `target` is not there at that moment.
unsigned long ReplaceExisting(const std::wstring& target,
                              const std::wstring& replacement,
                              const std::wstring& backup);

// For tests only: the next ReplaceExisting meets `error` from ReplaceFileW,
// with the files left as Microsoft documents for it: for
// ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, the old file under the backup's name;
// for ERROR_UNABLE_TO_MOVE_REPLACEMENT, where `moved` (which the
// documentation leaves to happen only without a backup name), the same;
// otherwise both files where they were.
void FailNextReplacementFor(unsigned long error, bool moved);

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_REPLACE_WIN32_H_
