#ifndef CRCSMTH_TESTS_SUPPORT_CHILD_H_
#define CRCSMTH_TESTS_SUPPORT_CHILD_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace crcsmth::testing {

// A user for a child to run as, with its supplementary groups.
struct User {
  unsigned uid;
  unsigned gid;
  std::vector<unsigned> groups;
};

// What a child process starts under. Signals stay at their defaults: the
// program's own handling of them is what is tested.
struct ChildLimits {
  // The largest file the child may write: a disk that fills up there.
  std::optional<std::uint64_t> file_size_limit;
  // The most address space the child may map.
  std::optional<std::uint64_t> address_space_limit;
  // Runs the child as the unprivileged user when the tests run as root, so
  // that permission bits hold.
  bool unprivileged = false;
  // Runs the child as this user instead, when the tests run as root.
  std::optional<User> user;
};

// Applies `limits` to the calling process: for a child between fork and
// exec, so only async-signal-safe calls. False when one could not be.
bool ApplyLimits(const ChildLimits& limits);

struct ChildOptions {
  ChildLimits limits;
  // Seconds after which the child is stopped, for a call that may block.
  unsigned time_limit = 30;
  // Where set, receives the reason of the Failure that the body raised, or
  // "" where it raised none.
  std::string* reason = nullptr;
};

enum class ChildEnd { kReturned, kFailed, kOther };

// Runs `body` in a child process of its own. kReturned: it returned;
// kFailed: it raised a Failure; kOther: it crashed, raised something else or
// ran out of time.
ChildEnd RunInChild(const std::function<void()>& body,
                    const ChildOptions& options);

}  // namespace crcsmth::testing

#endif  // CRCSMTH_TESTS_SUPPORT_CHILD_H_
