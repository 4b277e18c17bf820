/*
 * Checks the rule for a DOS file name and the parsing of a path that ends in one. FollowsDosRule
 * judges a single name. ParseDosPath splits a path into its directories and its file, notes
 * whether it starts at the root, and throws Failure when the file part breaks the rule.
 */
#include "dos/dos_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failure/failure.h"

namespace crcsmth {
namespace {

struct NameCase {
  std::string name;
  bool valid;
};

// The base has one to eight characters and the extension, if there is one, at most three.
// Lower-case letters and inner blanks pass.
const NameCase kOwnNames[] = {
    {"SUMMER.CEL", true},
    {"SUMMER.trk", true},
    {"A", true},
    {"ABCDEFGH.CEL", true},
    {"ABCDEFGH", true},
    {"MY TRACK.CEL", true},
    {"A-B_C~1.CEL", true},
    {"ABCDEFGHI.CEL", false},  // nine characters before the extension
    {"ABCDEFGHI", false},
    {"A.B.CEL", false},  // a second full stop
    {"SUMMER.CEL.", false},
    {".CEL", false},  // empty base, as an empty track name gives
    {"", false},
    {"A.CELX", false},  // extension of four
    {"A*.CEL", false},
    {"A?.CEL", false},
    {"A\".CEL", false},
    {"A+.CEL", false},
    {"A,.CEL", false},
    {"A:.CEL", false},
    {"A;.CEL", false},
    {"A<.CEL", false},
    {"A=.CEL", false},
    {"A>.CEL", false},
    {"A[.CEL", false},
    {"A].CEL", false},
    {"A|.CEL", false},
    {"A\t.CEL", false},  // control characters
    {"A\x01.CEL", false},
    {"A\x1f.CEL", false},
    {"A\x7f.CEL", false},  // code 127 and up
    {"A\x80.CEL", false},
    {"\xe9T\xe9.CEL", false},
    {"A\xff.CEL", false},
};

TEST(DosNameTest, OwnNameFollowsTheEightThreeRule) {
  for (const NameCase& c : kOwnNames) {
    EXPECT_EQ(FollowsDosRule(c.name), c.valid) << '"' << c.name << '"';
  }
}

TEST(DosNameTest, SplitsOnBothSeparators) {
  const DosPath path = ParseDosPath("TRACKS/SUB\\SUMMER.CEL");
  EXPECT_FALSE(path.absolute);
  EXPECT_EQ(path.directories, (std::vector<std::string>{"TRACKS", "SUB"}));
  EXPECT_EQ(path.file, "SUMMER.CEL");
}

// Separators in a row inside a path count as one, even when the two kinds are mixed. At the very
// start two of them mean a network path instead, which double_byte_test.cc covers.
TEST(DosNameTest, EmptyDirectoryPartsAreDropped) {
  for (const char* name : {"TRACKS//SUMMER.CEL", "TRACKS\\/SUMMER.CEL"}) {
    const DosPath path = ParseDosPath(name);
    EXPECT_FALSE(path.absolute) << name;
    EXPECT_EQ(path.directories, std::vector<std::string>{"TRACKS"}) << name;
    EXPECT_EQ(path.file, "SUMMER.CEL") << name;
  }
  const DosPath up = ParseDosPath("..//PICS//SUMMER.CEL");
  EXPECT_EQ(up.directories, (std::vector<std::string>{"..", "PICS"}));
}

// The leading separator shows only in the flag; it adds no empty entry to the directories.
TEST(DosNameTest, LeadingSeparatorMakesThePathAbsolute) {
  for (const char* name : {"/TMP/X.CEL", "\\TMP/X.CEL"}) {
    const DosPath path = ParseDosPath(name);
    EXPECT_TRUE(path.absolute) << name;
    EXPECT_EQ(path.directories, std::vector<std::string>{"TMP"}) << name;
  }
}

// Directories may be longer than eight characters or have several full stops. A ".." is kept as a
// part of its own and does not cancel the directory before it.
TEST(DosNameTest, RuleHoldsForTheOwnNameOnly) {
  const DosPath path = ParseDosPath("A LONG DIRECTORY.NAME.X/../SUMMER.TRK");
  EXPECT_EQ(path.directories,
            (std::vector<std::string>{"A LONG DIRECTORY.NAME.X", ".."}));
  EXPECT_EQ(path.file, "SUMMER.TRK");
}

// A path that ends in a separator has an empty file part, which fails like the empty name does. In
// "DIR/A.B.CEL" the directory is fine and the second full stop in the file is what fails.
TEST(DosNameTest, RefusesBrokenNames) {
  for (const char* name :
       {".cel", "TRACKS/.cel", "TRACKS\\.cel", "TRACKS/", "TRACKS//",
        "TOOLONGNAME.CEL", "DIR/A.B.CEL", "/", ""}) {
    EXPECT_THROW(ParseDosPath(name), Failure) << name;
  }
}

}  // namespace
}  // namespace crcsmth
