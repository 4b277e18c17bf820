#ifndef CRCSMTH_HOST_FILES_H_
#define CRCSMTH_HOST_FILES_H_

// The program's files on the host, with DOS's conventions. Every name here is
// a name the program formed (see dos/dos_name.h): each part of it is looked up
// ignoring the case of a to z; where several entries of a directory match a
// part, whether one of them matches exactly or not, that is a failure: DOS
// never holds two such entries, and another user's look-alike must never
// stand in for the one meant. A failure raises a Failure whose reason is a
// few words about the file ("no such file"), the host's error text where
// there is one, and no path: the caller names the file as it was given.
// Nothing ever asks the user a question.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace crcsmth {

// The reason of a look-up that found no file.
inline constexpr char kNoSuchFile[] = "no such file";

// Whose rules a name follows.
enum class NameRule {
  kDos,   // a name the program formed, looked up as above
  kHost,  // a path the user gave a modern tool: the host's own, as it is
  // A track image or picture named to a modern tool: its directories are a
  // host path, as it is; its own name follows the 8.3 rule and is looked up
  // ignoring case, as the game's files are.
  kDosFile,
};

// What tells one existing file from another on the host, whatever name
// reaches it (a link, another case).
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// An existing regular file, open for reading only.
class InputFile {
 public:
  // Opens the file `name`. Raises a Failure when the name breaks the 8.3
  // rule, when there is no such file, when it is not a regular file (a
  // directory, a FIFO, a device: none is opened far enough to block) or
  // cannot be read. Never creates a file.
  static InputFile Open(std::string_view name, NameRule rule = NameRule::kDos);

  // One owner closes the file; a moved-from one holds none.
  InputFile(InputFile&& other) noexcept : handle_(other.handle_) {
    other.handle_ = kNoHandle;
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // The file's length in bytes.
  std::uint64_t Length() const;

  // Reads bytes.size() bytes from `offset` on. Raises a Failure unless every
  // one of them was read, past the end of the file among others.
  void ReadAt(std::uint64_t offset, std::span<std::byte> bytes) const;

  // What tells this file from every other, whatever name reaches it; no
  // other file has it while this one is open.
  FileIdentity Identity() const;

  // When the file's bytes last changed, in seconds since 1970 (UTC).
  std::int64_t ModifiedTime() const;

  // For the host layer: takes over the host's own handle of a regular file
  // open for reading.
  explicit InputFile(std::intptr_t handle) : handle_(handle) {}

 private:
  // No host's handle: -1 is no descriptor, and Windows's invalid handle.
  static constexpr std::intptr_t kNoHandle = -1;

  std::intptr_t handle_;  // the host's own handle of the open file
};

// The names of the regular files in the directory `folder` (a host path;
// "" or "." for the current one), in the host's text, in no set order.
// Raises a Failure where it cannot be listed.
std::vector<std::string> FileNamesIn(std::string_view folder);

// The identity of the existing file that `name` reaches, looked up by
// `rule`; nullopt where there is none. Raises a Failure as the look-up does.
std::optional<FileIdentity> IdentityOf(std::string_view name, NameRule rule);

// An exclusive lock on the existing file `name`, held until the object
// goes, for an editor that reads the file and replaces it whole
// (ReplaceWholeFile) before it lets go: every editor then sees the result of
// the one before, and none is lost. Where another run holds the lock, it
// waits for it, about ten seconds at most, then raises a Failure. Raises a
// Failure as InputFile::Open does, too.
class FileHold {
 public:
  explicit FileHold(std::string_view name);
  ~FileHold();
  FileHold(const FileHold&) = delete;
  FileHold& operator=(const FileHold&) = delete;

 private:
  std::intptr_t handle_;  // the host's own handle of what is held
};

// Replaces the file `name` whole with `pieces`, one after the other, each in
// one write: the bytes go to a new file beside it, which is synced to disk
// and then renamed over it. A missing file is created under the name as
// formed, in the directory that look-up found, as any program creates a
// file (the host's umask or the directory's default permissions apply).
// Once the file's directory is found, everything is done there through a
// handle of it, so no later change of another directory on the path moves
// the new file elsewhere. The new file's name is no longer than the
// target's wherever the target's is near the host's limit.
//
// An existing file is opened first as any writer would open it, so the host
// applies every rule and protection it has: where the name is a link, the
// file replaced is the one the host reaches through it, and a link it
// refuses to follow, or one that leads to no file, is a failure; the link
// itself stays. A file with no write permission at all (DOS's read-only
// attribute) is refused for every user, and so is one that the host
// protects from writers in a shared directory (Linux: fs.protected_regular)
// although opening it for writing would not ask. The new file keeps the old
// one's permission bits, its group where the user may keep it (owner and
// group for root; where not, the group's own rights are cut down to
// everyone else's), and its ACLs and extended attributes (only the user's
// own kind for an unprivileged user, and never file capabilities), each
// where the file system holds it; where it cannot, the file goes without.
//
// Where the look-up found no file, the new file takes the name only while
// it is still free: one that another program puts there meanwhile is never
// replaced unlooked-at, but goes through the rules for an existing file
// (and `check`) like any other. An existing file is replaced only while its
// name still holds it; one put in its place meanwhile is looked at again.
//
// Raises a Failure, before writing anything, when the name breaks the 8.3
// rule, an existing file may not be written or is not a regular file (the
// reason says what it is), or it is `source` (the file the bytes were read
// from, through any link or case-insensitive match), or `check` raises one;
// and when a write stores fewer bytes than asked or any other step fails
// (keeping the owner, the group, the permissions or the attributes among
// them, where the file system holds them). On every failure the file is
// byte for byte what it was (or still missing), it was never opened for
// writing, and the new file is gone.
struct Replacing {
  NameRule rule = NameRule::kDos;
  // The file the bytes were read from, which is never replaced.
  const InputFile* source = nullptr;
  // Asked of an existing file before it is replaced, with the very file
  // that would be replaced open for reading: raises a Failure to keep it.
  std::function<void(const InputFile& existing)> check;
};
void ReplaceWholeFile(std::string_view name,
                      std::initializer_list<std::span<const std::byte>> pieces,
                      const Replacing& how);

// Gives a replacement's bytes, piece after piece, each to `put`, which
// writes it at once: for bytes too many to hold (a long list streamed from
// its old file). It may be called again, for another attempt, and must then
// give the same bytes.
using PieceWriter = std::function<void(
    const std::function<void(std::span<const std::byte>)>& put)>;

// ReplaceWholeFile with the bytes that `write` gives.
void ReplaceWholeFileWith(std::string_view name, const PieceWriter& write,
                          const Replacing& how);
inline void ReplaceWholeFile(
    std::string_view name,
    std::initializer_list<std::span<const std::byte>> pieces,
    const InputFile* source = nullptr, NameRule rule = NameRule::kDos) {
  ReplaceWholeFile(name, pieces, Replacing{rule, source, nullptr});
}

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_FILES_H_
