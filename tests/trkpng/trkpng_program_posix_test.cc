// What the built trkpng does where only a POSIX host can make the fault:
// links, FIFOs, a terminal, another user's swaps, and a run out of memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/files.h"
#include "support/png_files.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "support/traced_run.h"

namespace crcsmth {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::RunResult;
using testing::WriteBytes;

const std::string kImage =
    std::string("\xFD\x00\xA0\x00\x19\x00\xE1", 7) + std::string(57600, '\x09');

// What a run on a terminal of its own showed there, and how it ended.
struct TerminalRun {
  std::string shown;
  int status = -1;
};

// Runs trkpng with `arguments` in `directory` with a terminal of its own as
// standard input, output and error, as a person at a terminal runs it;
// types `answer` and a line end once the terminal shows `question`, where
// one is given.
TerminalRun RunOnATerminal(const fs::path& directory,
                           const std::vector<std::string>& arguments,
                           const std::string& question = "",
                           const std::string& answer = "") {
  TerminalRun run;
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
    ADD_FAILURE() << "no terminal";
    return run;
  }
  const std::string screen = ptsname(terminal);
  std::vector<std::string> words{TRKPNG_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int own = open(screen.c_str(), O_RDWR);
    if (own < 0 || chdir(directory.c_str()) != 0) _exit(126);
    for (int fd = 0; fd <= 2; ++fd) dup2(own, fd);
    execv(argv[0], argv.data());
    _exit(127);
  }
  bool answered = question.empty();
  for (;;) {
    pollfd ready{terminal, POLLIN, 0};
    if (poll(&ready, 1, 20000) <= 0) {
      ADD_FAILURE() << "the run waited on: " << run.shown;
      kill(child, SIGKILL);
      break;
    }
    char buffer[4096];
    const ssize_t got = read(terminal, buffer, sizeof buffer);
    if (got <= 0) break;
    run.shown.append(buffer, static_cast<std::size_t>(got));
    if (!answered && run.shown.find(question) != std::string::npos) {
      answered = true;
      const std::string typed = answer + "\n";
      EXPECT_EQ(write(terminal, typed.data(), typed.size()),
                static_cast<ssize_t>(typed.size()));
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(terminal);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

RunResult RunTrkpng(const fs::path& directory,
                    const std::vector<std::string>& arguments,
                    testing::ChildLimits limits = {}) {
  return testing::RunCrcsmth(
      arguments,
      {.directory = directory, .limits = limits, .program = TRKPNG_PROGRAM});
}

// A preview is never written over its input, through a link either.
TEST(TrkpngPosixTest, PreviewIsNeverWrittenOverItsInputThroughALink) {
  testing::ScopedTempDir dir;
  WriteBytes(dir.path() / "SUMMER.trk", kImage);
  fs::create_symlink("SUMMER.trk", dir.path() / "look.png");
  const RunResult run = RunTrkpng(dir.path(), {"SUMMER.trk", "-o", "look.png"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.starts_with("trkpng: look.png: ")) << run.err;
  EXPECT_TRUE(ReadBytes(dir.path() / "SUMMER.trk") == kImage);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "look.png"));
}

// Every allocation that fails ends the run with one line and status 1: an
// interlaced preview eight times the size needs a whole picture's memory.
TEST(TrkpngPosixTest, RunOutOfMemoryEndsWithOneLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run in a small address space";
#endif
  testing::ScopedTempDir dir;
  const std::vector<std::uint8_t> rgba(std::size_t{2560} * 1600 * 4, 255);
  WriteBytes(dir.path() / "big.png", testing::EncodePng({.width = 2560,
                                                         .height = 1600,
                                                         .colour_type = 6,
                                                         .interlaced = true,
                                                         .samples = rgba}));
  const RunResult run =
      RunTrkpng(dir.path(), {"big.png"}, {.address_space_limit = 12u << 20});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "trkpng: out of memory\n");
  EXPECT_FALSE(fs::exists(dir.path() / "big.trk"));
  // With room enough, the same file imports.
  EXPECT_EQ(RunTrkpng(dir.path(), {"-q", "big.png"}).status, 0);
}

// An output's name that is a directory or a FIFO is said for what it is,
// whatever output it is, and nothing is written.
TEST(TrkpngPosixTest, OutputThatIsNoFileIsSaidForWhatItIs) {
  testing::ScopedTempDir dir;
  WriteBytes(dir.path() / "SUMMER.trk", kImage);
  fs::create_directory(dir.path() / "folder.png");
  ASSERT_EQ(mkfifo((dir.path() / "pipe.png").c_str(), 0644), 0);
  const struct {
    std::vector<std::string> arguments;
    const char* said;
  } cases[] = {
      {{"SUMMER.trk", "-o", "folder.png"},
       "trkpng: folder.png: a directory, not a file\n"},
      {{"SUMMER.trk", "-o", "pipe.png"},
       "trkpng: pipe.png: a FIFO (a named pipe), not a file\n"},
      {{"--palette", "folder.png"},
       "trkpng: folder.png: a directory, not a file\n"},
      {{"--palette", "pipe.png"},
       "trkpng: pipe.png: a FIFO (a named pipe), not a file\n"},
  };
  for (const auto& c : cases) {
    const RunResult run = RunTrkpng(dir.path(), c.arguments);
    EXPECT_EQ(run.status, 1) << c.said;
    EXPECT_EQ(run.err, c.said);
  }
  EXPECT_EQ(testing::ListNames(dir.path()),
            (std::set<std::string>{"SUMMER.trk", "folder.png", "pipe.png"}));
}

// A file's bytes never go to a terminal, as gzip never writes one.
TEST(TrkpngPosixTest, OutputToATerminalIsRefused) {
  testing::ScopedTempDir dir;
  WriteBytes(dir.path() / "SUMMER.trk", kImage);
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const int screen = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(screen, 0);
  const RunResult run = testing::RunCrcsmth({"SUMMER.trk", "-o", "-"},
                                            {.directory = dir.path(),
                                             .output_fd = screen,
                                             .program = TRKPNG_PROGRAM});
  close(screen);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("standard output is a terminal"), std::string::npos)
      << run.err;
  ASSERT_EQ(fcntl(terminal, F_SETFL, O_NONBLOCK), 0);
  char shown[64];
  EXPECT_LE(read(terminal, shown, sizeof shown), 0);
  close(terminal);
}

// Another user who owns a directory on the path swaps it for a link to a
// root-only directory after root's trkpng has checked the preview it
// replaces: the new preview goes where the check was, and a file in the
// other directory that is no preview stays as it is.
TEST(TrkpngPosixTest, DirectorySwappedAfterTheCheckMovesNothing) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "needs root";
  testing::ScopedTempDir dir;
  const fs::path secret = dir.path() / "secret";
  fs::create_directory(secret);
  ASSERT_EQ(chmod(secret.c_str(), 0700), 0);
  WriteBytes(secret / "SUMMER.trk.png", "root's own drawing");
  const fs::path home = dir.path() / "home";
  fs::create_directories(home / "att/sub");
  WriteBytes(home / "att/sub/SUMMER.trk", kImage);
  ASSERT_EQ(RunTrkpng(home, {"att/sub/SUMMER.trk"}).status, 0);
  const std::string preview = ReadBytes(home / "att/sub/SUMMER.trk.png");
  std::string changed = kImage;
  changed[9] = '\x0c';
  WriteBytes(home / "att/sub/SUMMER.trk", changed);
  testing::GiveTreeToUnprivilegedUser(home);
  const auto swap = [&](const fs::path& log) {
    ASSERT_TRUE(testing::WaitForLogText(log, "pread64", 20));
    ASSERT_EQ(testing::RunInChild(
                  [&] {
                    fs::rename(home / "att/sub", home / "att/checked");
                    fs::create_directory_symlink(secret, home / "att/sub");
                  },
                  {.limits = {.unprivileged = true}}),
              testing::ChildEnd::kReturned);
  };
  // The run is held right after it has read the preview that is there.
  const testing::TracedRun traced(
      home,
      {"-P", (home / "att/sub/SUMMER.trk.png").string(), "-e", "trace=pread64",
       "-e", "inject=pread64:delay_exit=2000000:when=1"},
      {"att/sub/SUMMER.trk"}, swap, TRKPNG_PROGRAM);
  if (!traced.traced()) GTEST_SKIP() << "no strace here";
  EXPECT_EQ(traced.run().status, 0) << traced.run().err;
  EXPECT_TRUE(ReadBytes(secret / "SUMMER.trk.png") == "root's own drawing");
  EXPECT_EQ(testing::ListNames(secret),
            std::set<std::string>{"SUMMER.trk.png"});
  EXPECT_TRUE(ReadBytes(home / "att/checked/SUMMER.trk.png") != preview);
  EXPECT_EQ(testing::ListNames(home / "att/checked"),
            (std::set<std::string>{"SUMMER.trk", "SUMMER.trk.png"}));
}

// A PNG that carries far more than its picture (a comment of 40 MiB, as
// some editors write metadata) costs an import a few MiB: what the picture
// does not use is skipped unread. One of 64 MiB and a byte is not read at
// all, with the manual's reason.
TEST(TrkpngPosixTest, ChunksThePictureDoesNotUseAreNeverRead) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run in a small address space";
#endif
  testing::ScopedTempDir dir;
  const std::string picture =
      testing::EncodePng({.colour_type = 3,
                          .samples = std::vector<std::uint8_t>(64000, 9),
                          .palette = testing::PreviewPalette()});
  const std::string comment = testing::Chunk(
      "tEXt", "Comment" + std::string(1, '\0') + std::string(40 << 20, 'x'));
  WriteBytes(dir.path() / "big.png",
             testing::WithChunkAfterHeader(picture, comment));
  WriteBytes(dir.path() / "small.png", picture);
  const RunResult run = RunTrkpng(dir.path(), {"-q", "big.png"},
                                  {.address_space_limit = 24u << 20});
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(RunTrkpng(dir.path(), {"-q", "small.png"}).status, 0);
  EXPECT_TRUE(ReadBytes(dir.path() / "big.trk") ==
              ReadBytes(dir.path() / "small.trk"));

  const std::string padding(
      (std::size_t{64} << 20) + 1 - picture.size() - 12 - 8, 'x');
  WriteBytes(
      dir.path() / "huge.png",
      testing::WithChunkAfterHeader(
          picture,
          testing::Chunk("tEXt", "Comment" + std::string(1, '\0') + padding)));
  ASSERT_EQ(fs::file_size(dir.path() / "huge.png"),
            (std::size_t{64} << 20) + 1);
  const RunResult huge = RunTrkpng(dir.path(), {"huge.png"});
  EXPECT_EQ(huge.status, 1);
  EXPECT_EQ(huge.err,
            "trkpng: huge.png: larger than 64 MiB, far more than a 320 x 200 "
            "picture takes\n");
  EXPECT_FALSE(fs::exists(dir.path() / "huge.trk"));
}

// An existing track image with other bytes is replaced only where the
// person at the terminal says yes when asked; a no, or the end of the
// input, leaves it; the same bytes are left as they are, unasked.
TEST(TrkpngPosixTest, TrackImageIsReplacedOnlyWhenTheAnswerIsYes) {
  testing::ScopedTempDir dir;
  const std::string drawn =
      testing::EncodePng({.colour_type = 3,
                          .samples = std::vector<std::uint8_t>(64000, 12),
                          .palette = testing::PreviewPalette()});
  WriteBytes(dir.path() / "summer.png", drawn);
  const std::string question =
      "SUMMER.trk is already there (57,607 bytes, "
      "changed ";
  const struct {
    const char* answer;
    bool replaced;
  } cases[] = {{"y", true}, {"yes", true}, {"n", false}, {"", false}};
  for (const auto& c : cases) {
    WriteBytes(dir.path() / "SUMMER.trk", kImage);
    const TerminalRun run =
        RunOnATerminal(dir.path(), {"-q", "summer.png", "-o", "SUMMER.trk"},
                       question, c.answer);
    EXPECT_NE(run.shown.find(question), std::string::npos) << run.shown;
    EXPECT_NE(run.shown.find("). Replace it? [y/N] "), std::string::npos)
        << run.shown;
    EXPECT_EQ(run.status, c.replaced ? 0 : 1) << c.answer << run.shown;
    EXPECT_EQ(ReadBytes(dir.path() / "SUMMER.trk") == kImage, !c.replaced)
        << c.answer;
  }
  // The very bytes: no question, nothing written.
  ASSERT_EQ(
      RunTrkpng(dir.path(), {"-q", "--force", "summer.png", "-o", "SUMMER.trk"})
          .status,
      0);
  const TerminalRun same =
      RunOnATerminal(dir.path(), {"-q", "summer.png", "-o", "SUMMER.trk"});
  EXPECT_EQ(same.status, 0) << same.shown;
  EXPECT_EQ(same.shown.find("Replace it?"), std::string::npos) << same.shown;
}

}  // namespace
}  // namespace crcsmth
