// The file layer under conditions only a POSIX host makes: case-sensitive
// names, permission bits, links, FIFOs, file-size limits, other users.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dos/dos_name.h"
#include "failure/failure.h"
#include "host/file_bytes.h"
#include "host/files.h"
#include "host/new_file_posix.h"
#include "host/process.h"
#include "support/child.h"
#include "support/files.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

namespace fs = std::filesystem;
using testing::ChildEnd;
using testing::ListNames;
using testing::Piece;
using testing::ReadBytes;
using testing::ReadWhole;
using testing::RunInChild;
using testing::WriteBytes;

// stat follows links, so the mode is that of the file a link leads to. The mask drops the file
// type and keeps the permission, set-id and sticky bits, so the result compares directly with an
// octal mode such as 0640.
mode_t ModeOf(const char* path) {
  struct stat info;
  EXPECT_EQ(stat(path, &info), 0) << path;
  return info.st_mode & 07777;
}

// Runs each test in a directory of its own, so names can be relative and listings can be compared
// exactly. Tests are skipped where the file system treats "case" and "CASE" as one name, because
// look-alike files could not exist side by side there.
class PosixFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes("case", "");
    if (fs::exists("CASE")) GTEST_SKIP() << "names here ignore case already";
    // The probe must go, or it would turn up in the exact listings that tests compare.
    fs::remove("case");
  }

  testing::ScopedCurrentDir dir_;
};

// Every file and directory below the current one, with each file's bytes.
std::map<std::string, std::string> Tree() {
  std::map<std::string, std::string> tree;
  for (const fs::directory_entry& entry :
       fs::recursive_directory_iterator(".")) {
    // The marker makes empty directories count in a comparison too. Files are read whole, so this
    // suits only trees without FIFOs or endless devices.
    tree[entry.path().string()] =
        entry.is_directory() ? "(directory)" : ReadBytes(entry.path());
  }
  return tree;
}

// The reason of the Failure that `call` raises, or "(none)".
std::string ReasonOf(const std::function<void()>& call) {
  // Only a Failure is turned into text; any other exception passes through and fails the test. A
  // call that succeeds gives "(none)", which then differs from the expected reason.
  try {
    call();
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "(none)";
}

struct LookAlikeCase {
  const char* name;
  std::vector<const char*> files;  // made before, each holding its own name
  const char* looked_up;
};

// A look-up that finds several entries equal to a part, when a to z are
// taken as equal, fails for reading and for replacing, whether one of them
// is the exact name or not, and whether the part is a directory or the
// file; nothing changes.
TEST_F(PosixFilesTest, SeveralNamesThatMatchAPartFail) {
  // The look-up must not go on to see which match would serve: in directory_none_exact only
  // "Tracks" holds SUMMER.cel, and the two directories still make it fail. In the last row neither
  // directory has NEW.cel, and the reason is the ambiguous directory, not the missing file.
  const LookAlikeCase cases[] = {
      {"file_exact_among_them", {"SUMMER.cel", "summer.cel"}, "SUMMER.cel"},
      {"file_none_exact", {"summer.cel", "Summer.CEL"}, "SUMMER.cel"},
      {"directory_exact_among_them",
       {"TRACKS/SUMMER.cel", "tracks/SUMMER.cel"},
       "TRACKS/SUMMER.cel"},
      {"directory_none_exact",
       {"Tracks/SUMMER.cel", "tracks/x"},
       "TRACKS/SUMMER.cel"},
      {"deeper_directory",
       {"game/SUB/SUMMER.cel", "game/sub/SUMMER.cel"},
       "GAME/SUB/SUMMER.cel"},
      {"new_file_in_a_look_alike", {"TRACKS/x", "tracks/y"}, "TRACKS/NEW.cel"},
  };
  const std::string several = "several names match it, differing only in case";
  for (const LookAlikeCase& c : cases) {
    // Each row starts from an empty directory, so names left by one row cannot match in the next.
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
      fs::remove_all(entry.path());
    }
    for (const char* file : c.files) {
      // A plain file name has an empty parent path, which names no directory to create, so "."
      // takes its place.
      fs::create_directories(fs::path(file).parent_path().empty()
                                 ? fs::path(".")
                                 : fs::path(file).parent_path());
      WriteBytes(file, file);
    }
    // One snapshot serves both calls: a look-up that created something would show as much as a
    // replacement that did. As each file holds its own name, swapped contents would show too.
    const auto before = Tree();
    EXPECT_EQ(ReasonOf([&] { InputFile::Open(c.looked_up); }), several)
        << c.name;
    EXPECT_EQ(ReasonOf([&] { ReplaceWholeFile(c.looked_up, {Piece("x")}); }),
              several)
        << c.name;
    EXPECT_EQ(Tree(), before) << c.name;
  }
}

// Reasons are a few words about the file and never a path: the caller names
// the file as the user gave it.
TEST_F(PosixFilesTest, FailureReasonsNameNoPath) {
  fs::create_directory("tracks");
  fs::create_directory("SUMMER.cel");
  ASSERT_EQ(mkfifo("PIPE.cel", 0644), 0);
  fs::create_symlink("nowhere/real.trk", "DANGLING.trk");
  WriteBytes("READONLY.trk", "old");
  // This test does not change user, and root may write a 0444 file. For the reason to be the same
  // under root, it has to rest on the missing write bits and not on a refused open.
  ASSERT_EQ(chmod("READONLY.trk", 0444), 0);
  WriteBytes("SAME.trk", "same");
  // All rows share the files made above, which works because each call must fail and change
  // nothing; the checks after the loop confirm it. A missing directory is named by its own part
  // alone: "TRACKS/NOWHERE/A.trk" finds "tracks" and reports just NOWHERE.
  const struct {
    const char* name;
    std::function<void()> call;
    const char* reason;
  } cases[] = {
      {"missing_file", [] { InputFile::Open("WINTER.cel"); }, "no such file"},
      {"missing_directory", [] { InputFile::Open("NOWHERE/A.cel"); },
       "no such directory: NOWHERE"},
      {"missing_directory_for_a_new_file",
       [] { ReplaceWholeFile("TRACKS/NOWHERE/A.trk", {Piece("x")}); },
       "no such directory: NOWHERE"},
      {"missing_host_directory",
       [] {
         ReplaceWholeFile("out/a.png", {Piece("x")}, nullptr, NameRule::kHost);
       },
       "no such directory: out"},
      {"directory_as_a_file", [] { InputFile::Open("SUMMER.cel"); },
       "a directory, not a file"},
      {"directory_as_a_target",
       [] { ReplaceWholeFile("SUMMER.cel", {Piece("x")}); },
       "a directory, not a file"},
      {"fifo_as_a_file", [] { InputFile::Open("PIPE.cel"); },
       "a FIFO (a named pipe), not a file"},
      {"fifo_as_a_target", [] { ReplaceWholeFile("PIPE.cel", {Piece("x")}); },
       "a FIFO (a named pipe), not a file"},
      {"dangling_link_read", [] { InputFile::Open("DANGLING.trk"); },
       "a link that leads to no file"},
      {"dangling_link_replaced",
       [] { ReplaceWholeFile("DANGLING.trk", {Piece("x")}); },
       "a link that leads to no file"},
      {"no_write_bit", [] { ReplaceWholeFile("READONLY.trk", {Piece("x")}); },
       "the file is read-only"},
      {"the_file_being_read",
       [] {
         // The source is opened as "same.trk" and the target given as "SAME.trk", so comparing the
         // two names as written would miss that they are one file.
         const InputFile source = InputFile::Open("same.trk");
         ReplaceWholeFile("SAME.trk", {Piece("x")}, &source);
       },
       "it is the file being read, which is never replaced"},
      {"broken_name", [] { InputFile::Open("TOOLONGNAME.cel"); },
       kDosRuleReason},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReasonOf(c.call), c.reason) << c.name;
  }
  EXPECT_EQ(ListNames("."),
            (std::set<std::string>{"DANGLING.trk", "PIPE.cel", "READONLY.trk",
                                   "SAME.trk", "SUMMER.cel", "tracks"}));
  EXPECT_EQ(ReadBytes("READONLY.trk"), "old");
  EXPECT_EQ(ReadBytes("SAME.trk"), "same");
}

// What only a limit or another user brings about, in a child.
TEST_F(PosixFilesTest, FailureReasonsOfLimitsAndPermissions) {
  fs::create_directory("mine");
  // Ownership passes before ROOTS.trk is made, so the unprivileged user owns the directory but not
  // that file. It may create files there, and the refusal must come from the file itself.
  testing::GiveToUnprivilegedUser("mine");
  WriteBytes("mine/ROOTS.trk", "root's");
  ASSERT_EQ(chmod("mine/ROOTS.trk", 0644), 0);
  fs::create_directory("theirs");
  WriteBytes("theirs/OPEN.trk", "open to all");
  // The reverse case: anyone may write this file, but its directory lets only the owner create
  // names. Replacing needs a new file beside the old one, so a writable target is not enough.
  ASSERT_EQ(chmod("theirs/OPEN.trk", 0666), 0);
  ASSERT_EQ(chmod("theirs", 0755), 0);
  const std::string big(20000, 'n');
  const struct {
    const char* name;
    const char* target;
    testing::ChildLimits limits;
    const char* reason;
  } cases[] = {
      {"file_size_limit",
       "mine/BIG.trk",
       {.file_size_limit = 1000},
       "the disk is full"},
      {"another_users_file",
       "mine/ROOTS.trk",
       {.unprivileged = true},
       "permission denied"},
      {"directory_not_writable",
       "theirs/OPEN.trk",
       {.unprivileged = true},
       "cannot create a new file beside it: Permission denied"},
  };
  for (const auto& c : cases) {
    // Only root can switch to another user. Without root just the file-size row runs.
    if (c.limits.unprivileged && !testing::RunningAsRoot()) continue;
    std::string reason;
    const ChildEnd end = RunInChild(
        [&] {
          // Runs in the child, ahead of the write. Going past a file-size limit raises SIGXFSZ,
          // whose default action ends the process, whereas this test expects a Failure with a
          // reason.
          PrepareProcess();
          ReplaceWholeFile(c.target, {Piece(big)});
        },
        {.limits = c.limits, .reason = &reason});
    EXPECT_EQ(end, ChildEnd::kFailed) << c.name;
    EXPECT_EQ(reason, c.reason) << c.name;
  }
  // Neither the unfinished BIG.trk nor a temporary file may remain.
  EXPECT_EQ(ListNames("mine"), std::set<std::string>{"ROOTS.trk"});
  EXPECT_EQ(ListNames("theirs"), std::set<std::string>{"OPEN.trk"});
}

// The new file's name fits wherever the target's fits: a name near the
// host's limit, in bytes or in characters, is replaced and created alike.
TEST_F(PosixFilesTest, NamesNearTheLimitAreReplaced) {
  const long longest = pathconf(".", _PC_NAME_MAX);
  // pathconf returns -1 where there is no fixed limit. Stopping here keeps that from becoming a
  // huge unsigned size below, and leaves room for the subtractions.
  ASSERT_GT(longest, 20);
  const std::size_t most = static_cast<std::size_t>(longest);
  std::string two_byte_letters;
  // Adds two-byte letters while one more and the 4 bytes of ".png" still fit. With a limit of 255
  // it stops at 250 bytes, so the full name has 254 bytes but only 129 characters.
  while (two_byte_letters.size() + 2 + 4 <= most)
    two_byte_letters += "\xC3\xA9";
  // A suffix such as ".Ab12Cd.tmp" adds 11 bytes, so with a limit of 255 even the 246-byte name
  // would grow to 257 and needs a shortened temporary name.
  for (const std::string& name :
       {std::string(246 - 4, 'p') + ".png", std::string(most - 4, 'q') + ".png",
        two_byte_letters + ".png"}) {
    // The first round creates the file and the second replaces it; both need a temporary name that
    // fits.
    for (const char* bytes : {"new", "newer"}) {
      ReplaceWholeFile(name, {Piece(bytes)}, nullptr, NameRule::kHost);
      EXPECT_EQ(ListNames("."), std::set<std::string>{name}) << name.size();
      EXPECT_EQ(ReadBytes(name), bytes) << name.size();
    }
    fs::remove(name);
  }
}

// A shortened temporary name has no more bytes nor characters than the
// name it stands beside, splits no character, and still begins like it.
TEST(TemporaryNameTest, ShortenedNameIsNoLongerThanTheTarget) {
  const std::string emoji = "\xF0\x9F\x8F\x81";
  // The flags row shows why bytes alone are not enough: it has 244 bytes but 64 characters.
  // Dropping three flags frees 12 bytes for the 11-byte suffix, yet leaves 72 characters. The last
  // row is not valid UTF-8 and must still be cut without trouble.
  const std::string cases[] = {
      std::string(255, 'a'),
      std::string(120, 'b') + "\xC3\xA9\xC3\xA9\xC3\xA9.png",
      [&] {
        std::string flags;
        for (int i = 0; i < 60; ++i) flags += emoji;
        return flags + ".png";
      }(),
      std::string(40, 'c') + "\xFF\x80\x80" + std::string(40, 'd'),
  };
  const auto characters = [](const std::string& text) {
    std::size_t count = 0;
    for (const char c : text)
      count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
  };
  for (const std::string& name : cases) {
    const std::string plain = TemporaryName(name, "Ab12Cd", false);
    // Without shortening, the suffix is simply added whatever the length, so the 255-byte name
    // becomes 266 bytes.
    EXPECT_EQ(plain, name + ".Ab12Cd.tmp");
    const std::string shortened = TemporaryName(name, "Ab12Cd", true);
    EXPECT_LE(shortened.size(), name.size()) << name;
    EXPECT_LE(characters(shortened), characters(name)) << name;
    EXPECT_TRUE(shortened.ends_with(".Ab12Cd.tmp")) << shortened;
    const std::string prefix = shortened.substr(
        0, shortened.size() - std::string(".Ab12Cd.tmp").size());
    EXPECT_TRUE(name.starts_with(prefix)) << name;
    if (prefix.size() < name.size()) {
      // The first byte left out must begin a character; a continuation byte there would mean that
      // the cut fell inside one.
      EXPECT_NE(static_cast<unsigned char>(name[prefix.size()]) & 0xC0, 0x80u)
          << "a character split in " << name;
    }
  }
}

TEST_F(PosixFilesTest, NotRegularFilesFailWithoutBlocking) {
  ASSERT_EQ(mkfifo("FIFO.cel", 0644), 0);
  fs::create_symlink("/dev/zero", "DEVICE.cel");
  for (const char* name : {"FIFO.cel", "DEVICE.cel"}) {
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end. The child
    // and its time limit keep such a wait from hanging the whole test run.
    const ChildEnd end =
        RunInChild([name] { InputFile::Open(name); }, {.time_limit = 5});
    EXPECT_EQ(end, ChildEnd::kFailed) << name;
  }
}

TEST_F(PosixFilesTest, ReplacementRefusesAFifo) {
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  // The FIFO is reached through a link, so looking only at the type of the named entry would not
  // find it.
  fs::create_symlink("fifo", "SUMMER.trk");
  const ChildEnd end = RunInChild(
      [] { ReplaceWholeFile("SUMMER.trk", {Piece("x")}); }, {.time_limit = 5});
  EXPECT_EQ(end, ChildEnd::kFailed);
  EXPECT_TRUE(fs::is_fifo("fifo"));
  EXPECT_EQ(ListNames("."), (std::set<std::string>{"SUMMER.trk", "fifo"}));
}

TEST_F(PosixFilesTest, ReplacementKeepsPermissionBits) {
  WriteBytes("SUMMER.trk", "old");
  // An unusual mode, with nothing for the group but reading for others, is unlikely to come from a
  // default, so finding it afterwards shows that the old file's bits were carried over.
  ASSERT_EQ(chmod("SUMMER.trk", 0604), 0);
  ReplaceWholeFile("SUMMER.trk", {Piece("new")});
  EXPECT_EQ(ModeOf("SUMMER.trk"), 0604u);
  EXPECT_EQ(ReadBytes("SUMMER.trk"), "new");
}

TEST_F(PosixFilesTest, NewFileGetsOrdinaryPermissions) {
  // A new file should get 0666 less the umask: 0666 without 027 is 0640. The 0600 that mkstemp
  // gives would fail here. The umask belongs to the whole process, so it is put back before
  // anything else runs.
  const mode_t saved = umask(027);
  ReplaceWholeFile("SUMMER.trk", {Piece("new")});
  umask(saved);
  EXPECT_EQ(ModeOf("SUMMER.trk"), 0640u);
}

TEST_F(PosixFilesTest, SymbolicLinkStaysALink) {
  fs::create_directory("store");
  WriteBytes("store/real.trk", "old");
  fs::create_symlink("store/real.trk", "SUMMER.trk");
  // The new file has to replace the link's target, not the link. The listing of "store" also shows
  // that no temporary file stays beside the target.
  ReplaceWholeFile("SUMMER.trk", {Piece("new")});
  EXPECT_TRUE(fs::is_symlink("SUMMER.trk"));
  EXPECT_EQ(fs::read_symlink("SUMMER.trk"), "store/real.trk");
  EXPECT_EQ(ReadBytes("store/real.trk"), "new");
  EXPECT_EQ(ListNames("store"), std::set<std::string>{"real.trk"});
}

// A file-size limit stops the write part-way, as a disk that fills up does.
TEST_F(PosixFilesTest, FullDiskLeavesTheOldFileAndNoNewOne) {
  const std::string old(5000, 'o');
  WriteBytes("SUMMER.trk", old);
  const std::string big(20000, 'n');
  // The limits stop the write at three places: before the first byte, exactly after the 7 bytes of
  // "header!", and inside the second piece. The old file is larger than each limit, but it is
  // written here in the parent, which has none.
  for (const std::uint64_t limit : {0u, 7u, 1000u}) {
    const ChildEnd end = RunInChild(
        [&] {
          PrepareProcess();
          ReplaceWholeFile("SUMMER.trk", {Piece("header!"), Piece(big)});
        },
        {.limits = {.file_size_limit = limit}});
    EXPECT_EQ(end, ChildEnd::kFailed) << limit;
    EXPECT_EQ(ReadBytes("SUMMER.trk"), old) << limit;
    EXPECT_EQ(ListNames("."), std::set<std::string>{"SUMMER.trk"}) << limit;
  }
}

TEST_F(PosixFilesTest, FullDiskLeavesNoFileWhereThereWasNone) {
  const std::string big(20000, 'n');
  const ChildEnd end = RunInChild(
      [&] {
        PrepareProcess();
        ReplaceWholeFile("SUMMER.trk", {Piece(big)});
      },
      {.limits = {.file_size_limit = 1000}});
  EXPECT_EQ(end, ChildEnd::kFailed);
  // With no old file to keep, the first 1000 bytes must not stay behind under either the target's
  // name or a temporary one.
  EXPECT_TRUE(ListNames(".").empty());
}

// Root ignores permission bits, so the child drops to an unprivileged user
// in a directory that user owns.
TEST_F(PosixFilesTest, ReadOnlyFileFailsAndStaysUnchanged) {
  fs::create_directory("mine");
  testing::GiveToUnprivilegedUser("mine");
  WriteBytes("mine/SUMMER.trk", "old");
  // The user owns both the file and its directory, so it could create a new file and rename it
  // over this one. Only a check of the file's own write bits stops that.
  testing::GiveToUnprivilegedUser("mine/SUMMER.trk");
  ASSERT_EQ(chmod("mine/SUMMER.trk", 0444), 0);
  const ChildEnd end =
      RunInChild([] { ReplaceWholeFile("mine/SUMMER.trk", {Piece("new")}); },
                 {.limits = {.unprivileged = true}});
  EXPECT_EQ(end, ChildEnd::kFailed);
  EXPECT_EQ(ReadBytes("mine/SUMMER.trk"), "old");
  EXPECT_EQ(ListNames("mine"), std::set<std::string>{"SUMMER.trk"});
  // The same user may write it once it is writable: the refusal above was
  // the permission bits, not something else.
  ASSERT_EQ(chmod("mine/SUMMER.trk", 0644), 0);
  EXPECT_EQ(
      RunInChild([] { ReplaceWholeFile("mine/SUMMER.trk", {Piece("new")}); },
                 {.limits = {.unprivileged = true}}),
      ChildEnd::kReturned);
  EXPECT_EQ(ReadBytes("mine/SUMMER.trk"), "new");
}

TEST_F(PosixFilesTest, ReadOnlyFileCanBeRead) {
  WriteBytes("SUMMER.cel", "picture");
  ASSERT_EQ(chmod("SUMMER.cel", 0444), 0);
  testing::GiveToUnprivilegedUser(".");
  testing::GiveToUnprivilegedUser("SUMMER.cel");
  // The file's mode allows reading but not writing, and the child is not root, so Open succeeds
  // only if it asks for no write access.
  EXPECT_EQ(RunInChild([] { InputFile::Open("SUMMER.cel"); },
                       {.limits = {.unprivileged = true}}),
            ChildEnd::kReturned);
}

// The first run holds the file and replaces it; the second asks for the
// hold meanwhile, so it must wait and then see the first one's result.
TEST_F(PosixFilesTest, SecondHolderWaitsAndSeesTheFirstOnesResult) {
  WriteBytes("tracks.lst", "old");
  int ready[2];
  // The pipe tells the parent when the child has the hold. Without it the parent might take the
  // hold first and read "old".
  ASSERT_EQ(pipe(ready), 0);
  const pid_t first = fork();
  if (first == 0) {
    close(ready[0]);
    const FileHold hold("tracks.lst");
    const char signal = 'h';
    if (write(ready[1], &signal, 1) != 1) _exit(2);
    // Keeps the hold long enough for the parent to ask for it while the file still says "old". A
    // hold that did not wait would let the parent read that.
    usleep(300 * 1000);
    ReplaceWholeFile("tracks.lst", {Piece("first")});
    // _exit skips destructors and the rest of the test run, so the child does not clean up the
    // directory it shares with the parent. The hold's destructor is skipped as well, so the hold
    // lasts until the process ends.
    _exit(0);
  }
  // With the parent's copy of the write end closed, a child that dies early makes the read below
  // return 0, and the test fails instead of waiting forever.
  close(ready[1]);
  char signal;
  ASSERT_EQ(read(ready[0], &signal, 1), 1);
  close(ready[0]);
  {
    const FileHold hold("tracks.lst");
    // The file is opened by name only once the hold is granted, so this finds the file that the
    // child put in place.
    EXPECT_EQ(ReadWhole(InputFile::Open("tracks.lst")), "first");
  }
  int status = 0;
  // Collects the child and checks its exit code, since failures inside it would not reach the test
  // framework in this process.
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace crcsmth
