// What a replacement by the built program does to links, owners, modes,
// ACLs and extended attributes on a POSIX host.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/files.h"
#include "support/program.h"
#include "support/status_posix.h"
#include "support/temp_dir.h"
#include "support/traced_run.h"

namespace crcsmth {
namespace {

namespace fs = std::filesystem;
using testing::ChildEnd;
using testing::FirstArgumentOf;
using testing::KernelSetting;
using testing::ListNames;
using testing::ReadBytes;
using testing::ResultOf;
using testing::RunCrcsmth;
using testing::RunResult;
using testing::StatOf;
using testing::TracedRun;
using testing::WriteBytes;

using Names = std::set<std::string>;

const std::string kList = "SUMMER\r\n\r\n\r\n";
const std::string kPicture(65120, '\x07');

// An unprivileged user plants a link next to a picture of their own in a
// sticky, world-writable directory; root's conversion there must not write
// through it, as root's shell would not.
TEST(ProtectedLinkTest, LinkTheKernelRefusesIsNotFollowed) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "needs root";
  const KernelSetting protect("/proc/sys/fs/protected_symlinks", "1");
  if (!protect.set()) GTEST_SKIP() << "cannot turn on protected_symlinks";
  testing::ScopedTempDir dir;
  const fs::path victim = dir.path() / "victim";
  WriteBytes(victim, "root's own bytes");
  const fs::path shared = dir.path() / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  testing::GiveToUnprivilegedUser(shared);
  ASSERT_EQ(chown(shared.c_str(), 0, 0), 0);
  const ChildEnd planted = testing::RunInChild(
      [&] {
        std::ofstream(shared / "summer.cel", std::ios::binary) << kPicture;
        if (symlink(victim.c_str(), (shared / "SUMMER.trk").c_str()) != 0) {
          throw std::runtime_error("cannot plant the link");
        }
      },
      {.limits = {.unprivileged = true}});
  ASSERT_EQ(planted, ChildEnd::kReturned);

  const RunResult run = RunCrcsmth({"-c", "summer"}, {.directory = shared});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ReadBytes(victim), "root's own bytes");
  EXPECT_EQ(StatOf(victim).st_uid, 0u);
  EXPECT_TRUE(fs::is_symlink(shared / "SUMMER.trk"));
  EXPECT_EQ(ListNames(shared), (Names{"SUMMER.trk", "summer.cel"}));
}

class ReplacementTest : public ::testing::Test {
 protected:
  fs::path At(const fs::path& name) const { return dir_.path() / name; }

  testing::ScopedTempDir dir_;
};

// A link from the image to the picture, by any way of naming it, would turn
// the drawing into a track image.
TEST_F(ReplacementTest, ImageThatIsThePictureThroughALinkFails) {
  const struct {
    const char* name;
    const char* picture;
    const char* link;  // SUMMER.trk's symbolic link, or nullptr: a hard link
  } cases[] = {
      {"symbolic_link", "summer.cel", "summer.cel"},
      {"picture_in_another_case", "Summer.CEL", "Summer.CEL"},
      {"link_through_a_directory", "summer.cel", "../work/summer.cel"},
      {"hard_link", "summer.cel", nullptr},
  };
  for (const auto& c : cases) {
    const fs::path work = At("work");
    fs::remove_all(work);
    fs::create_directory(work);
    const fs::path picture = work / c.picture;
    WriteBytes(picture, kPicture);
    if (c.link != nullptr) {
      fs::create_symlink(c.link, work / "SUMMER.trk");
    } else {
      fs::create_hard_link(picture, work / "SUMMER.trk");
    }
    const RunResult run = RunCrcsmth({"-c", "summer"}, {.directory = work});
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(ReadBytes(picture), kPicture) << c.name;
    EXPECT_EQ(ListNames(work).size(), 2u) << c.name;
  }
}

// Root may write any file, but one without a single write bit is read-only
// as DOS's attribute is, for root as well.
TEST_F(ReplacementTest, NoWriteBitIsReadOnlyForRootToo) {
  WriteBytes(At("tracks.lst"), kList);
  WriteBytes(At("summer.cel"), kPicture);
  WriteBytes(At("SUMMER.trk"), "old image");
  for (const char* file : {"tracks.lst", "SUMMER.trk"}) {
    ASSERT_EQ(chmod(At(file).c_str(), 0444), 0);
  }
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-a", "x"},
        {"-r", "summer"},
        {"-c", "summer"}}) {
    EXPECT_EQ(RunCrcsmth(arguments, {.directory = dir_.path()}).status, 1)
        << arguments[0];
  }
  EXPECT_EQ(ReadBytes(At("tracks.lst")), kList);
  EXPECT_EQ(ReadBytes(At("SUMMER.trk")), "old image");
  EXPECT_EQ(ListNames(dir_.path()),
            (Names{"SUMMER.trk", "summer.cel", "tracks.lst"}));
  // One write bit, even another user's, and root writes it as before.
  ASSERT_EQ(chmod(At("tracks.lst").c_str(), 0404 | 0020), 0);
  EXPECT_EQ(RunCrcsmth({"-a", "x"}, {.directory = dir_.path()}).status,
            testing::RunningAsRoot() ? 0 : 1);
}

// A link that leads to no file is refused, wherever it points: the file it
// names is never created, nor anything else.
TEST_F(ReplacementTest, LinkThatLeadsToNoFileIsRefused) {
  WriteBytes(At("summer.cel"), kPicture);
  for (const std::string& points_to :
       {std::string("nowhere.trk"), std::string("missing/nowhere.trk"),
        At("nowhere.trk").string()}) {
    for (const char* link : {"SUMMER.trk", "tracks.lst"}) {
      fs::remove(At(link));
      fs::create_symlink(points_to, At(link));
    }
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-a", "x"}, {"-c", "summer"}}) {
      EXPECT_EQ(RunCrcsmth(arguments, {.directory = dir_.path()}).status, 1)
          << arguments[0] << " " << points_to;
    }
    EXPECT_EQ(ListNames(dir_.path()),
              (Names{"SUMMER.trk", "summer.cel", "tracks.lst"}))
        << points_to;
  }
}

// Another run that keeps the list locked past the wait makes the edit fail
// and leaves the list as it was.
TEST_F(ReplacementTest, EditWaitsForALockOnlySoLong) {
  WriteBytes(At("tracks.lst"), kList);
  const int held = open(At("tracks.lst").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const auto start = std::chrono::steady_clock::now();
  const RunResult run = RunCrcsmth({"-a", "x"}, {.directory = dir_.path()});
  const auto waited = std::chrono::steady_clock::now() - start;
  close(held);
  EXPECT_EQ(run.status, 1);
  // About ten seconds, as promised; never much less.
  EXPECT_GE(waited, std::chrono::seconds(9));
  EXPECT_EQ(ReadBytes(At("tracks.lst")), kList);
  EXPECT_EQ(ListNames(dir_.path()), Names{"tracks.lst"});
}

// The new file reaches the disk before it takes the old one's name, and the
// directory after, so a power loss leaves one whole file or the other. The
// new file is made, renamed and synced through one handle of the directory.
TEST_F(ReplacementTest, NewFileIsSyncedBeforeTheRenameAndTheDirectoryAfter) {
  WriteBytes(At("tracks.lst"), kList);
  WriteBytes(At("summer.cel"), kPicture);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-a", "x"}, {"-c", "summer"}}) {
    const TracedRun traced(
        dir_.path(), {"-e", "trace=openat,fsync,rename,renameat,renameat2"},
        arguments);
    if (!traced.traced()) GTEST_SKIP() << "no strace here";
    ASSERT_EQ(traced.run().status, 0) << arguments[0];
    const int created = traced.Find("O_EXCL");
    ASSERT_GE(created, 0) << arguments[0];
    const std::string file = ResultOf(traced.Line(created));
    const std::string directory = FirstArgumentOf(traced.Line(created));
    const int synced = traced.Find("fsync(" + file + ")", created);
    const int renamed = traced.Find("rename", created);
    ASSERT_GE(renamed, 0) << arguments[0];
    // A new image is renamed only into a free name (renameat2), an
    // existing list over the old one.
    EXPECT_EQ(traced.Line(renamed).find(arguments[0] == "-c"
                                            ? "renameat2(" + directory + ", "
                                            : "renameat(" + directory + ", "),
              0u)
        << traced.Line(renamed);
    EXPECT_NE(traced.Line(renamed).find(
                  arguments[0] == "-c" ? "RENAME_NOREPLACE) = 0" : ") = 0"),
              std::string::npos)
        << traced.Line(renamed);
    EXPECT_NE(traced.Line(renamed).find(", " + directory + ", \""),
              std::string::npos)
        << traced.Line(renamed);
    const int directory_synced =
        traced.Find("fsync(" + directory + ")", renamed);
    EXPECT_GT(synced, created) << arguments[0];
    EXPECT_GT(renamed, synced) << arguments[0];
    EXPECT_GT(directory_synced, renamed) << arguments[0];
  }
}

// A signal that ends a run, arriving while the new file stands beside the
// target (here at its first sync), leaves the old or the new bytes and no
// stray file: it takes effect only once the new file is renamed or gone.
// Real-time signals too, and an SIGABRT or SIGSYS that another process
// sends (strace logs real-time signals by their place after SIGRTMIN, 32).
TEST_F(ReplacementTest, StopSignalDuringTheWriteLeavesNoNewFileBehind) {
  const std::string added = "SUMMER\r\nX\r\n\r\n\r\n";
  const std::string removed = "\r\n\r\n";
  const struct {
    const char* sent;
    const char* logged;
  } signals[] = {
      {"SIGTERM", "SIGTERM"},     {"SIGINT", "SIGINT"},
      {"SIGHUP", "SIGHUP"},       {"SIGQUIT", "SIGQUIT"},
      {"SIGUSR1", "SIGUSR1"},     {"SIGUSR2", "SIGUSR2"},
      {"SIGALRM", "SIGALRM"},     {"SIGVTALRM", "SIGVTALRM"},
      {"SIGPROF", "SIGPROF"},     {"SIGXCPU", "SIGXCPU"},
      {"SIGPWR", "SIGPWR"},       {"SIGIO", "SIGIO"},
      {"SIGSTKFLT", "SIGSTKFLT"}, {"SIGSYS", "SIGSYS"},
      {"SIGABRT", "SIGABRT"},     {"34", "SIGRT_2"},
      {"50", "SIGRT_18"},         {"64", "SIGRT_32"},
  };
  for (const auto [sent, logged] : signals) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-a", "x"},
          {"-r", "summer"},
          {"-c", "summer"}}) {
      WriteBytes(At("tracks.lst"), kList);
      WriteBytes(At("summer.cel"), kPicture);
      WriteBytes(At("SUMMER.trk"), "old image");
      const TracedRun traced(
          dir_.path(),
          {"-e", "trace=fsync", "-e",
           std::string("inject=fsync:signal=") + sent + ":when=1"},
          arguments);
      if (!traced.traced()) GTEST_SKIP() << "no strace here";
      const std::string what = sent + (" " + arguments[0]);
      EXPECT_GE(traced.Find(std::string("--- ") + logged), 0) << what;
      EXPECT_EQ(ListNames(dir_.path()),
                (Names{"SUMMER.trk", "summer.cel", "tracks.lst"}))
          << what;
      const std::string list = ReadBytes(At("tracks.lst"));
      EXPECT_TRUE(list == kList || list == added || list == removed) << what;
      const std::string image = ReadBytes(At("SUMMER.trk"));
      EXPECT_TRUE(image == "old image" || image.size() == 57607u) << what;
    }
  }
}

// The new file is made beside the file a link leads to, never in the
// current directory, where the rename could not reach it.
TEST_F(ReplacementTest, NewFileIsMadeBesideTheTargetItself) {
  fs::create_directory(At("store"));
  WriteBytes(At("store/real.lst"), kList);
  fs::create_directory(At("work"));
  fs::create_symlink("../store/real.lst", At("work/tracks.lst"));
  // -y shows the directory each descriptor stands for.
  const TracedRun traced(At("work"), {"-y", "-e", "trace=openat,renameat"},
                         {"-a", "x"});
  if (!traced.traced()) GTEST_SKIP() << "no strace here";
  EXPECT_EQ(traced.run().status, 0);
  const int created = traced.Find("O_EXCL");
  ASSERT_GE(created, 0);
  std::string store = fs::canonical(At("store")).string();
  store.insert(0, 1, '<').push_back('>');
  EXPECT_NE(traced.Line(created).find(store + ", \"real.lst."),
            std::string::npos)
      << traced.Line(created);
  const int renamed = traced.Find("renameat(", created);
  ASSERT_GE(renamed, 0);
  EXPECT_NE(traced.Line(renamed).find(store + ", \"real.lst\")"),
            std::string::npos)
      << traced.Line(renamed);
  EXPECT_EQ(ListNames(At("work")), Names{"tracks.lst"});
  EXPECT_EQ(ListNames(At("store")), Names{"real.lst"});
  EXPECT_EQ(ReadBytes(At("store/real.lst")), "SUMMER\r\nX\r\n\r\n\r\n");
}

// What a watcher of `path` (an editor, a sync tool) is told of a write
// to it, a change of its attributes or its close after writing, from now
// until Events() is asked.
class Watch {
 public:
  explicit Watch(const fs::path& path)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(inotify_add_watch(fd_, path.c_str(),
                                IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE),
              0);
  }
  ~Watch() { close(fd_); }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  std::uint32_t Events() const {
    alignas(inotify_event) char buffer[4096];
    std::uint32_t events = 0;
    for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        events |= event->mask;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return events;
  }

 private:
  int fd_;
};

// A run that fails leaves its target looking as unchanged as it is: no
// watcher hears of a write or a close after writing (a full disk here,
// where the new file cannot be written), though the target is opened to
// be read; a run that succeeds changes another file in its place.
TEST_F(ReplacementTest, FailedRunTellsNoWatcherOfAChange) {
  WriteBytes(At("tracks.lst"), kList);
  WriteBytes(At("summer.cel"), kPicture);
  WriteBytes(At("SUMMER.trk"), "old image");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-a", "x"}, {"-c", "summer"}}) {
    const fs::path target =
        At(arguments[0] == "-a" ? "tracks.lst" : "SUMMER.trk");
    const Watch watch(target);
    const RunResult run = RunCrcsmth(
        arguments,
        {.directory = dir_.path(), .limits = {.file_size_limit = 4}});
    EXPECT_EQ(run.status, 1) << arguments[0];
    EXPECT_EQ(watch.Events(), 0u) << arguments[0];
  }
  EXPECT_TRUE(ReadBytes(At("SUMMER.trk")) == "old image");
  EXPECT_EQ(ReadBytes(At("tracks.lst")), kList);
}

}  // namespace
}  // namespace crcsmth
