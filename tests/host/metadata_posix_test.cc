// What a replacement by the built program keeps of the old file on a POSIX
// host: owner, group, mode, ACLs and extended attributes, as far as the user
// may keep them and the file system holds them.
#include <acl/libacl.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/files.h"
#include "support/program.h"
#include "support/status_posix.h"
#include "support/temp_dir.h"
#include "support/traced_run.h"

extern char** environ;

namespace crcsmth {
namespace {

namespace fs = std::filesystem;
using testing::ListNames;
using testing::ReadBytes;
using testing::RunCrcsmth;
using testing::RunResult;
using testing::StatOf;
using testing::TracedRun;
using testing::User;
using testing::WriteBytes;

using Names = std::set<std::string>;

const std::string kList = "SUMMER\r\n\r\n\r\n";
const std::string kAdded = "SUMMER\r\nX\r\n\r\n\r\n";
const std::string kPicture(65120, '\x07');
constexpr std::size_t kImageSize = 57607;

// Replaces tracks.lst and SUMMER.trk in `work` with an add and a
// conversion, as the unprivileged user where `unprivileged` says so.
void ReplaceListAndImage(const fs::path& work, bool unprivileged) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-a", "x"}, {"-c", "summer"}}) {
    const RunResult run = RunCrcsmth(
        arguments,
        {.directory = work, .limits = {.unprivileged = unprivileged}});
    EXPECT_EQ(run.status, 0) << arguments[0] << " " << unprivileged;
  }
}

bool NotSupported(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

// Sets the ACL of `type` given as text; false where the file system has no
// ACLs.
bool SetAcl(const fs::path& path, acl_type_t type, const char* text) {
  const acl_t acl = acl_from_text(text);
  EXPECT_NE(acl, nullptr) << text;
  const int set = acl_set_file(path.c_str(), type, acl);
  const int error = errno;
  acl_free(acl);
  EXPECT_TRUE(set == 0 || NotSupported(error)) << path << " " << error;
  return set == 0;
}

bool SetAttribute(const fs::path& path, const char* name,
                  const std::string& value) {
  return setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

class MetadataTest : public ::testing::Test {
 protected:
  fs::path At(const fs::path& name) const { return dir_.path() / name; }

  testing::ScopedTempDir dir_;
};

// Two players share a game folder through a group; each edit keeps the list
// in that group, so the other may still edit it.
TEST_F(MetadataTest, MemberOfTheGroupKeepsTheGroup) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "needs root to make users";
  constexpr unsigned kGroup = 4242;
  const User owner{4001, 4001, {kGroup}};
  const User member{4002, 4002, {kGroup}};
  const fs::path game = At("game");
  fs::create_directory(game);
  testing::GiveToUnprivilegedUser(game);
  ASSERT_EQ(chown(game.c_str(), owner.uid, kGroup), 0);
  ASSERT_EQ(chmod(game.c_str(), 0775), 0);
  WriteBytes(game / "tracks.lst", kList);
  ASSERT_EQ(chown((game / "tracks.lst").c_str(), owner.uid, kGroup), 0);
  ASSERT_EQ(chmod((game / "tracks.lst").c_str(), 0664), 0);

  for (const auto& [user, name] :
       {std::pair{member, "winter"}, std::pair{owner, "autumn"},
        std::pair{member, "spring"}}) {
    const RunResult run =
        RunCrcsmth({"-a", name}, {.directory = game, .limits = {.user = user}});
    EXPECT_EQ(run.status, 0) << name;
    const struct stat list = StatOf(game / "tracks.lst");
    EXPECT_EQ(list.st_uid, user.uid) << name;
    EXPECT_EQ(list.st_gid, kGroup) << name;
    EXPECT_EQ(list.st_mode & 07777, 0664u) << name;
  }
  EXPECT_EQ(ReadBytes(game / "tracks.lst"),
            "SUMMER\r\nWINTER\r\nAUTUMN\r\nSPRING\r\n\r\n\r\n");
}

TEST_F(MetadataTest, RootKeepsOwnerAndGroup) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "needs root";
  WriteBytes(At("tracks.lst"), kList);
  ASSERT_EQ(chown(At("tracks.lst").c_str(), 4001, 4242), 0);
  EXPECT_EQ(RunCrcsmth({"-a", "x"}, {.directory = dir_.path()}).status, 0);
  EXPECT_EQ(StatOf(At("tracks.lst")).st_uid, 4001u);
  EXPECT_EQ(StatOf(At("tracks.lst")).st_gid, 4242u);
}

std::string AclText(const fs::path& path) {
  const acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
  if (acl == nullptr) return "none";
  char* text = acl_to_any_text(acl, nullptr, ',', 0);
  std::string result = text != nullptr ? text : "unreadable";
  acl_free(text);
  acl_free(acl);
  return result;
}

std::string Attribute(const fs::path& path, const char* name) {
  char value[64];
  const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? "missing" : std::string(value, static_cast<size_t>(size));
}

// ACLs and extended attributes come over to the new file, for root and for
// the file's owner alike.
TEST_F(MetadataTest, AclAndExtendedAttributesAreKept) {
  const char kAcl[] = "user::rw-,user:4003:rw-,group::r--,mask::rw-,other::r--";
  for (const bool unprivileged : {false, true}) {
    const fs::path work = At(unprivileged ? "theirs" : "mine");
    fs::create_directory(work);
    testing::GiveToUnprivilegedUser(work);
    WriteBytes(work / "tracks.lst", kList);
    WriteBytes(work / "summer.cel", kPicture);
    WriteBytes(work / "SUMMER.trk", "old image");
    for (const char* file : {"tracks.lst", "SUMMER.trk"}) {
      const fs::path path = work / file;
      testing::GiveToUnprivilegedUser(path);
      if (!SetAcl(path, ACL_TYPE_ACCESS, kAcl)) {
        GTEST_SKIP() << "no ACLs on this file system";
      }
      ASSERT_TRUE(SetAttribute(path, "user.origin", "drawn by hand")) << path;
    }
    ReplaceListAndImage(work, unprivileged);
    for (const char* file : {"tracks.lst", "SUMMER.trk"}) {
      EXPECT_EQ(AclText(work / file), kAcl) << file << " " << unprivileged;
      EXPECT_EQ(Attribute(work / file, "user.origin"), "drawn by hand")
          << file << " " << unprivileged;
    }
    EXPECT_EQ(ReadBytes(work / "SUMMER.trk").size(), kImageSize);
  }
}

// A user who may write the list through an ACL entry or the others' bits,
// but is not in its group, replaces it: the new file is in that user's own
// group, so the old group's rights would go to another group; they are cut
// down to what everyone else had. Named entries and the mask stay.
TEST_F(MetadataTest, GroupThatCannotBeKeptGetsNoMoreThanOthers) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "needs root to make users";
  const User writer{4003, 4003, {}};
  const struct {
    const char* name;
    const char* acl;  // nullptr: the mode alone
    mode_t mode;
    const char* acl_after;
    mode_t mode_after;
  } cases[] = {
      {"mode", nullptr, 0676, "user::rw-,group::rw-,other::rw-", 0666},
      {"acl", "user::rw-,user:4003:rw-,group::rwx,mask::rwx,other::r--", 0,
       "user::rw-,user:4003:rw-,group::r--,mask::rwx,other::r--", 0674},
  };
  for (const auto& c : cases) {
    const fs::path work = At(c.name);
    fs::create_directory(work);
    ASSERT_EQ(chown(work.c_str(), writer.uid, writer.gid), 0);
    const fs::path list = work / "tracks.lst";
    WriteBytes(list, kList);
    ASSERT_EQ(chown(list.c_str(), 4001, 4242), 0);
    if (c.acl != nullptr) {
      if (!SetAcl(list, ACL_TYPE_ACCESS, c.acl)) GTEST_SKIP() << "no ACLs";
    } else {
      ASSERT_EQ(chmod(list.c_str(), c.mode), 0);
    }
    const RunResult run = RunCrcsmth(
        {"-a", "x"}, {.directory = work, .limits = {.user = writer}});
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(ReadBytes(list), kAdded) << c.name;
    const struct stat after = StatOf(list);
    EXPECT_EQ(after.st_uid, writer.uid) << c.name;
    EXPECT_EQ(after.st_gid, writer.gid) << c.name;
    EXPECT_EQ(after.st_mode & 07777, c.mode_after) << c.name;
    EXPECT_EQ(AclText(list), c.acl_after) << c.name;
  }
}

// The same on a file system without ACLs (as the kernel says where it has
// none: EOPNOTSUPP), where the group's rights are the mode's group bits:
// the owner, who is not in the file's group, replaces it, and the group
// gets no more than everyone else had, 0664 becoming 0644.
TEST_F(MetadataTest, GroupThatCannotBeKeptWithoutAclsGetsNoMoreThanOthers) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "needs root to make users";
  const User writer{4003, 4003, {}};
  const struct {
    mode_t mode;
    mode_t mode_after;
  } cases[] = {{0664, 0644}, {0670, 0600}, {0775, 0755}, {0606, 0606}};
  for (const auto& c : cases) {
    const fs::path work = At("no_acls_" + std::to_string(c.mode));
    fs::create_directory(work);
    ASSERT_EQ(chown(work.c_str(), writer.uid, writer.gid), 0);
    const fs::path list = work / "tracks.lst";
    WriteBytes(list, kList);
    ASSERT_EQ(chown(list.c_str(), writer.uid, 4242), 0);
    ASSERT_EQ(chmod(list.c_str(), c.mode), 0);
    const TracedRun traced(work,
                           {"-e", "trace=fgetxattr,fsetxattr", "-e",
                            "inject=fgetxattr,fsetxattr:error=EOPNOTSUPP"},
                           {"-a", "x"}, nullptr, CRCSMTH_PROGRAM,
                           {.user = writer});
    if (!traced.traced()) GTEST_SKIP() << "no strace here";
    EXPECT_GE(traced.Find("EOPNOTSUPP"), 0) << std::oct << c.mode;
    EXPECT_EQ(traced.run().status, 0) << std::oct << c.mode;
    EXPECT_EQ(ReadBytes(list), kAdded);
    const struct stat after = StatOf(list);
    EXPECT_EQ(after.st_gid, writer.gid);
    EXPECT_EQ(after.st_mode & 07777, c.mode_after) << std::oct << c.mode;
  }
}

// In a directory with a default ACL, a new image gets exactly what any
// program that creates a file with mode 0666 gets there, so that the named
// users of the ACL may write it as they may write any other new file.
TEST_F(MetadataTest, NewFileGetsWhatAnyNewFileGetsThere) {
  const fs::path work = At("work");
  fs::create_directory(work);
  WriteBytes(work / "summer.cel", kPicture);
  if (!SetAcl(work, ACL_TYPE_DEFAULT,
              "user::rwx,user:4003:rwx,group::r-x,mask::rwx,other::r-x")) {
    GTEST_SKIP() << "no ACLs on this file system";
  }
  const int probe = open((work / "probe").c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  ASSERT_GE(probe, 0);
  close(probe);
  EXPECT_EQ(RunCrcsmth({"-c", "summer"}, {.directory = work}).status, 0);
  EXPECT_EQ(AclText(work / "SUMMER.trk"), AclText(work / "probe"));
  EXPECT_EQ(StatOf(work / "SUMMER.trk").st_mode,
            StatOf(work / "probe").st_mode);
}

// A file capability that lets a program bind low ports, as setcap writes it.
std::string FileCapability() {
  const std::uint32_t words[] = {0x02000001, 1u << 10, 0, 0, 0};
  std::string bytes;
  for (const std::uint32_t word : words) {
    for (int shift = 0; shift < 32; shift += 8) {
      bytes += static_cast<char>((word >> shift) & 0xFF);
    }
  }
  return bytes;
}

// The system's own namespaces are the system's: a user's replacement leaves
// out the "security." attributes it may not set (and would fail on), and
// nobody's replacement carries file capabilities over. Root keeps the rest.
TEST_F(MetadataTest, SystemAttributesAreLeftToTheSystem) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "needs root to label files";
  for (const bool unprivileged : {true, false}) {
    const fs::path work = At(unprivileged ? "theirs" : "roots");
    fs::create_directory(work);
    testing::GiveToUnprivilegedUser(work);
    const fs::path list = work / "tracks.lst";
    WriteBytes(list, kList);
    testing::GiveToUnprivilegedUser(list);
    ASSERT_TRUE(SetAttribute(list, "user.origin", "drawn by hand"));
    if (!SetAttribute(list, "security.crcsmth", "label") ||
        !SetAttribute(list, "trusted.crcsmth", "root's note") ||
        !SetAttribute(list, "security.capability", FileCapability())) {
      GTEST_SKIP() << "cannot set system attributes here";
    }
    const RunResult run = RunCrcsmth(
        {"-a", "x"},
        {.directory = work, .limits = {.unprivileged = unprivileged}});
    EXPECT_EQ(run.status, 0) << unprivileged;
    EXPECT_EQ(ReadBytes(list), kAdded) << unprivileged;
    EXPECT_EQ(Attribute(list, "user.origin"), "drawn by hand") << unprivileged;
    EXPECT_EQ(Attribute(list, "security.crcsmth"),
              unprivileged ? "missing" : "label");
    EXPECT_EQ(Attribute(list, "trusted.crcsmth"),
              unprivileged ? "missing" : "root's note");
    EXPECT_EQ(Attribute(list, "security.capability"), "missing")
        << unprivileged;
  }
}

// Set-user-ID, set-group-ID and sticky bits come back as they were, after
// an edit by root or by the file's owner.
TEST_F(MetadataTest, SetIdBitsComeBack) {
  for (const bool unprivileged : {false, true}) {
    for (const mode_t mode : {04755u, 02775u, 06664u, 01644u}) {
      const fs::path work = At("work");
      fs::remove_all(work);
      fs::create_directory(work);
      testing::GiveToUnprivilegedUser(work);
      for (const char* file : {"tracks.lst", "SUMMER.trk"}) {
        WriteBytes(work / file, file == std::string("tracks.lst") ? kList : "");
        testing::GiveToUnprivilegedUser(work / file);
        ASSERT_EQ(chmod((work / file).c_str(), mode), 0);
      }
      WriteBytes(work / "summer.cel", kPicture);
      ReplaceListAndImage(work, unprivileged);
      for (const char* file : {"tracks.lst", "SUMMER.trk"}) {
        EXPECT_EQ(StatOf(work / file).st_mode & 07777, mode)
            << file << " " << std::oct << mode << " " << unprivileged;
      }
      EXPECT_EQ(ReadBytes(work / "SUMMER.trk").size(), kImageSize);
    }
  }
}

// Where the file system refuses a mode, an owner or an attribute (a
// kernel's FAT says EPERM, a FUSE one ENOSYS, others EOPNOTSUPP), the
// replacement goes ahead without it, as cp does; any other error still
// fails it and leaves the old file.
TEST_F(MetadataTest, WhatTheFileSystemCannotHoldIsLeftOut) {
  const struct {
    const char* error;
    int status;
  } cases[] = {{"EPERM", 0}, {"ENOSYS", 0}, {"EOPNOTSUPP", 0}, {"EIO", 1}};
  for (const auto& c : cases) {
    const fs::path list = At("tracks.lst");
    WriteBytes(list, kList);
    ASSERT_TRUE(SetAttribute(list, "user.origin", "drawn by hand"));
    const TracedRun traced(
        dir_.path(),
        {"-e", "trace=fchown,fchmod,fsetxattr", "-e",
         std::string("inject=fchown,fchmod,fsetxattr:error=") + c.error},
        {"-a", "x"});
    if (!traced.traced()) GTEST_SKIP() << "no strace here";
    if (c.status == 0) {
      EXPECT_GE(traced.Find("fchmod("), 0) << c.error;
    }
    EXPECT_EQ(traced.run().status, c.status) << c.error;
    EXPECT_EQ(ReadBytes(list), c.status == 0 ? kAdded : kList) << c.error;
    EXPECT_EQ(ListNames(dir_.path()), Names{"tracks.lst"}) << c.error;
  }
}

// Of the errors of keeping the owner and group, only those that mean that
// the file system or its server keeps no such owner are passed over (root
// mapped to nobody on a network share, an owner a user namespace cannot
// map); a device error or a full group quota fails the run, the old file
// kept with its owner and group.
TEST_F(MetadataTest, OwnerThatCannotBeKeptForWantOfRoomFailsTheRun) {
  const struct {
    const char* error;
    int status;
  } cases[] = {{"EPERM", 0}, {"EINVAL", 0}, {"ENOSYS", 0}, {"EOPNOTSUPP", 0},
               {"EIO", 1},   {"EDQUOT", 1}, {"ENOSPC", 1}, {"EROFS", 1}};
  for (const auto& c : cases) {
    const fs::path list = At("tracks.lst");
    WriteBytes(list, kList);
    const TracedRun traced(dir_.path(),
                           {"-e", "trace=fchown", "-e",
                            std::string("inject=fchown:error=") + c.error},
                           {"-a", "x"});
    if (!traced.traced()) GTEST_SKIP() << "no strace here";
    EXPECT_GE(traced.Find("fchown("), 0) << c.error;
    EXPECT_EQ(traced.run().status, c.status) << c.error;
    EXPECT_EQ(ReadBytes(list), c.status == 0 ? kAdded : kList) << c.error;
    EXPECT_EQ(ListNames(dir_.path()), Names{"tracks.lst"}) << c.error;
  }
}

// Runs `program` with `arguments`, its output thrown away; its exit status,
// or -1.
int RunTool(const std::string& program,
            const std::vector<std::string>& arguments) {
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const int fd : {0, 1, 2}) {
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
  }
  pid_t child;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr,
                                  argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string FirstThere(std::initializer_list<const char*> paths) {
  for (const char* path : paths) {
    if (access(path, X_OK) == 0) return path;
  }
  return "";
}

// A FAT file system mounted through FUSE for the life of the object.
class FatMount {
 public:
  explicit FatMount(const fs::path& directory) : at_(directory / "stick") {
    const std::string mkfs =
        FirstThere({"/usr/sbin/mkfs.fat", "/sbin/mkfs.fat"});
    const std::string fusefat = FirstThere({"/usr/bin/fusefat"});
    unmount_ = FirstThere({"/usr/bin/fusermount", "/bin/fusermount",
                           "/usr/bin/fusermount3", "/bin/fusermount3"});
    if (mkfs.empty() || fusefat.empty() || unmount_.empty() ||
        access("/dev/fuse", R_OK | W_OK) != 0) {
      return;
    }
    const fs::path image = directory / "stick.img";
    fs::create_directory(at_);
    WriteBytes(image, "");
    fs::resize_file(image, 8 << 20);
    mounted_ = RunTool(mkfs, {image}) == 0 &&
               RunTool(fusefat, {"-o", "rw+", image, at_}) == 0;
  }
  ~FatMount() {
    if (mounted_) RunTool(unmount_, {"-u", at_});
  }
  FatMount(const FatMount&) = delete;
  FatMount& operator=(const FatMount&) = delete;

  bool mounted() const { return mounted_; }
  const fs::path& path() const { return at_; }

 private:
  fs::path at_;
  std::string unmount_;
  bool mounted_ = false;
};

// A FAT file system (a USB stick or SD card with the game) holds no modes,
// owners or extended attributes; every task works there all the same.
TEST_F(MetadataTest, EveryTaskWorksOnAFatFileSystem) {
  const FatMount stick(dir_.path());
  if (!stick.mounted()) GTEST_SKIP() << "no FUSE FAT mount here (fusefat)";
  const fs::path game = stick.path();
  WriteBytes(game / "tracks.lst", kList);
  WriteBytes(game / "summer.cel", kPicture);
  WriteBytes(game / "SUMMER.trk", "old image");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-a", "x"},
        {"-r", "summer"},
        {"-c", "summer"},
        {"-c", "winter"}}) {
    if (arguments[1] == "winter") WriteBytes(game / "winter.cel", kPicture);
    EXPECT_EQ(RunCrcsmth(arguments, {.directory = game}).status, 0)
        << arguments[0] << " " << arguments[1];
  }
  EXPECT_EQ(ReadBytes(game / "tracks.lst"), "X\r\n\r\n\r\n");
  EXPECT_EQ(ReadBytes(game / "SUMMER.trk").size(), kImageSize);
  EXPECT_EQ(ReadBytes(game / "WINTER.trk").size(), kImageSize);
  EXPECT_EQ(ListNames(game), (Names{"SUMMER.trk", "WINTER.trk", "summer.cel",
                                    "tracks.lst", "winter.cel"}));
}

}  // namespace
}  // namespace crcsmth
