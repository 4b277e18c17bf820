/*
 * Keeps the whole help screen as one constant, joined from adjacent literals that carry their own
 * CR LF, and hands it to the console layer in a single write.
 */
#include "crcsmth/usage.h"

#include "host/console.h"

namespace crcsmth {

// Every trailing blank below is part of the text.
const std::string_view kUsageText =
    "\r\n"
    "\r\n"
    "         CRCSMTH - prepares race tracks for SnailRun\r\n"
    "             \r\n"
    "         Usage:        CRCSMTH <options> <FileName>\r\n"
    "         Filename      : Name of CEL - file or trackname (no Extension). "
    "\r\n"
    "\r\n"
    "         Options:\r\n"
    "         -C            : Converts CEL - picture file to TRK.   \r\n"
    "         -A            : Adds new track to tracks.lst file.    \r\n"
    "         -R            : Removes track from tracks.lst file.   \r\n"
    "\r\n"
    "         Example:        CRCSMTH -C summer   \r\n"
    "\r\n"
    "         Picture might look different, because This program uses the "
    "\r\n"
    "         default palette\r\n";

// The view's length stops before the NUL that ends the literal, so that byte is not handed on.
void ShowUsage() { WriteStandardOutput(kUsageText); }

}  // namespace crcsmth
