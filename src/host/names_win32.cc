// Names between the program's bytes, in the console's code page, and the
// host's text, UTF-8; devices as Windows takes them.
#include <windows.h>

#include <optional>

#include "failure/failure.h"
#include "host/host_files.h"
#include "host/text_win32.h"

namespace crcsmth {
namespace {

// The first character of `name` that has no byte in code page `page`.
std::wstring FirstWithoutByte(std::wstring_view name, unsigned page) {
  for (std::size_t i = 0; i < name.size();) {
    const bool pair = name[i] >= 0xD800 && name[i] <= 0xDBFF &&
                      i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
                      name[i + 1] <= 0xDFFF;
    const std::wstring_view character = name.substr(i, pair ? 2 : 1);
    if (!ToCodePage(character, page)) return std::wstring(character);
    i += character.size();
  }
  return {};
}

bool IsAsciiLetter(wchar_t c) { return c >= L'a' && c <= L'z'; }

}  // namespace

std::string HostName(std::string_view dos_bytes) {
  const std::optional<std::wstring> text = FromCodePage(dos_bytes, GetOEMCP());
  if (!text) Fail("the name is not text of the console's code page");
  return Utf8FromWide(*text);
}

std::string DosName(std::string_view host_name) {
  const std::optional<std::wstring> text = FromCodePage(host_name, CP_UTF8);
  if (!text) Fail("the name is not valid text");
  const unsigned page = GetOEMCP();
  std::optional<std::string> bytes = ToCodePage(*text, page);
  if (!bytes) {
    Fail("the name has a character the game cannot show: " +
         Utf8FromWide(FirstWithoutByte(*text, page)));
  }
  return std::move(*bytes);
}

std::optional<std::string> NetworkShare(const DosPath& dos) {
  if (dos.directories.size() < 2) {
    Fail("a network path names a server and a share first");
  }
  return "\\\\" + HostName(dos.directories[0]) + "\\" +
         HostName(dos.directories[1]);
}

// Names that DOS and Windows take for devices, whatever their extension.
// Windows 10 and 11 take the superscript digits for digits too.
bool IsDeviceName(std::string_view own_name) {
  const std::optional<std::wstring> text = FromCodePage(own_name, CP_UTF8);
  if (!text) return false;
  std::wstring base = text->substr(0, text->find(L'.'));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  for (wchar_t& c : base) {
    if (IsAsciiLetter(c)) c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  for (const wchar_t* device :
       {L"CON", L"PRN", L"AUX", L"NUL", L"CLOCK$", L"CONIN$", L"CONOUT$"}) {
    if (base == device) return true;
  }
  if (base.size() != 4 ||
      !(base.starts_with(L"COM") || base.starts_with(L"LPT"))) {
    return false;
  }
  const wchar_t digit = base[3];
  return (digit >= L'1' && digit <= L'9') || digit == L'\u00b9' ||
         digit == L'\u00b2' || digit == L'\u00b3';
}

}  // namespace crcsmth
