/*
 * Runs a function in a forked child and tells how it ended, after putting the child under resource
 * limits and, for root, another user. The child applies its limits before the body runs and
 * reports through its exit status. The text of a Failure travels over a pipe, which the parent
 * reads to its end before it waits.
 */
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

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
  // Only root can change ids, so any other user keeps its own, and that counts as success.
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
  // The user id goes last: once it is no longer root's, the two calls before it would be refused.
  // A count of 0 clears the supplementary groups.
  return setgroups(count, groups) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
}

ChildEnd RunInChild(const std::function<void()>& body,
                    const ChildOptions& options) {
  int reason[2];
  if (pipe(reason) != 0) return ChildEnd::kOther;
  const pid_t child = fork();
  if (child == 0) {
    close(reason[0]);
    // SIGALRM ends the child by its default action, so running out of time fails WIFEXITED below
    // and gives kOther.
    alarm(options.time_limit);
    if (!ApplyLimits(options.limits)) _exit(3);
    try {
      body();
    } catch (const Failure& failure) {
      const std::string_view what = failure.what();
      if (write(reason[1], what.data(), what.size()) < 0) _exit(2);
      _exit(1);
    } catch (...) {
      _exit(2);
    }
    _exit(0);
  }
  // While the parent held this end open, the read loop would never see the end of the pipe.
  close(reason[1]);
  std::string told;
  char buffer[256];
  for (ssize_t got; (got = read(reason[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    told.append(buffer, static_cast<std::size_t>(got));
  }
  close(reason[0]);
  if (options.reason != nullptr) *options.reason = told;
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
