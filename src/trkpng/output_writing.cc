#include "trkpng/output_writing.h"

#include "failure/failure.h"
#include "host/console.h"

namespace crcsmth {

void WriteOutput(const std::string& output,
                 std::initializer_list<std::span<const std::byte>> pieces,
                 NameRule rule, const InputFile* source) {
  if (output != "-") {
    ReplaceWholeFile(output, pieces, source, rule);
    return;
  }
  for (const std::span<const std::byte> piece : pieces) {
    if (!WriteStandardOutputBytes(piece)) {
      Fail("cannot write to standard output");
    }
  }
}

}  // namespace crcsmth
