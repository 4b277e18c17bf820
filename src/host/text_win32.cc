/*
 * Converts text between UTF-16 and either UTF-8 or the bytes of a code page, through the Windows
 * calls, each made once to measure and once to fill a string of that size. The code page functions
 * are strict: they give nullopt when a call fails or a loss is found. ConversionFor picks how a
 * loss shows itself, and ToCodePage may run FromCodePage on its own bytes to find one. The UTF-8
 * pair is lenient and gives a plain string, empty where measuring fails.
 */
#include "host/text_win32.h"

#include <windows.h>

namespace crcsmth {
namespace {

constexpr unsigned kUtf8 = 65001;
constexpr unsigned kGb18030 = 54936;

// The code pages for which Microsoft documents that the conversions take
// no flags at all.
bool TakesNoFlags(unsigned page) {
  // Asked for both directions, since a flag that a page does not take makes the Windows call fail
  // outright, whatever the text.
  switch (page) {
    case 42:     // Symbol
    case 50220:  // ISO 2022 Japanese
    case 50221:
    case 50222:
    case 50225:  // ISO 2022 Korean
    case 50227:  // ISO 2022 Simplified Chinese
    case 50229:  // ISO 2022 Traditional Chinese
    case 65000:  // UTF-7
      return true;
    default:
      return page >= 57002 && page <= 57011;  // ISCII
  }
}

int Length(std::size_t size) { return static_cast<int>(size); }

}  // namespace

CodePageConversion ConversionFor(unsigned page) {
  // With this flag invalid UTF-16, such as a lone surrogate, makes the call fail instead of being
  // replaced.
  if (page == kUtf8 || page == kGb18030) return {WC_ERR_INVALID_CHARS};
  if (TakesNoFlags(page)) return {.round_trip = true};
  return {WC_NO_BEST_FIT_CHARS, true};
}

std::optional<std::string> ToCodePage(std::wstring_view text, unsigned page,
                                      const CodePageConversion& conversion) {
  // The Windows calls treat a length of 0 as an error, so empty text would otherwise come back as
  // nullopt.
  if (text.empty()) return std::string();
  const char* default_char = conversion.default_char ? "?" : nullptr;
  BOOL used_default = FALSE;
  // Null where no default character is passed; used_default then stays FALSE and has no say in the
  // check below.
  BOOL* used = conversion.default_char ? &used_default : nullptr;
  const int size =
      WideCharToMultiByte(page, conversion.flags, text.data(),
                          Length(text.size()), nullptr, 0, default_char, used);
  if (size <= 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // A '?' in the text itself does not set used_default; only a character replaced by the default
  // one does.
  if (WideCharToMultiByte(page, conversion.flags, text.data(),
                          Length(text.size()), bytes.data(), size, default_char,
                          used) != size ||
      used_default) {
    return std::nullopt;
  }
  // A failed FromCodePage gives nullopt, which also compares unequal to the text.
  if (conversion.round_trip && FromCodePage(bytes, page) != text) {
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> ToCodePage(std::wstring_view text, unsigned page) {
  return ToCodePage(text, page, ConversionFor(page));
}

std::optional<std::wstring> FromCodePage(std::string_view bytes,
                                         unsigned page) {
  if (bytes.empty()) return std::wstring();
  const DWORD flags = TakesNoFlags(page) ? 0 : MB_ERR_INVALID_CHARS;
  const int size = MultiByteToWideChar(page, flags, bytes.data(),
                                       Length(bytes.size()), nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  if (MultiByteToWideChar(page, flags, bytes.data(), Length(bytes.size()),
                          text.data(), size) != size) {
    return std::nullopt;
  }
  return text;
}

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                       Length(text.size()), nullptr, 0);
  // Where measuring failed the string is empty, and the second call, given no room, writes
  // nothing.
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), Length(text.size()), wide.data(),
                      size);
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), Length(text.size()), nullptr,
                          0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), Length(text.size()),
                      bytes.data(), size, nullptr, nullptr);
  return bytes;
}

}  // namespace crcsmth
