#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "failure/failure.h"
#include "support/child.h"
#include "support/program.h"

namespace crcsmth::testing {

ChildEnd RunInChild(const std::function<void()>& body,
                    const ChildOptions& options) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(options.time_limit);
    if (options.file_size_limit) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{*options.file_size_limit, *options.file_size_limit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    }
    if (options.unprivileged && RunningAsRoot()) {
      if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedId) != 0 ||
          setuid(kUnprivilegedId) != 0) {
        _exit(3);
      }
    }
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
