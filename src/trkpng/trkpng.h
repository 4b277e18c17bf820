#ifndef CRCSMTH_TRKPNG_TRKPNG_H_
#define CRCSMTH_TRKPNG_TRKPNG_H_

#include "host/process.h"

namespace crcsmth {

// Runs trkpng for its arguments and gives its exit status: 0 when the file
// was written (or --help, --version), 1 when a file could not be read or
// written (one line on standard error, nothing written), 2 for a command
// line that asks for nothing it does.
int RunTrkpng(const CommandArguments& arguments);

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_TRKPNG_H_
