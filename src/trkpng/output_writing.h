#ifndef CRCSMTH_TRKPNG_OUTPUT_WRITING_H_
#define CRCSMTH_TRKPNG_OUTPUT_WRITING_H_

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>

#include "host/files.h"

namespace crcsmth {

// Writes `pieces`, one after the other, to `output`: to standard output for
// "-", else to the file, replaced whole (ReplaceWholeFile, never over
// `source`). Raises a Failure where that fails; the file is then as it was.
void WriteOutput(const std::string& output,
                 std::initializer_list<std::span<const std::byte>> pieces,
                 NameRule rule, const InputFile* source);

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_OUTPUT_WRITING_H_
