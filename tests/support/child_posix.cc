#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "failure/failure.h"
#include "support/child.h"
#include "support/program.h"

namespace crcsmth::testing {

bool ApplyLimits(const ChildLimits& limits) {
  if (limits.file_size_limit) {
    const rlimit limit{*limits.file_size_limit, *limits.file_size_limit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
  }
  if (limits.address_space_limit) {
    const rlimit limit{*limits.address_space_limit,
                       *limits.address_space_limit};
    if (setrlimit(RLIMIT_AS, &limit) != 0) return false;
  }
  if (geteuid() != 0) return true;
  gid_t groups[16];
  std::size_t count = 0;
  uid_t uid = kUnprivilegedId;
  gid_t gid = kUnprivilegedId;
  if (limits.user) {
    uid = limits.user->uid;
    gid = limits.user->gid;
    for (const unsigned group : limits.user->groups) {
      if (count == 16) return false;
      groups[count++] = group;
    }
  } else if (!limits.unprivileged) {
    return true;
  }
  return setgroups(count, groups) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
}

ChildEnd RunInChild(const std::function<void()>& body,
                    const ChildOptions& options) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(options.time_limit);
    if (!ApplyLimits(options.limits)) _exit(3);
    try {
      body();
    } catch (const Failure&) {
      _exit(1);
    } catch (...) {
      _exit(2);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status)) return ChildEnd::kOther;
  switch (WEXITSTATUS(status)) {
    case 0:
      return ChildEnd::kReturned;
    case 1:
      return ChildEnd::kFailed;
    default:
      return ChildEnd::kOther;
  }
}

}  // namespace crcsmth::testing
