// Root's runs in directories that other users may write: what another user
// plants or swaps there never makes root write any other file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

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
using testing::KernelSetting;
using testing::ListNames;
using testing::ReadBytes;
using testing::RunCrcsmth;
using testing::RunInChild;
using testing::StatOf;
using testing::TracedRun;
using testing::WriteBytes;

using Names = std::set<std::string>;

const std::string kList = "SUMMER\r\n\r\n\r\n";
const std::string kPicture(65120, '\x07');
constexpr std::size_t kImageSize = 57607;

class SharedDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::RunningAsRoot()) GTEST_SKIP() << "needs root";
    WriteBytes(Victim(), "root's own bytes");
    ASSERT_EQ(chmod(Victim().c_str(), 0600), 0);
  }

  fs::path At(const fs::path& name) const { return dir_.path() / name; }
  // A file that only root may write, in a directory only root may enter.
  fs::path Victim() const { return At("secret/SUMMER.trk"); }

  void ExpectVictimUntouched() const {
    EXPECT_TRUE(ReadBytes(Victim()) == "root's own bytes");
    EXPECT_EQ(StatOf(Victim()).st_uid, 0u);
    EXPECT_EQ(ListNames(Victim().parent_path()), Names{"SUMMER.trk"});
  }

  // Runs `body` as the unprivileged user, as another user would.
  static void AsAnotherUser(const std::function<void()>& body) {
    ASSERT_EQ(RunInChild(body, {.limits = {.unprivileged = true}}),
              ChildEnd::kReturned);
  }

  testing::ScopedTempDir dir_;
  const bool made_ = fs::create_directory(dir_.path() / "secret") &&
                     chmod((dir_.path() / "secret").c_str(), 0700) == 0;
};

// Another user who owns a directory on the image's path swaps it for a link
// to a root-only directory while root's run stands between its check of
// the target and its new file (strace holds it there for two seconds).
// Everything after the check goes through the directory that was checked,
// whether the image was there already or is new.
TEST_F(SharedDirectoryTest, DirectorySwappedAfterTheCheckMovesNothing) {
  for (const bool image_there : {true, false}) {
    const fs::path home = At(image_there ? "home" : "home_of_a_new_image");
    fs::create_directories(home / "tracks");
    WriteBytes(home / "tracks/summer.cel", kPicture);
    if (image_there) WriteBytes(home / "tracks/SUMMER.trk", "their image");
    testing::GiveTreeToUnprivilegedUser(home);
    const auto swap = [&](const fs::path& log) {
      ASSERT_TRUE(testing::WaitForLogText(log, "SIG_BLOCK", 20));
      AsAnotherUser([&] {
        fs::rename(home / "tracks", home / "checked");
        fs::create_directory_symlink(Victim().parent_path(), home / "tracks");
      });
    };
    const TracedRun traced(home,
                           {"-e", "trace=rt_sigprocmask", "-e",
                            "inject=rt_sigprocmask:delay_enter=2000000:when=1"},
                           {"-c", "tracks/summer"}, swap);
    if (!traced.traced()) GTEST_SKIP() << "no strace here";
    ExpectVictimUntouched();
    EXPECT_EQ(traced.run().status, 0) << image_there;
    EXPECT_EQ(ReadBytes(home / "checked/SUMMER.trk").size(), kImageSize)
        << image_there;
    EXPECT_EQ(ListNames(home / "checked"), (Names{"SUMMER.trk", "summer.cel"}))
        << image_there;
  }
}

// The same swap, made right after root's run has read the picture, before
// it so much as looks for the image: the picture's directory, opened once,
// is where the image goes, whether one was there already or not.
TEST_F(SharedDirectoryTest, DirectorySwappedAfterThePictureIsReadMovesNothing) {
  for (const bool image_there : {true, false}) {
    const fs::path home = At(image_there ? "home" : "home_of_a_new_image");
    fs::create_directories(home / "att/sub");
    WriteBytes(home / "att/sub/summer.cel", kPicture);
    if (image_there) WriteBytes(home / "att/sub/SUMMER.trk", "their image");
    testing::GiveTreeToUnprivilegedUser(home);
    const auto swap = [&](const fs::path& log) {
      ASSERT_TRUE(testing::WaitForLogText(log, "pread64", 20));
      AsAnotherUser([&] {
        fs::rename(home / "att/sub", home / "att/checked");
        fs::create_directory_symlink(Victim().parent_path(), home / "att/sub");
      });
    };
    // Held right after the read of the picture itself (a sanitizer's
    // runtime reads files of its own).
    const TracedRun traced(
        home,
        {"-P", (home / "att/sub/summer.cel").string(), "-e", "trace=pread64",
         "-e", "inject=pread64:delay_exit=2000000:when=1"},
        {"-c", "att/sub/summer"}, swap);
    if (!traced.traced()) GTEST_SKIP() << "no strace here";
    ExpectVictimUntouched();
    EXPECT_EQ(traced.run().status, 0) << image_there;
    EXPECT_EQ(ReadBytes(home / "att/checked/SUMMER.trk").size(), kImageSize)
        << image_there;
    EXPECT_EQ(ListNames(home / "att/checked"),
              (Names{"SUMMER.trk", "summer.cel"}))
        << image_there;
  }
}

// Where the look-up found no image, another user's file that takes the name
// before the rename is never replaced unlooked-at: it goes through the
// rules for an existing file, and fs.protected_regular keeps root from it
// in a sticky directory, as it keeps root's shell.
TEST_F(SharedDirectoryTest,
       ImageThatAppearsDuringTheWriteIsNotReplacedUnasked) {
  const KernelSetting protect("/proc/sys/fs/protected_regular", "1");
  if (!protect.set()) GTEST_SKIP() << "cannot set fs.protected_regular";
  const fs::path shared = At("shared");
  fs::create_directory(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  WriteBytes(shared / "summer.cel", kPicture);
  const auto plant = [&](const fs::path& log) {
    ASSERT_TRUE(testing::WaitForLogText(log, "fsync", 20));
    AsAnotherUser([&] { WriteBytes(shared / "SUMMER.trk", "their image"); });
  };
  const TracedRun traced(
      shared,
      {"-e", "trace=fsync", "-e", "inject=fsync:delay_exit=2000000:when=1"},
      {"-c", "summer"}, plant);
  if (!traced.traced()) GTEST_SKIP() << "no strace here";
  EXPECT_EQ(traced.run().status, 1);
  EXPECT_TRUE(ReadBytes(shared / "SUMMER.trk") == "their image");
  EXPECT_NE(StatOf(shared / "SUMMER.trk").st_uid, 0u);
  EXPECT_EQ(ListNames(shared), (Names{"SUMMER.trk", "summer.cel"}));
}

// Root has tracks/ in a shared sticky directory; another user makes TRACKS/,
// the very name formed from "tracks/summer", with a picture of their own and
// a link to a root-only file as the image. Root's run uses neither folder.
TEST_F(SharedDirectoryTest, LookAlikeDirectoryOfAnotherUserIsNeverUsed) {
  const fs::path shared = At("shared");
  fs::create_directories(shared / "tracks");
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  WriteBytes(shared / "tracks/summer.cel", kPicture);
  AsAnotherUser([&] {
    fs::create_directory(shared / "TRACKS");
    WriteBytes(shared / "TRACKS/summer.cel", std::string(65120, '\x01'));
    fs::create_symlink(Victim(), shared / "TRACKS/SUMMER.trk");
  });
  for (const char* track : {"tracks/summer", "TRACKS/SUMMER"}) {
    EXPECT_EQ(RunCrcsmth({"-c", track}, {.directory = shared}).status, 1)
        << track;
  }
  ExpectVictimUntouched();
  EXPECT_EQ(ListNames(shared / "tracks"), Names{"summer.cel"});
  EXPECT_EQ(ListNames(shared / "TRACKS"), (Names{"SUMMER.trk", "summer.cel"}));
}

// Where fs.protected_regular is on, root's shell may not write another
// user's file in a sticky directory; neither may root's run. The kernel's
// own answer, for an open that may create the file, is checked beside each
// row. One test for all rows: the setting is the whole system's.
TEST_F(SharedDirectoryTest, ProtectedRegularRefusesAsTheKernelRefusesAWriter) {
  const struct {
    const char* name;
    const char* level;      // of fs.protected_regular
    mode_t directory_mode;  // of a directory that user 4001 owns
    unsigned list_owner;
    bool refused;
  } cases[] = {
      {"world_writable_off", "0", 01777, 4002, false},
      {"world_writable", "1", 01777, 4002, true},
      {"world_writable_level_2", "2", 01777, 4002, true},
      {"group_writable", "1", 01770, 4002, false},
      {"group_writable_level_2", "2", 01770, 4002, true},
      {"the_directory_owners_file", "2", 01777, 4001, false},
      {"not_sticky", "2", 0777, 4002, false},
  };
  for (const auto& c : cases) {
    const KernelSetting protect("/proc/sys/fs/protected_regular", c.level);
    if (!protect.set()) GTEST_SKIP() << "cannot set fs.protected_regular";
    const fs::path shared = At(c.name);
    fs::create_directory(shared);
    ASSERT_EQ(chown(shared.c_str(), 4001, 4001), 0);
    ASSERT_EQ(chmod(shared.c_str(), c.directory_mode), 0);
    const fs::path list = shared / "tracks.lst";
    WriteBytes(list, kList);
    ASSERT_EQ(chown(list.c_str(), c.list_owner, c.list_owner), 0);
    ASSERT_EQ(chmod(list.c_str(), 0666), 0);

    const int fd = open(list.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    EXPECT_EQ(fd < 0, c.refused) << c.name << ": the kernel disagrees";
    if (fd >= 0) close(fd);
    const int status = RunCrcsmth({"-a", "x"}, {.directory = shared}).status;
    EXPECT_EQ(status, c.refused ? 1 : 0) << c.name;
    EXPECT_EQ(ReadBytes(list) == kList, c.refused) << c.name;
    EXPECT_EQ(StatOf(list).st_uid, c.list_owner) << c.name;
    EXPECT_EQ(ListNames(shared), Names{"tracks.lst"}) << c.name;
  }
}

}  // namespace
}  // namespace crcsmth
