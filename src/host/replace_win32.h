#ifndef CRCSMTH_HOST_REPLACE_WIN32_H_
#define CRCSMTH_HOST_REPLACE_WIN32_H_

// The last step of a replacement on Windows: the new file takes the old
// one's place.

#include <string>

namespace crcsmth {

// Puts the synced file `replacement` in the place of the existing file
// `target` with ReplaceFileW, which keeps the old file's ACL, attributes,
// streams, creation time and short name; the old file goes to `backup`
// beside it on the way and is deleted once the new file is in its place.
// Where ReplaceFileW fails, the old file is moved back from `backup` if it
// went there and nothing has taken its name since; where something has,
// the old file stays as `backup` (never deleted: it may be the only copy)
// and `backup_left` is set. Returns ReplaceFileW's error (0 for success),
// ERROR_FILE_NOT_FOUND where `target` is not there at that moment.
unsigned long ReplaceExisting(const std::wstring& target,
                              const std::wstring& replacement,
                              const std::wstring& backup, bool& backup_left);

// For tests only: the next ReplaceExisting meets `error` from ReplaceFileW,
// with the files left as Microsoft documents for it: for
// ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, the old file under the backup's name;
// for ERROR_UNABLE_TO_MOVE_REPLACEMENT, where `moved` (which the
// documentation leaves to happen only without a backup name), the same;
// otherwise both files where they were.
// Where `times` is given, as many of the next ones meet it.
void FailNextReplacementFor(unsigned long error, bool moved, int times = 1);

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_REPLACE_WIN32_H_
