/*
 * Sends an output's pieces either to a file, through ReplaceWholeFile, or straight to standard
 * output, where neither the name rule nor the check plays a part.
 */
#include "trkpng/output_writing.h"

#include "failure/failure.h"
#include "host/console.h"

namespace crcsmth {

void WriteOutput(const std::string& output,
                 std::initializer_list<std::span<const std::byte>> pieces,
                 NameRule rule,
                 const std::function<void(const InputFile&)>& check) {
  if (output != "-") {
    ReplaceWholeFile(output, pieces, {.rule = rule, .check = check});
    return;
  }
  if (StandardOutputIsTerminal()) {
    Fail(
        "standard output is a terminal, where a file's bytes would only "
        "garble the screen; send them to a file or a pipe (-o - > FILE)");
  }
  // Bytes cannot be taken back here: a failure at a later piece leaves the earlier ones sent.
  for (const std::span<const std::byte> piece : pieces) {
    if (!WriteStandardOutputBytes(piece)) {
      Fail("cannot write to standard output");
    }
  }
}

}  // namespace crcsmth
