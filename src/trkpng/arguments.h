#ifndef CRCSMTH_TRKPNG_ARGUMENTS_H_
#define CRCSMTH_TRKPNG_ARGUMENTS_H_

#include <optional>
#include <string>
#include <vector>

namespace crcsmth {

// What trkpng does with a file, by its extension.
enum class Kind {
  kTrack,    // .trk: a preview of the track image
  kPicture,  // .cel: a preview of the track image crcsmth -C would make
  kPng,      // .png: an import into a track image
};

struct Input {
  std::string name;  // as given
  Kind kind;
};

// The command line, taken apart.
struct Request {
  std::vector<Input> inputs;
  std::optional<std::string> output;  // -o: the one input's output, "-" for
                                      // standard output
  std::optional<std::string> diff;    // --diff: the change picture's file
  std::vector<std::string> palettes;  // --palette: files to write
  int scale = 1;
  bool dither = false;
  bool keep_indices = false;
  bool force = false;  // a preview may replace any PNG
  bool quiet = false;  // no notes, only errors
  bool help = false;
  bool version = false;
};

// A command line that asks for nothing this program does.
struct UsageError {
  std::string reason;
};

// Takes the command line apart. Throws UsageError, before anything is
// read or written, for an unknown option or file kind, a bad value, -o or
// --diff with other than one input (an import, for --diff), an output of
// the wrong kind, an option that fits none of the inputs, and a command line
// with nothing to do. --help and --version anywhere before "--" win over
// everything else.
Request ParseArguments(const std::vector<std::string>& words);

// The output an input gets without -o: a preview adds ".png" to the whole
// name (SUMMER.trk gives SUMMER.trk.png); an import drops ".png", then a
// ".trk" or ".cel" left behind it, and adds ".trk" (SUMMER.trk.png gives
// SUMMER.trk). So a preview that is edited and imported again updates the
// track it came from, and never lands on the drawing it was made from.
std::string DefaultOutput(const Input& input);

// The input's kind by its extension, in any case.
std::optional<Kind> KindOf(std::string_view name);

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_ARGUMENTS_H_
