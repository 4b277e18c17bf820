#ifndef CRCSMTH_TRKPNG_FOLDER_CHECK_H_
#define CRCSMTH_TRKPNG_FOLDER_CHECK_H_

#include <string>

namespace crcsmth {

// Looks at the game folder `folder` as the game would load it: reads its
// tracks.lst and its files, and says on standard output one line for each
// thing the game would trip on (a list it cannot read, more names than it
// keeps, an entry it cannot load or that stands twice, an entry with no
// track image, a track image of the wrong size) and, as notes, the track
// images that no entry names; or that the folder is ready to play. Returns
// the exit status: 1 where something is wrong, else 0.
int CheckGameFolder(const std::string& folder);

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_FOLDER_CHECK_H_
