// Conversions between UTF-16 and a code page's bytes, by the rules that
// Microsoft documents for each code page. wine takes flags that Windows
// refuses, so the flags themselves are checked as well as the results.
#include "host/text_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "support/rows.h"

namespace crcsmth {
namespace {

struct ConversionCase {
  const char* name;
  unsigned page;
  CodePageConversion expected;
};

void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.name; }

// UTF-8 and GB18030 refuse WC_NO_BEST_FIT_CHARS and UTF-8 any default
// character; ISO 2022, ISCII, UTF-7 and Symbol refuse every flag.
const ConversionCase kConversionCases[] = {
    {"utf8", 65001, {WC_ERR_INVALID_CHARS, false, false}},
    {"gb18030", 54936, {WC_ERR_INVALID_CHARS, false, false}},
    {"iso_2022_japanese", 50220, {0, false, true}},
    {"iso_2022_korean", 50225, {0, false, true}},
    {"iscii_first", 57002, {0, false, true}},
    {"iscii_last", 57011, {0, false, true}},
    {"utf7", 65000, {0, false, true}},
    {"symbol", 42, {0, false, true}},
    {"us", 437, {WC_NO_BEST_FIT_CHARS, true, false}},
    {"cyrillic", 866, {WC_NO_BEST_FIT_CHARS, true, false}},
    {"japanese", 932, {WC_NO_BEST_FIT_CHARS, true, false}},
    {"after_iscii", 57012, {WC_NO_BEST_FIT_CHARS, true, false}},
};

class ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, AsksForWhatTheCodePageTakes) {
  const ConversionCase& c = GetParam();
  const CodePageConversion conversion = ConversionFor(c.page);
  EXPECT_EQ(conversion.flags, c.expected.flags);
  EXPECT_EQ(conversion.default_char, c.expected.default_char);
  EXPECT_EQ(conversion.round_trip, c.expected.round_trip);
}

INSTANTIATE_TEST_SUITE_P(CodePages, ConversionTest,
                         ::testing::ValuesIn(kConversionCases),
                         testing::RowName());

// On the UTF-8 code page every character has bytes.
TEST(ToCodePageTest, Utf8GivesEveryCharacterItsBytes) {
  EXPECT_EQ(ToCodePage(L"caf\u00e9", 65001), "caf\xc3\xa9");
  EXPECT_EQ(ToCodePage(L"\U0001F3C1", 65001), "\xf0\x9f\x8f\x81");
  EXPECT_EQ(ToCodePage(L"", 65001), "");
  EXPECT_EQ(ToCodePage(std::wstring(1, wchar_t{0xD800}) + L"x", 65001),
            std::nullopt);
}

TEST(ToCodePageTest, NoLookAlikeAndNoStandIn) {
  EXPECT_EQ(ToCodePage(L"caf\u00e9", 437), "caf\x82");
  EXPECT_EQ(ToCodePage(L"\U0001F3C1", 437), std::nullopt);
  EXPECT_EQ(ToCodePage(L"\uff33", 437), std::nullopt);  // full-width S
  EXPECT_EQ(ToCodePage(L"?", 437), "?");
}

// Where the flags that refuse look-alikes cannot be given, the bytes are
// converted back and compared.
TEST(ToCodePageTest, RoundTripFindsLookAlikes) {
  const CodePageConversion round_trip{.round_trip = true};
  EXPECT_EQ(ToCodePage(L"caf\u00e9", 437, round_trip), "caf\x82");
  EXPECT_EQ(ToCodePage(L"\uff33", 437, round_trip), std::nullopt);
  EXPECT_EQ(ToCodePage(L"\U0001F3C1", 437, round_trip), std::nullopt);
}

TEST(FromCodePageTest, RefusesBytesThatAreNoText) {
  EXPECT_EQ(FromCodePage("caf\x82", 437), L"caf\u00e9");
  EXPECT_EQ(FromCodePage("\x83\x67", 932), L"\u30c8");
  EXPECT_EQ(FromCodePage("a\x83", 932), std::nullopt);  // no trail byte
  EXPECT_EQ(FromCodePage("\xc3", 65001), std::nullopt);
}

}  // namespace
}  // namespace crcsmth
