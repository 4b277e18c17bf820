#include "trkpng/report.h"

#include "host/console.h"

namespace crcsmth {

void Report::Say(const std::string& line) const {
  std::string text = "trkpng: " + line;
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  WriteText(TextStream::kError, text + "\n");
}

}  // namespace crcsmth
