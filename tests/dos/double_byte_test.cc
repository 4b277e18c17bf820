// Names in a double-byte code page: a lead byte and its trail byte are one
// character, whatever the trail byte looks like.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/dos_name.h"
#include "dos/lead_bytes.h"
#include "dos/shift_jis.h"
#include "failure/failure.h"

namespace crcsmth {
namespace {

using testing::kE;
using testing::kOmote;
using testing::kTo;

const std::string kToName = std::string(kTo) + "/SUMMER.CEL";
const std::string kOmoteName = std::string(kOmote) + "/SUMMER.CEL";

// The two katakana differ only in their trail bytes, 0x67 and 0x47, which are "g" and "G" in
// ASCII. A comparison that folded case byte by byte would call them equal.
TEST(DoubleByteTest, TrailBytesAreNeverUpperCased) {
  const testing::ShiftJisBytes shift_jis;
  EXPECT_EQ(UpperCased(std::string("a") + kTo + "z"),
            std::string("A") + kTo + "Z");
  EXPECT_FALSE(EqualIgnoringCase(kTo, kE));
  EXPECT_TRUE(
      EqualIgnoringCase(std::string("x") + kTo, std::string("X") + kTo));
}

// The trail byte of kOmote is 0x5C, the code of a backslash. It must stay inside the directory
// name, also when real backslashes stand on both sides.
TEST(DoubleByteTest, TrailBytesNeverSeparate) {
  const testing::ShiftJisBytes shift_jis;
  const DosPath path = ParseDosPath(kOmoteName);
  EXPECT_EQ(path.directories, std::vector<std::string>{kOmote});
  EXPECT_EQ(path.file, "SUMMER.CEL");
  EXPECT_EQ(ParseDosPath(std::string("A\\") + kOmote + "\\B.CEL").directories,
            (std::vector<std::string>{"A", kOmote}));
}

// Two bytes would fit into eight, but the lead byte lies above 126, which the rule refuses.
TEST(DoubleByteTest, TwoByteCharactersBreakTheEightThreeRule) {
  const testing::ShiftJisBytes shift_jis;
  EXPECT_FALSE(FollowsDosRule(std::string(kTo) + ".CEL"));
  EXPECT_THROW(ParseDosPath(std::string("A/") + kOmote + ".CEL"), Failure);
}

TEST(DoubleByteTest, LeadByteAtTheEndStandsAlone) {
  const testing::ShiftJisBytes shift_jis;
  // The byte at index 1 is a lead byte with nothing after it. A length of 2 would carry a walk
  // over the text past its end.
  EXPECT_EQ(CharacterLength("a\x83", 1), 1u);
  EXPECT_EQ(UpperCased("a\x83"), "A\x83");
}

// Single-byte code pages, and Linux, take every byte as a character.
TEST(DoubleByteTest, SingleBytesByDefault) {
  // Holds in any test order, because the ShiftJisBytes destructor clears the lead bytes again.
  EXPECT_FALSE(IsLeadByte('\x83'));
  EXPECT_EQ(UpperCased(kTo), kE);
  // The path is cut at 0x5C, and the slash right after it adds only an empty part, which is
  // dropped.
  EXPECT_EQ(ParseDosPath(kOmoteName).directories,
            std::vector<std::string>{"\x95"});
}

// Any two separators at the start will do, and server and share become the first directories. One
// at the start, or two further on, make no network path.
TEST(DosNameTest, TwoSeparatorsBeginANetworkPath) {
  for (const char* name : {"\\\\SERVER\\SHARE\\X.CEL", "//SERVER/SHARE/X.CEL",
                           "\\/SERVER//SHARE/X.CEL"}) {
    const DosPath path = ParseDosPath(name);
    EXPECT_TRUE(path.absolute) << name;
    EXPECT_TRUE(path.network) << name;
    EXPECT_EQ(path.directories, (std::vector<std::string>{"SERVER", "SHARE"}))
        << name;
  }
  EXPECT_FALSE(ParseDosPath("\\SERVER\\X.CEL").network);
  EXPECT_FALSE(ParseDosPath("A\\\\X.CEL").network);
}

}  // namespace
}  // namespace crcsmth
