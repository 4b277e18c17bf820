#ifndef CRCSMTH_DOS_CODE_PAGE_437_H_
#define CRCSMTH_DOS_CODE_PAGE_437_H_

#include <string>
#include <string_view>

namespace crcsmth {

// Text in code page 437, the character set of the PC's text screen, in which
// the game stores and shows its track names: one byte a character.

// The bytes of the UTF-8 text `text`. Each character takes the byte that the
// screen shows it for: ASCII stays as it is, "é" is 0x82, "░" is 0xB0, and
// the symbols the screen shows for control bytes ("☺" for 0x01, "♪" for
// 0x0D, "⌂" for 0x7F) give those bytes, as do the control characters
// themselves. Raises a Failure that names the first character with no byte
// there ("Д", "€", an emoji), and one for text that is not valid UTF-8.
std::string EncodeCodePage437(std::string_view text);

// `bytes` as UTF-8 text, each byte the character the screen shows for it:
// control bytes as their symbols ("☺", "♪", "⌂"), byte 0 as U+0000.
// EncodeCodePage437 gives the bytes back.
std::string DecodeCodePage437(std::string_view bytes);

}  // namespace crcsmth

#endif  // CRCSMTH_DOS_CODE_PAGE_437_H_
