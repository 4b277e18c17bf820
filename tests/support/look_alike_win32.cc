#include "support/look_alike_win32.h"

#include <windows.h>

#include <cstdlib>

#include "support/files.h"

namespace crcsmth::testing {

bool MakeLookAlike(const std::filesystem::path& file, const std::string& name) {
  // wine's own: the host's path of a Windows path.
  using UnixFileName = char* (*)(const wchar_t*);
  const auto unix_name =
      reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(GetProcAddress(
          GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (unix_name == nullptr) return false;
  char* from = unix_name(std::filesystem::absolute(file).wstring().c_str());
  if (from == nullptr) return false;
  const std::string source(from);
  HeapFree(GetProcessHeap(), 0, from);
  const std::string target = source.substr(0, source.rfind('/') + 1) + name;
  // start hands its words on as they are, quotes and all.
  if (target.find(' ') != std::string::npos) return false;
  const std::string command =
      "start /wait /unix /bin/cp " + source + " " + target;
  return std::system(command.c_str()) == 0 &&
         ListNames(file.parent_path()).count(name) == 1;
}

}  // namespace crcsmth::testing
