#ifndef CRCSMTH_TRKPNG_OUTPUT_CHECKS_H_
#define CRCSMTH_TRKPNG_OUTPUT_CHECKS_H_

#include <cstddef>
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

// Raised where an output holds already the very bytes it would get: it is
// left as it is, and nothing is written.
struct LeftAsItIs {};

// The files a run reads and has written, each held open while the run
// needs to tell it from others (an open file's identity is its own), so
// that no output replaces one of them, nor anything else it may not
// replace.
class OutputChecks {
 public:
  // Notes `file`, an input of the run.
  void NoteInput(const InputFile& file);

  // Notes that the run has written `output`, looked up by `rule`, from the
  // input `from`, and holds it open.
  void NoteWritten(const std::string& output, NameRule rule,
                   const std::string& from);

  // Raises a Failure where the existing file `existing`, open for reading,
  // is an input of the run, was written by it already, or may not be
  // replaced by `with` under `replaceable` (unless `force`); its reason
  // says how to write `elsewhere` ("-o FILE.png").
  void ExpectReplaceable(const InputFile& existing, Replaceable replaceable,
                         bool force, std::span<const std::byte> with,
                         std::string_view elsewhere) const;

  // The same for an existing track image `name`, which a track that
  // differs from it replaces only with `force` or where the person at the
  // terminal says so when asked; without a terminal it fails, naming
  // --force and -o. Raises LeftAsItIs where it holds `with` already.
  void ExpectTrackReplaceable(const std::string& name,
                              const InputFile& existing, bool force,
                              std::span<const std::byte> with) const;

 private:
  // Raises a Failure where `existing` is an input of the run or was
  // written by it already.
  void ExpectNotOfTheRun(const InputFile& existing) const;

  // A file the run wrote, held open, and the input it was made from.
  struct Written {
    InputFile file;
    std::string from;
  };

  std::vector<FileIdentity> inputs_;  // every input open
  std::vector<Written> written_;      // every file written so far
};

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_OUTPUT_CHECKS_H_
