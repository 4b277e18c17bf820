#ifndef CRCSMTH_CRCSMTH_USAGE_H_
#define CRCSMTH_CRCSMTH_USAGE_H_

#include <string_view>

namespace crcsmth {

// The usage text: 16 fixed lines, each followed by CR LF.
extern const std::string_view kUsageText;

// Writes the usage text to standard output. Errors that only cut it short
// (a full disk, a closed pipe) are ignored; a device error raises a Failure.
void ShowUsage();

}  // namespace crcsmth

#endif  // CRCSMTH_CRCSMTH_USAGE_H_
