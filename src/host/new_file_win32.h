#ifndef CRCSMTH_HOST_NEW_FILE_WIN32_H_
#define CRCSMTH_HOST_NEW_FILE_WIN32_H_

// The new file of a replacement, beside its target, and how it takes the
// target's place.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/handle_win32.h"

namespace crcsmth {

// Letters for the names of the run's own files, different in every run.
class Letters {
 public:
  Letters();
  std::wstring Next();

 private:
  std::uint64_t seed_;
};

// A new file beside `target` (a path as a wide call takes it), with
// `attributes`, under a name of its own that no other file has:
// NAME.xxxxxx.tmp, cut short to fit (see BesideName). It is removed when the
// object goes, unless it took the target's place. Raises a Failure where it
// cannot be created.
class NewFile {
 public:
  NewFile(const std::wstring& target, DWORD attributes);
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Writes `piece` in one write; raises a Failure unless all of it was.
  void Write(std::span<const std::byte> piece);

  // Flushes the file to the disk and closes it.
  void Sync();

  // Renames the file to `target`, where no file was, written through to the
  // disk; a file that came meanwhile is replaced. REQUIRES: Sync().
  void RenameOver(const std::wstring& target);

  // Puts the file in the place of the existing file `target`, keeping what
  // ReplaceFileW keeps (see replace_win32.h). Another run may be replacing
  // it at the same moment, so that it is missing for an instant: that is
  // waited for, and where it stays missing, the file takes its name as a new
  // one. On a failure `target` is as it was. REQUIRES: Sync().
  void ReplaceOver(const std::wstring& target);

 private:
  // A name beside `target` that no file has at the moment.
  std::wstring FreeNameBeside(const std::wstring& target,
                              std::wstring_view extension);

  Letters letters_;
  Handle file_;
  std::wstring path_;
};

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_NEW_FILE_WIN32_H_
