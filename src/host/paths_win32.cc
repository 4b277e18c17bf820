/*
 * Turns UTF-8 host paths into the UTF-16 form that wide calls take, and makes names for files
 * beside a target. CallPath decodes the text and refuses stream colons before LongForm measures
 * the full path and adds a prefix if needed. BesideName only joins strings, so its result may
 * outgrow MAX_PATH; NewFile therefore passes it through LongForm again.
 */
#include "host/paths_win32.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "failure/failure.h"
#include "host/text_win32.h"

namespace crcsmth {
namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";
constexpr std::wstring_view kNetworkPrefix = L"\\\\?\\UNC\\";
constexpr std::size_t kLongestName = 255;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsLetter(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// Whether a colon stands anywhere but after a drive letter.
bool NamesAStream(std::wstring_view path) {
  if (path.starts_with(kLongPrefix) || path.starts_with(kDevicePrefix)) {
    // Both prefixes are four characters long, so one length serves for either.
    path.remove_prefix(kLongPrefix.size());
    if (path.starts_with(L"UNC\\")) path.remove_prefix(4);
  }
  if (path.size() >= 2 && IsLetter(path[0]) && path[1] == L':') {
    path.remove_prefix(2);
  }
  return path.find(L':') != path.npos;
}

std::wstring FullPath(const std::wstring& path) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()),
                         buffer.data(), nullptr);
    if (length == 0) return path;
    // On success the length leaves out the terminating null, so it is below the buffer's size; a
    // buffer too small gives the size needed, null included, and the loop tries again.
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    buffer.resize(length + 1);
  }
}

}  // namespace

std::wstring CallPath(std::string_view path) {
  const std::optional<std::wstring> wide = FromCodePage(path, CP_UTF8);
  if (!wide) Fail("the name is not valid text");
  if (NamesAStream(*wide)) {
    Fail("a colon in a name, which Windows takes for a stream of another file");
  }
  return LongForm(*wide);
}

std::wstring LongForm(const std::wstring& path) {
  if (path.starts_with(kLongPrefix) || path.starts_with(kDevicePrefix)) {
    return path;
  }
  const std::wstring full = FullPath(path);
  if (full.size() < MAX_PATH) return path;
  if (full.size() > 2 && IsSeparator(full[0]) && IsSeparator(full[1])) {
    // The two leading separators give way to the prefix: \\server\share\x becomes
    // \\?\UNC\server\share\x.
    return std::wstring(kNetworkPrefix) + full.substr(2);
  }
  return std::wstring(kLongPrefix) + full;
}

std::wstring BesideName(const std::wstring& path, std::wstring_view letters,
                        std::wstring_view extension) {
  const std::size_t slash = path.find_last_of(L"\\/");
  const std::size_t own_start = slash == path.npos ? 0 : slash + 1;
  std::wstring own = path.substr(own_start);
  const std::size_t added = letters.size() + extension.size() + 2;
  if (own.size() + added > kLongestName) {
    // Six letters and "tmp" add 11 with the two full stops, so 244 units of the own name stay.
    std::size_t keep = kLongestName > added ? kLongestName - added : 0;
    // Never half a surrogate pair.
    if (keep > 0 && keep < own.size() && own[keep - 1] >= 0xD800 &&
        own[keep - 1] <= 0xDBFF) {
      --keep;
    }
    own.resize(std::min(keep, own.size()));
  }
  return path.substr(0, own_start) + own + L"." + std::wstring(letters) + L"." +
         std::wstring(extension);
}

}  // namespace crcsmth
