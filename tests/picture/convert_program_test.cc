// The -C task through the built program, on real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "picture/picture_bytes.h"
#include "support/files.h"
#include "support/program.h"
#include "support/rows.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

namespace fs = std::filesystem;
using testing::ExpectedImage;
using testing::ListNames;
using testing::PictureOfLength;
using testing::ReadBytes;
using testing::RunCrcsmth;
using testing::RunResult;
using testing::UsageText;
using testing::WriteBytes;

using Names = std::set<std::string>;

// Gives each test an empty directory of its own, which is also the working directory of the
// program, so relative track names resolve there and directory listings show every file a run
// leaves behind.
class ConvertTest : public ::testing::Test {
 protected:
  fs::path At(const fs::path& name) const { return dir_.path() / name; }

  RunResult Run(const std::vector<std::string>& arguments) const {
    return RunCrcsmth(arguments, {.directory = dir_.path()});
  }

  // Runs a conversion that must succeed: status 0, nothing written.
  void ExpectConverts(const std::vector<std::string>& arguments) const {
    const RunResult run = Run(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
  }

  // Runs a conversion that must fail: status 1 and the usage text.
  // A run that fails: status 1, the usage text, and one line of reason on
  // standard error, which the caller looks at.
  RunResult ExpectFails(const std::vector<std::string>& arguments) const {
    const RunResult run = Run(arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, UsageText());
    // The prefix is checked here for any failure; the wording after it differs by cause, so the
    // result is returned for the caller to compare.
    EXPECT_TRUE(run.err.starts_with("crcsmth: ")) << run.err;
    return run;
  }

  testing::ScopedTempDir dir_;
};

// ConvertTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class PictureLengthTest : public ConvertTest,
                          public ::testing::WithParamInterface<std::uint64_t> {
};

// The lengths sit on both sides of each boundary. 801 is the first length with a pixel, 1121 the
// first that reaches the canvas, and 7521 = 1121 + 20 * 320 the first that reaches the image.
// 64800 ends just before the last canvas row and 65120 fills it; 65121 has one byte too many. The
// image is 7 + 180 * 320 = 57607 bytes in every case, with zeros where the picture ends early.
TEST_P(PictureLengthTest, ImageHoldsPixelRows21To200) {
  const std::string picture = PictureOfLength(GetParam());
  WriteBytes(At("SUMMER.cel"), picture);
  ExpectConverts({"-c", "summer"});
  EXPECT_EQ(ListNames(dir_.path()), (Names{"SUMMER.cel", "SUMMER.trk"}));
  const std::string image = ReadBytes(At("SUMMER.trk"));
  EXPECT_EQ(image.size(), 57607u);
  EXPECT_TRUE(image == ExpectedImage(picture));
}

INSTANTIATE_TEST_SUITE_P(Lengths, PictureLengthTest,
                         ::testing::Values(801, 1120, 1121, 1200, 7520, 7521,
                                           64800, 64801, 65120, 65121, 100000));

// Lengths whose low 32 bits alone would give another verdict: 4 GiB + 800
// bytes would be too short, 5 GiB + 3 shorter than a whole canvas.
TEST_F(ConvertTest, LengthsPastFourGibibytesWork) {
  const std::string start = PictureOfLength(65120);
  for (const std::uint64_t length :
       {(std::uint64_t{4} << 30) + 800, (std::uint64_t{5} << 30) + 3}) {
    // Written afresh in each round, then extended by resize_file, which fills the added part with
    // zeros. The 65120 bytes of `start` already cover the whole canvas, so the image depends on
    // them alone, whatever the length.
    WriteBytes(At("SUMMER.cel"), start);
    fs::resize_file(At("SUMMER.cel"), length);
    // Here the track name is joined to the switch, where the other tests pass it as a separate
    // argument.
    ExpectConverts({"-csummer"});
    EXPECT_TRUE(ReadBytes(At("SUMMER.trk")) == ExpectedImage(start)) << length;
  }
}

TEST_F(ConvertTest, HeaderAndBytesOutsideTheCanvasChangeNothing) {
  const std::string picture = PictureOfLength(70000);
  std::string changed = picture;
  for (std::size_t i = 0; i < 800; ++i)
    changed[i] = static_cast<char>(~changed[i]);
  // Index 65120 is position 65121, the first byte past the last canvas pixel (800 + 201 * 320 =
  // 65120).
  for (std::size_t i = 65120; i < changed.size(); ++i) changed[i] = '\x55';
  WriteBytes(At("SUMMER.cel"), changed);
  ExpectConverts({"-c", "summer"});
  EXPECT_TRUE(ReadBytes(At("SUMMER.trk")) == ExpectedImage(picture));
}

TEST_F(ConvertTest, OlderImageIsReplacedByExactly57607Bytes) {
  const std::string picture = PictureOfLength(65120);
  WriteBytes(At("SUMMER.cel"), picture);
  // An old image longer than the new one would show a leftover tail if it were overwritten without
  // being cut; the shorter and the empty one must grow to full size.
  for (const std::size_t old_length : {100000u, 10u, 0u}) {
    WriteBytes(At("SUMMER.trk"), std::string(old_length, 'o'));
    ExpectConverts({"-c", "summer"});
    EXPECT_TRUE(ReadBytes(At("SUMMER.trk")) == ExpectedImage(picture))
        << old_length;
    EXPECT_EQ(ListNames(dir_.path()), (Names{"SUMMER.cel", "SUMMER.trk"}));
  }
}

TEST_F(ConvertTest, ConvertingTwiceGivesTheSameBytes) {
  WriteBytes(At("SUMMER.cel"), PictureOfLength(64800));
  ExpectConverts({"-c", "summer"});
  const std::string first = ReadBytes(At("SUMMER.trk"));
  // The first run creates the image and this one replaces it. The switch and the name are in
  // capitals here, which must lead to the same two files.
  ExpectConverts({"-C", "SUMMER"});
  EXPECT_TRUE(ReadBytes(At("SUMMER.trk")) == first);
}

TEST_F(ConvertTest, FindsPictureAndImageWhateverTheirCase) {
  const std::string picture = PictureOfLength(65120);
  WriteBytes(At("Summer.CEL"), picture);
  WriteBytes(At("summer.trk"), "old");
  ExpectConverts({"-c", "summer"});
  // Files that exist keep the spelling they have: the image goes into summer.trk, and no
  // SUMMER.trk appears beside it.
  EXPECT_EQ(ListNames(dir_.path()), (Names{"Summer.CEL", "summer.trk"}));
  EXPECT_TRUE(ReadBytes(At("summer.trk")) == ExpectedImage(picture));
}

// Directory parts are matched whatever their case, with either slash, with doubled slashes, and
// with . and .. in the path. A new image is named in capitals even though the picture beside it is
// not.
TEST_F(ConvertTest, TrackNameMayNameADirectory) {
  const std::string picture = PictureOfLength(65120);
  fs::create_directories(At("Tracks/old"));
  WriteBytes(At("Tracks/old/summer.cel"), picture);
  for (const char* name :
       {"tracks/old/summer", "TRACKS\\OLD\\SUMMER", "tracks//old//summer",
        "./Tracks/old/../old/summer"}) {
    // Makes each spelling create the image itself, so that one left by the round before cannot
    // pass for its result. In the first round there is nothing to remove, which fs::remove does
    // not treat as an error.
    fs::remove(At("Tracks/old/SUMMER.trk"));
    ExpectConverts({"-c", name});
    EXPECT_EQ(ListNames(At("Tracks/old")), (Names{"SUMMER.trk", "summer.cel"}))
        << name;
    EXPECT_TRUE(ReadBytes(At("Tracks/old/SUMMER.trk")) ==
                ExpectedImage(picture));
  }
  // A spelling such as TRACKS must find the existing directory, not make a second one or drop a
  // file at the top.
  EXPECT_EQ(ListNames(dir_.path()), Names{"Tracks"});
}

// Conversions to the same image at once each succeed and leave one whole
// image, never a mix and never a stray file.
TEST_F(ConvertTest, ConcurrentConversionsEachLeaveAWholeImage) {
  const std::string picture = PictureOfLength(65120);
  WriteBytes(At("SUMMER.cel"), picture);
  WriteBytes(At("SUMMER.trk"), "old image");
  const std::vector<std::vector<std::string>> runs(8, {"-c", "summer"});
  for (const RunResult& run :
       testing::RunCrcsmthTogether(runs, {.directory = dir_.path()})) {
    EXPECT_EQ(run.status, 0);
  }
  EXPECT_TRUE(ReadBytes(At("SUMMER.trk")) == ExpectedImage(picture));
  // The exact listing also catches a temporary file that one of the eight runs failed to clear
  // away.
  EXPECT_EQ(ListNames(dir_.path()), (Names{"SUMMER.cel", "SUMMER.trk"}));
}

// One command line that must fail, with the files it finds. `said` leaves out the leading
// "crcsmth: " and the final newline, which the test adds.
struct FailureCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* picture;  // a picture to put in place first, or nullptr
  std::uint64_t picture_length;
  const char* said;                 // the reason on standard error
  const char* directory = nullptr;  // a directory to make first
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// The reason the game's rule for names gives.
#define NOT_A_NAME                                                      \
  "not a name the game can use: one to eight characters before the "    \
  "extension, no second full stop, none of * ? \" + , : ; < = > [ ] | " \
  "and no control characters or characters from code 127 up"

// Most rows put a full-length picture under the very name asked for, or a near miss of it, so the
// run cannot fail for a missing or short file instead of the reason under test. Messages show the
// track name in capitals, so "a@" is reported as A@.cel. The 800-byte row is the longest length
// still refused; 801 converts in PictureLengthTest. In the last four rows the names differ by
// 0x20, as @ (0x40) and ` (0x60) do, which careless case folding would treat as equal.
const FailureCase kFailureCases[] = {
    {"missing_picture",
     {"-c", "summer"},
     nullptr,
     0,
     "SUMMER.cel: no such file"},
    {"empty_picture",
     {"-c", "summer"},
     "SUMMER.cel",
     0,
     "SUMMER.cel: holds 0 bytes, and a picture's pixels begin after byte "
     "800: it is too short to be a picture"},
    {"too_short_picture",
     {"-c", "summer"},
     "SUMMER.cel",
     800,
     "SUMMER.cel: holds 800 bytes, and a picture's pixels begin after byte "
     "800: it is too short to be a picture"},
    {"nine_character_name",
     {"-c", "summerset"},
     "SUMMERSET.cel",
     65120,
     "SUMMERSET.cel: " NOT_A_NAME},
    {"name_with_a_full_stop",
     {"-c", "summer.cel"},
     "SUMMER.CEL.cel",
     65120,
     "SUMMER.CEL.cel: " NOT_A_NAME},
    {"forbidden_character",
     {"-c", "sum+mer"},
     "SUM+MER.cel",
     65120,
     "SUM+MER.cel: " NOT_A_NAME},
    {"empty_name", {"-c"}, ".cel", 65120, ".cel: " NOT_A_NAME},
    {"missing_directory",
     {"-c", "nowhere/summer"},
     "SUMMER.cel",
     65120,
     "NOWHERE/SUMMER.cel: no such directory: NOWHERE"},
    {"picture_is_a_directory",
     {"-c", "summer"},
     nullptr,
     0,
     "SUMMER.cel: a directory, not a file",
     "SUMMER.cel"},
    // Only a to z fold; the other pairs that differ in bit 5 never match.
    {"at_is_not_a_backtick",
     {"-c", "a@"},
     "A`.cel",
     65120,
     "A@.cel: no such file"},
    {"caret_is_not_a_tilde",
     {"-c", "a^"},
     "A~.cel",
     65120,
     "A^.cel: no such file"},
    {"bracket_is_not_a_brace",
     {"-c", "x[/summer"},
     "X{/SUMMER.cel",
     65120,
     "X[/SUMMER.cel: no such directory: X[",
     "X{"},
    {"closing_bracket_is_not_a_brace",
     {"-c", "y]/summer"},
     "Y}/SUMMER.cel",
     65120,
     "Y]/SUMMER.cel: no such directory: Y]",
     "Y}"},
};

#undef NOT_A_NAME

class ConvertFailureTest : public ConvertTest,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ConvertFailureTest, FailsWithStatus1AndLeavesNoNewFile) {
  const FailureCase& c = GetParam();
  // The directory comes before the picture because some pictures go inside it, as X{/SUMMER.cel
  // does.
  if (c.directory != nullptr) fs::create_directory(At(c.directory));
  if (c.picture != nullptr) {
    WriteBytes(At(c.picture), PictureOfLength(c.picture_length));
  }
  // Taken after the set-up, so that any difference afterwards is the program's doing.
  const Names before = ListNames(dir_.path());
  const RunResult run = ExpectFails(c.arguments);
  EXPECT_EQ(run.err,
            testing::HostLines("crcsmth: " + std::string(c.said) + "\n"));
  EXPECT_EQ(ListNames(dir_.path()), before);
  if (c.directory != nullptr) {
    // The listing above does not look inside the directory. It may hold the picture placed there
    // or nothing, so a second entry would be a file the run left.
    EXPECT_LE(ListNames(At(c.directory)).size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertFailureTest,
                         ::testing::ValuesIn(kFailureCases),
                         testing::RowName());

}  // namespace
}  // namespace crcsmth
