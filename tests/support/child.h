#ifndef CRCSMTH_TESTS_SUPPORT_CHILD_H_
#define CRCSMTH_TESTS_SUPPORT_CHILD_H_

#include <cstdint>
#include <functional>
#include <optional>

namespace crcsmth::testing {

struct ChildOptions {
  // When set, the largest file the child may write, with SIGXFSZ ignored: a
  // disk that fills up at that point.
  std::optional<std::uint64_t> file_size_limit;
  // Runs the child as the unprivileged user when the tests run as root.
  bool unprivileged = false;
  // Seconds after which the child is stopped, for a call that may block.
  unsigned time_limit = 30;
};

enum class ChildEnd { kReturned, kFailed, kOther };

// Runs `body` in a child process of its own. kReturned: it returned;
// kFailed: it raised a Failure; kOther: it crashed, raised something else or
// ran out of time.
ChildEnd RunInChild(const std::function<void()>& body,
                    const ChildOptions& options);

}  // namespace crcsmth::testing

#endif  // CRCSMTH_TESTS_SUPPORT_CHILD_H_
