/*
 * Starts the program with fork and exec on POSIX hosts and collects its output and exit status.
 * StartRun prepares the arguments and descriptors before the fork, StartChild puts them in place
 * in the child, and FinishRun waits and then drains the pipes. When root runs the tests for
 * another user, the program is started from a copy in /tmp, and files are handed over to the
 * unprivileged user.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "support/program.h"
#include "support/program_host.h"

namespace crcsmth::testing {
namespace {

// Takes over `fd` and closes it. A read error ends the loop as the end of the file does, leaving
// what was read so far.
std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return bytes;
}

// The program copied where the unprivileged user may run it: the build tree
// may lie below a directory that only root can enter. The copy goes with the
// test program.
class ProgramCopy {
 public:
  // If no directory can be made, path_ still names the built program and directory_ stays empty,
  // so the destructor removes nothing.
  ProgramCopy() {
    char name[] = "/tmp/crcsmth-program-XXXXXX";
    if (mkdtemp(name) == nullptr) return;
    directory_ = name;
    // mkdtemp gives the directory mode 0700, which would keep the other user out.
    chmod(name, 0755);
    path_ = directory_ + "/crcsmth";
    std::filesystem::copy_file(CRCSMTH_PROGRAM, path_);
    chmod(path_.c_str(), 0755);
  }
  ~ProgramCopy() {
    std::error_code error;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, error);
  }

  const std::string& path() const { return path_; }

 private:
  std::string directory_;
  std::string path_ = CRCSMTH_PROGRAM;
};

std::string UnprivilegedProgram() {
  // Made at the first call and shared by all later ones; its destructor runs when the test program
  // exits.
  static const ProgramCopy copy;
  return copy.path();
}

// Runs in the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void StartChild(const std::vector<char*>& argv,
                             const RunOptions& options, int out_fd, int err_fd,
                             const char* program) {
  if (chdir(options.directory.c_str()) != 0) _exit(126);
  // Every stream is in place before any is closed, so that a stream closed
  // here is still closed when the program starts.
  const int null_in = open("/dev/null", O_RDONLY);
  // open takes the lowest free number, so it returns 0 itself if standard input was closed;
  // closing it then would undo the work.
  if (null_in != STDIN_FILENO) {
    dup2(null_in, STDIN_FILENO);
    close(null_in);
  }
  // The copies that dup2 makes do not carry the close-on-exec flag, so they outlive execv while
  // the originals go.
  dup2(err_fd, STDERR_FILENO);
  if (out_fd >= 0) dup2(out_fd, STDOUT_FILENO);
  if (out_fd < 0) close(STDOUT_FILENO);
  if (options.input_closed) close(STDIN_FILENO);
  if (options.error_closed) close(STDERR_FILENO);
  // Limits come after chdir and the streams, which thus still run with the test's own user and
  // limits.
  if (!ApplyLimits(options.limits)) _exit(126);
  execv(program, argv.data());
  _exit(127);
}

// A pipe that no child inherits but through dup2 (macOS has no pipe2).
bool MakePipe(int ends[2]) {
  // A write end that leaked into another run's child would hold the pipe open after this run
  // ended, and ReadAll would wait for that child too.
  return pipe(ends) == 0 && fcntl(ends[0], F_SETFD, FD_CLOEXEC) == 0 &&
         fcntl(ends[1], F_SETFD, FD_CLOEXEC) == 0;
}

}  // namespace

Output UnwritableOutput() { return Output::kFull; }

std::string HostLines(std::string_view text) { return std::string(text); }

bool RunningAsRoot() { return geteuid() == 0; }

void GiveToUnprivilegedUser(const std::filesystem::path& path) {
  if (!RunningAsRoot()) return;
  ASSERT_EQ(chown(path.c_str(), kUnprivilegedId, kUnprivilegedId), 0) << path;
  // To reach `path`, a user needs the execute bit on each directory above it. A parent of mode
  // 0700 becomes 0711: it can be passed through but not listed. The root directory is left alone.
  for (std::filesystem::path up = path.parent_path();
       !up.empty() && up != up.root_path(); up = up.parent_path()) {
    struct stat info;
    if (stat(up.c_str(), &info) == 0 && (info.st_mode & 0111) != 0111) {
      chmod(up.c_str(), info.st_mode | 0111);
    }
  }
}

StartedRun StartRun(const std::vector<std::string>& arguments,
                    const RunOptions& options) {
  const bool other_user =
      (options.limits.unprivileged || options.limits.user) && RunningAsRoot();
  // A program named by the test comes first, even for another user; the copy only stands in for
  // the built crcsmth.
  const std::string program = options.program ? *options.program
                              : other_user    ? UnprivilegedProgram()
                                              : std::string(CRCSMTH_PROGRAM);
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into `words`, which must be complete by now and must not change before the
  // child calls execv.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int out_pipe[2] = {-1, -1};
  int err_pipe[2];
  EXPECT_TRUE(MakePipe(err_pipe));
  int out_fd = -1;
  if (options.output_fd) {
    out_fd = *options.output_fd;
  } else if (options.output == Output::kCapture) {
    EXPECT_TRUE(MakePipe(out_pipe));
    out_fd = out_pipe[1];
  } else if (options.output == Output::kFull) {
    out_fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
  } else if (options.output == Output::kBrokenPipe) {
    int ends[2];
    EXPECT_TRUE(MakePipe(ends));
    close(ends[0]);
    out_fd = ends[1];
  }

  const pid_t child = fork();
  if (child == 0) {
    StartChild(argv, options, out_fd, err_pipe[1], program.c_str());
  }
  // The parent drops its write ends, or ReadAll would never reach the end of the pipes.
  close(err_pipe[1]);
  if (out_pipe[1] >= 0) close(out_pipe[1]);
  // Only a descriptor opened above is closed; one passed as output_fd stays the caller's.
  if ((options.output == Output::kFull ||
       options.output == Output::kBrokenPipe) &&
      !options.output_fd) {
    close(out_fd);
  }
  return {child, out_pipe[0], err_pipe[0]};
}

RunResult FinishRun(const StartedRun& started) {
  RunResult result;
  // The program writes far less than a pipe holds, so reading after it has
  // ended cannot block it.
  int wait_status = 0;
  const auto child = static_cast<pid_t>(started.process);
  while (waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  if (started.out >= 0) result.out = ReadAll(static_cast<int>(started.out));
  result.err = ReadAll(static_cast<int>(started.err));
  if (WIFEXITED(wait_status)) {
    result.status = WEXITSTATUS(wait_status);
  } else if (WIFSIGNALED(wait_status)) {
    // Here status keeps its -1, which tells a signal from an exit.
    result.signal = WTERMSIG(wait_status);
  }
  // StartChild exits with 126 when the directory or the limits fail, and with 127 when execv does.
  EXPECT_NE(result.status, 126) << "the test could not start the program";
  EXPECT_NE(result.status, 127) << "the test could not start the program";
  return result;
}

}  // namespace crcsmth::testing
