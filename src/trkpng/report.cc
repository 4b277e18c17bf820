/*
 * Puts one prefixed line on standard error, escaping only `line`.
 */
#include "trkpng/report.h"

#include "host/console.h"

namespace crcsmth {

void Report::Say(const std::string& line) const {
  WriteText(TextStream::kError, "trkpng: " + Escaped(line) + "\n");
}

}  // namespace crcsmth
