#ifndef CRCSMTH_DOS_LEAD_BYTES_H_
#define CRCSMTH_DOS_LEAD_BYTES_H_

#include <bitset>
#include <cstddef>
#include <string_view>

namespace crcsmth {

// Which bytes begin a character of two bytes in the code page that the
// program's bytes are in: on a double-byte code page (Japanese, Chinese,
// Korean) such a lead byte and the byte after it are one character, and the
// trail byte may look like a letter, a separator or a full stop. None by
// default, as in every single-byte code page and on Linux. A host whose
// code page has them sets them once, first thing in the run.
void SetLeadBytes(const std::bitset<256>& lead_bytes);

bool IsLeadByte(char byte);

// The number of bytes of the character that begins at `text[at]`: two for a
// lead byte with a byte after it, one otherwise. REQUIRES: at < text.size().
std::size_t CharacterLength(std::string_view text, std::size_t at);

}  // namespace crcsmth

#endif  // CRCSMTH_DOS_LEAD_BYTES_H_
