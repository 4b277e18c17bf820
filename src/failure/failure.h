#ifndef CRCSMTH_FAILURE_FAILURE_H_
#define CRCSMTH_FAILURE_FAILURE_H_

#include <stdexcept>
#include <string>

namespace crcsmth {

// The program's one failure. Every part raises it where a thing fails; only
// the error trap of the front end catches it. The reason names what failed
// (the host's error text and the path, where there is one); the user never
// sees it except in the fatal report, when even the usage text cannot be
// written.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& reason) : std::runtime_error(reason) {}
};

// Raises a Failure with `reason`.
[[noreturn]] void Fail(const std::string& reason);

}  // namespace crcsmth

#endif  // CRCSMTH_FAILURE_FAILURE_H_
