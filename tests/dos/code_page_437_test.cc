/*
 * Checks the two directions of the code page 437 conversion against each other and against
 * written-out symbol tables. Decoding turns a byte string into UTF-8 text and is compared with the
 * tables for whole runs of bytes. Encoding goes back, is tied to decoding by a round trip over the
 * 256 bytes, and throws Failure for text it cannot express.
 */
#include "dos/code_page_437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "failure/failure.h"

namespace crcsmth {
namespace {

// What the screen shows for bytes 0x01 to 0x1F, 0x7F, and 0x80 to 0xFF.
constexpr char kControlSymbols[] = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr char kDeleteSymbol[] = "⌂";
constexpr char kUpperHalf[] =
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

// Both ends are included. The counter is an int because a char could not count past 0xFF to end
// the loop.
std::string Bytes(int first, int last) {
  std::string bytes;
  for (int byte = first; byte <= last; ++byte) {
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

TEST(CodePage437Test, ShowsEveryByteAsTheScreenDoes) {
  EXPECT_EQ(DecodeCodePage437(Bytes(0x01, 0x1F)), kControlSymbols);
  EXPECT_EQ(DecodeCodePage437(Bytes(0x20, 0x7E)), Bytes(0x20, 0x7E));
  EXPECT_EQ(DecodeCodePage437("\x7F"), kDeleteSymbol);
  EXPECT_EQ(DecodeCodePage437(Bytes(0x80, 0xFF)), kUpperHalf);
  // The length is given because a plain "\0" literal would arrive as an empty string.
  EXPECT_EQ(DecodeCodePage437(std::string(1, '\0')), std::string(1, '\0'));
}

TEST(CodePage437Test, EncodingGivesEveryByteBack) {
  std::set<std::string> shown;
  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    const std::string text = DecodeCodePage437(one);
    EXPECT_EQ(EncodeCodePage437(text), one) << byte;
    shown.insert(text);
  }
  EXPECT_EQ(shown.size(), 256u);  // no two bytes look alike
}

TEST(CodePage437Test, ControlCharactersAreTheirOwnBytes) {
  EXPECT_EQ(EncodeCodePage437("A\tB"), "A\tB");
  EXPECT_EQ(EncodeCodePage437("A\x7F"), "A\x7F");
  // A symbol and its raw control character share one byte: the note sign gives 0x0D, as a carriage
  // return would.
  EXPECT_EQ(EncodeCodePage437("CAF\xC3\x89 \xE2\x99\xAA"), "CAF\x90 \x0D");
}

struct Refusal {
  const char* text;
  const char* character;  // the first without a byte
};

// In the last row the precomposed e acute has a byte, so the combining accent after it is the
// character reported.
const Refusal kRefusals[] = {
    {"Дорога", "Д"},        {"5 €", "€"},
    {"🏎 GP", "🏎"},    {"¤", "¤"},
    {"ＳＵＭＭＥＲ", "Ｓ"}, {"caf\xC3\xA9\xCC\x81", "\xCC\x81"},
};

TEST(CodePage437Test, RefusesCharactersWithoutAByte) {
  for (const Refusal& refusal : kRefusals) {
    try {
      EncodeCodePage437(refusal.text);
      // Reached only when nothing was thrown; without it an accepted text would pass unnoticed.
      ADD_FAILURE() << refusal.text;
    } catch (const Failure& failure) {
      const std::string reason = failure.what();
      EXPECT_EQ(reason, "\"" + std::string(refusal.character) +
                            "\" has no byte in code page 437, the game's "
                            "character set");
    }
  }
}

// In order: a lone continuation byte, a cut-off character, two overlong slashes, a surrogate, a
// code point past U+10FFFF, an impossible lead byte, and a lead byte without its continuation.
TEST(CodePage437Test, RefusesTextThatIsNotUtf8) {
  for (const char* text :
       {"\x80", "A\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
        "\xF4\x90\x80\x80", "\xF8\x88\x80", "\xC3\x28"}) {
    EXPECT_THROW(EncodeCodePage437(text), Failure) << text;
  }
}

}  // namespace
}  // namespace crcsmth
