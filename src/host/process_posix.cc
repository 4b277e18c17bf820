#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>

#include "host/process.h"

namespace crcsmth {

void PrepareProcess() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // open() takes the lowest free number, which is `fd`.
      open("/dev/null", O_RDWR);
    }
  }
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  // A run holds each of its inputs open to its end, and may be given many.
  rlimit files;
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 &&
      files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
}

CommandArguments TakeArguments(int argc, char** argv) {
  CommandArguments arguments;
  for (int i = 1; i < argc; ++i) arguments.words.emplace_back(argv[i]);
  return arguments;
}

CommandArguments TakeHostArguments(int argc, char** argv) {
  return TakeArguments(argc, argv);
}

const char* GuideName() { return "README.md"; }

}  // namespace crcsmth
