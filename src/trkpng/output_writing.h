#ifndef CRCSMTH_TRKPNG_OUTPUT_WRITING_H_
#define CRCSMTH_TRKPNG_OUTPUT_WRITING_H_

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

#include "host/files.h"

namespace crcsmth {

// Writes `pieces`, one after the other, to `output`: to standard output for
// "-" (never a terminal, which a file's bytes would only garble), else to
// the file, replaced whole (ReplaceWholeFile) where `check` lets the very
// file that would be replaced go. Raises a Failure where that fails; the
// file is then as it was.
void WriteOutput(const std::string& output,
                 std::initializer_list<std::span<const std::byte>> pieces,
                 NameRule rule,
                 const std::function<void(const InputFile&)>& check);

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_OUTPUT_WRITING_H_
