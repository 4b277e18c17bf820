#ifndef CRCSMTH_HOST_TEXT_WIN32_H_
#define CRCSMTH_HOST_TEXT_WIN32_H_

// Text between Windows's UTF-16 and the bytes the programs hold: UTF-8 for
// a modern tool's text and host paths, a code page's bytes for what a DOS
// program would have seen.

#include <optional>
#include <string>
#include <string_view>

namespace crcsmth {

// How WideCharToMultiByte is asked for a code page's bytes. Microsoft
// documents that UTF-8 (65001) and GB18030 (54936) take no flag but
// WC_ERR_INVALID_CHARS and, for UTF-8, no default character; that some
// code pages (ISO 2022, ISCII, UTF-7, Symbol) take no flag at all; and that
// every other one takes WC_NO_BEST_FIT_CHARS with a default character that
// tells where a character had no byte.
struct CodePageConversion {
  unsigned long flags = 0;
  // A default character is passed, and its use means a character had no
  // byte.
  bool default_char = false;
  // The result is converted back to UTF-16 and compared, since nothing else
  // tells where a character had no byte.
  bool round_trip = false;
};
CodePageConversion ConversionFor(unsigned page);

// `text` in code page `page` as `conversion` asks for it, or nullopt where
// a character has no byte of its own there (never a look-alike, never a
// stand-in) or the text is not valid UTF-16.
std::optional<std::string> ToCodePage(std::wstring_view text, unsigned page,
                                      const CodePageConversion& conversion);

// The same, as ConversionFor(page) asks for it.
std::optional<std::string> ToCodePage(std::wstring_view text, unsigned page);

// `bytes` of code page `page` as UTF-16, or nullopt where they are not
// valid there (a lead byte without its trail byte, say).
std::optional<std::wstring> FromCodePage(std::string_view bytes, unsigned page);

// UTF-8 as UTF-16; bytes that are not UTF-8 become U+FFFD.
std::wstring WideFromUtf8(std::string_view text);

// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_TEXT_WIN32_H_
