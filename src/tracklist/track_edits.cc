#include "tracklist/track_edits.h"

#include "failure/failure.h"

namespace crcsmth {

void AddTrack(std::string_view) { Fail("track list edits not built yet"); }

void RemoveTrack(std::string_view) { Fail("track list edits not built yet"); }

}  // namespace crcsmth
