#ifndef CRCSMTH_TRKPNG_OUTPUT_CHECKS_H_
#define CRCSMTH_TRKPNG_OUTPUT_CHECKS_H_

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"
#include "outputs/replace_rule.h"

namespace crcsmth {

// Raises a Failure where `output`, a track image's name, breaks the game's
// rule for it; where its own name follows the 8.3 rule and the host still
// refuses it (a character the game cannot show, say), the reason says how
// to name the track otherwise.
void ExpectTrackName(const std::string& output);

// The files a run reads and has written, so that no output replaces one of
// them, nor anything else it may not replace.
class OutputChecks {
 public:
  // Notes the input `name`, looked up by `rule`, where it exists.
  void NoteInput(std::string_view name, NameRule rule);

  // Notes that the run has written `output`.
  void NoteWritten(std::string_view output, NameRule rule);

  // Raises a Failure, before anything is written, where an existing
  // `output` is an input of the run, was written by it already, or may not
  // be replaced by `pieces` under `replaceable` (unless `force`).
  void ExpectWritable(
      const std::string& output, NameRule rule, Replaceable replaceable,
      bool force,
      std::initializer_list<std::span<const std::byte>> pieces) const;

 private:
  std::vector<FileIdentity> inputs_;   // every input that exists
  std::vector<FileIdentity> written_;  // every file written so far
};

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_OUTPUT_CHECKS_H_
