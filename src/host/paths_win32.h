#ifndef CRCSMTH_HOST_PATHS_WIN32_H_
#define CRCSMTH_HOST_PATHS_WIN32_H_

// Paths as Windows's wide calls take them.

#include <string>
#include <string_view>

namespace crcsmth {

// The host path `path` (UTF-8) as a wide call takes it, in LongForm. Raises
// a Failure for a path that is not UTF-8, and for one with a colon anywhere
// but after a drive letter: Windows would take what follows for a stream of
// another file.
std::wstring CallPath(std::string_view path);

// `path` as it is where its full form fits in MAX_PATH; otherwise that full
// form (absolute, with "/" as "\" and "." and ".." resolved, since Windows
// takes the rest as it stands) behind the "\\?\" prefix ("\\?\UNC\" for a
// network path), which Windows takes up to 32,767 characters long. A path
// with that prefix already stays as it is.
std::wstring LongForm(const std::wstring& path);

// The path of a file beside the file `path`, made of its own name, a full
// stop, `letters`, a full stop and `extension`, so that it is plainly one of
// the run's own. The own name is cut short where the new one would pass the
// longest name a directory holds (255 UTF-16 units).
std::wstring BesideName(const std::wstring& path, std::wstring_view letters,
                        std::wstring_view extension);

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_PATHS_WIN32_H_
