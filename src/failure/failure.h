#ifndef CRCSMTH_FAILURE_FAILURE_H_
#define CRCSMTH_FAILURE_FAILURE_H_

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace crcsmth {

// The program's one failure. Every part raises it where a thing fails; only
// the front ends catch it (crcsmth's error trap, trkpng's report of each
// file, the page's binding). The reason says what failed, in words for the
// person in front of it: the host's error text where there is one, and the
// file's name where the part that raised it knows it (see NamingFailures).
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& reason) : std::runtime_error(reason) {}
};

// Raises a Failure with `reason`.
[[noreturn]] void Fail(const std::string& reason);

// `count` as a reason shows it to a person: "57,607".
std::string WithThousands(std::uint64_t count);

// Gives what `body()` gives; a Failure it raises is raised again with
// `subject` (the file it is about) before its reason: "SUMMER.cel: no such
// file".
template <typename Body>
auto NamingFailures(std::string_view subject, Body body) -> decltype(body()) {
  try {
    return body();
  } catch (const Failure& failure) {
    Fail(std::string(subject) + ": " + failure.what());
  }
}

}  // namespace crcsmth

#endif  // CRCSMTH_FAILURE_FAILURE_H_
