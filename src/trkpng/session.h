#ifndef CRCSMTH_TRKPNG_SESSION_H_
#define CRCSMTH_TRKPNG_SESSION_H_

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"
#include "trkpng/arguments.h"
#include "trkpng/output_checks.h"
#include "trkpng/report.h"

namespace crcsmth {

// One run over every file of the command line.
class Session {
 public:
  // `own_console`: the program has its window to itself, where each file
  // written is said.
  Session(const Request& request, bool own_console)
      : request_(request), own_console_(own_console) {}

  // Opens every input, writes every palette, then converts every input in
  // order; a file that fails is reported and the others go on. Returns the
  // exit status: 0 where every file was written, else 1.
  int Run();

 private:
  // An input as the run opened it, once, at its start: the file, held open
  // to the end of the run, or why it could not be opened.
  struct Opened {
    std::optional<InputFile> file;
    std::string failure;
  };

  void OpenInputs();

  // What to say of `input`, which could not be opened for `reason`.
  std::string WhyNotOpened(const Input& input, std::string_view reason) const;
  void Convert(const Input& input, const Opened& opened);
  void Preview(const Input& input, const InputFile& file,
               const std::string& output);
  void Import(const Input& input, const InputFile& file,
              const std::string& output);
  void WritePalette(const std::string& name);

  // Writes the track image `pieces` to `output`: where a track image is
  // there already with other bytes, only as ExpectTrackReplaceable lets
  // it; where it holds these very bytes, it is left as it is.
  void DeliverTrack(const Input& input, const std::string& output,
                    std::initializer_list<std::span<const std::byte>> pieces);

  // Raises the Failure that writing `with` to the picture of changes
  // `output` would meet, before anything of the input is written.
  void ExpectWritable(const std::string& output, Replaceable replaceable,
                      std::span<const std::byte> with) const;

  // Writes `pieces` to `output` where the checks let it; from here on a
  // failure is the output's, and a refusal says how to write `elsewhere`.
  void Deliver(const Input& input, const std::string& output,
               std::initializer_list<std::span<const std::byte>> pieces,
               NameRule rule, Replaceable replaceable,
               std::string_view elsewhere);

  const Request& request_;
  const bool own_console_;
  std::vector<Opened> opened_;  // one for each input, in order
  OutputChecks checks_;
  Report report_;
};

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_SESSION_H_
