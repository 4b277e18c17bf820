#ifndef CRCSMTH_TRKPNG_ARGUMENTS_H_
#define CRCSMTH_TRKPNG_ARGUMENTS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "colour/dither.h"
#include "import/import.h"
#include "outputs/file_kinds.h"

namespace crcsmth {

// The command line, taken apart.
struct Request {
  std::vector<Input> inputs;
  std::optional<std::string> output;  // -o: the one input's output, "-" for
                                      // standard output
  std::optional<std::string> diff;    // --diff: the change picture's file
  std::vector<std::string> palettes;  // --palette: files to write
  int scale = 1;
  DitherKind dither = DitherKind::kNone;  // --dither, --dither=ordered
  int dither_strength = kDefaultDitherStrength;
  std::optional<std::uint8_t> background;  // --background: an entry
  // --colours: the table of what each colour became, of at most this many
  // rows (--colours=all: every row); 0 for none.
  std::size_t colour_rows = 0;
  bool keep_indices = false;
  bool force = false;  // an output may replace a drawing or another track
  bool quiet = false;  // no notes, only errors
  bool help = false;
  bool version = false;
  // --check: the game folder to look at, and nothing else to do.
  std::optional<std::string> check;
};

// A command line that asks for nothing this program does.
struct UsageError {
  std::string reason;
};

// The options of an import that `request` asks for.
ImportOptions ImportOptionsOf(const Request& request);

// Takes the command line apart. "--check [FOLDER]" asks for nothing else:
// the folder is the one word beside it, "." where there is none. Throws
// UsageError, before anything is read or written, for an unknown option, a bad
// value, -o or
// --diff with other than one input (an import, for --diff), an output of
// the wrong kind, an option that fits none of the inputs, and a command line
// with nothing to do. --help and --version anywhere before "--" win over
// everything else.
Request ParseArguments(const std::vector<std::string>& words);

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_ARGUMENTS_H_
