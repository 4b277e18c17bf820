#ifndef CRCSMTH_TRKPNG_REPORT_H_
#define CRCSMTH_TRKPNG_REPORT_H_

#include <string>
#include <string_view>

#include "failure/failure.h"
#include "host/console.h"

namespace crcsmth {

// What a run says on standard error: a line for each file that failed, and
// the notes; and whether anything failed, for the exit status.
class Report {
 public:
  // Runs `body` for the file `name`. A Failure it raises is said as
  // "trkpng: FILE: reason", FILE being the file named last (`name`, or one
  // that About named since), and the run has failed; the next file goes on.
  template <typename Body>
  void Attempt(const std::string& name, Body body) {
    About(name);
    try {
      body();
    } catch (const Failure& failure) {
      Say(file_ + ": " + failure.what());
      failed_ = true;
    }
  }

  // From here on, a failure is about the file `name`.
  void About(const std::string& name) { file_ = name; }

  // Says "trkpng: " and `line`, on one line whatever it holds (Escaped).
  void Say(const std::string& line) const;

  bool failed() const { return failed_; }

 private:
  std::string file_;  // the file a failure is about
  bool failed_ = false;
};

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_REPORT_H_
