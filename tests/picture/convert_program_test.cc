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
  void ExpectFails(const std::vector<std::string>& arguments) const {
    const RunResult run = Run(arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, UsageText());
    EXPECT_EQ(run.err, "");
  }

  testing::ScopedTempDir dir_;
};

class PictureLengthTest : public ConvertTest,
                          public ::testing::WithParamInterface<std::uint64_t> {
};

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
    WriteBytes(At("SUMMER.cel"), start);
    fs::resize_file(At("SUMMER.cel"), length);
    ExpectConverts({"-csummer"});
    EXPECT_TRUE(ReadBytes(At("SUMMER.trk")) == ExpectedImage(start)) << length;
  }
}

TEST_F(ConvertTest, HeaderAndBytesOutsideTheCanvasChangeNothing) {
  const std::string picture = PictureOfLength(70000);
  std::string changed = picture;
  for (std::size_t i = 0; i < 800; ++i)
    changed[i] = static_cast<char>(~changed[i]);
  for (std::size_t i = 65120; i < changed.size(); ++i) changed[i] = '\x55';
  WriteBytes(At("SUMMER.cel"), changed);
  ExpectConverts({"-c", "summer"});
  EXPECT_TRUE(ReadBytes(At("SUMMER.trk")) == ExpectedImage(picture));
}

TEST_F(ConvertTest, OlderImageIsReplacedByExactly57607Bytes) {
  const std::string picture = PictureOfLength(65120);
  WriteBytes(At("SUMMER.cel"), picture);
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
  ExpectConverts({"-C", "SUMMER"});
  EXPECT_TRUE(ReadBytes(At("SUMMER.trk")) == first);
}

TEST_F(ConvertTest, FindsPictureAndImageWhateverTheirCase) {
  const std::string picture = PictureOfLength(65120);
  WriteBytes(At("Summer.CEL"), picture);
  WriteBytes(At("summer.trk"), "old");
  ExpectConverts({"-c", "summer"});
  EXPECT_EQ(ListNames(dir_.path()), (Names{"Summer.CEL", "summer.trk"}));
  EXPECT_TRUE(ReadBytes(At("summer.trk")) == ExpectedImage(picture));
}

TEST_F(ConvertTest, TrackNameMayNameADirectory) {
  const std::string picture = PictureOfLength(65120);
  fs::create_directories(At("Tracks/old"));
  WriteBytes(At("Tracks/old/summer.cel"), picture);
  for (const char* name :
       {"tracks/old/summer", "TRACKS\\OLD\\SUMMER", "tracks//old//summer",
        "./Tracks/old/../old/summer"}) {
    fs::remove(At("Tracks/old/SUMMER.trk"));
    ExpectConverts({"-c", name});
    EXPECT_EQ(ListNames(At("Tracks/old")), (Names{"SUMMER.trk", "summer.cel"}))
        << name;
    EXPECT_TRUE(ReadBytes(At("Tracks/old/SUMMER.trk")) ==
                ExpectedImage(picture));
  }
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
  EXPECT_EQ(ListNames(dir_.path()), (Names{"SUMMER.cel", "SUMMER.trk"}));
}

struct FailureCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* picture;  // a picture to put in place first, or nullptr
  std::uint64_t picture_length;
  const char* directory = nullptr;  // a directory to make first
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

const FailureCase kFailureCases[] = {
    {"missing_picture", {"-c", "summer"}, nullptr, 0},
    {"empty_picture", {"-c", "summer"}, "SUMMER.cel", 0},
    {"too_short_picture", {"-c", "summer"}, "SUMMER.cel", 800},
    {"nine_character_name", {"-c", "summerset"}, "SUMMERSET.cel", 65120},
    {"name_with_a_full_stop", {"-c", "summer.cel"}, "SUMMER.CEL.cel", 65120},
    {"forbidden_character", {"-c", "sum+mer"}, "SUM+MER.cel", 65120},
    {"empty_name", {"-c"}, ".cel", 65120},
    {"missing_directory", {"-c", "nowhere/summer"}, "SUMMER.cel", 65120},
    {"picture_is_a_directory", {"-c", "summer"}, nullptr, 0, "SUMMER.cel"},
    // Only a to z fold; the other pairs that differ in bit 5 never match.
    {"at_is_not_a_backtick", {"-c", "a@"}, "A`.cel", 65120},
    {"caret_is_not_a_tilde", {"-c", "a^"}, "A~.cel", 65120},
    {"bracket_is_not_a_brace",
     {"-c", "x[/summer"},
     "X{/SUMMER.cel",
     65120,
     "X{"},
    {"closing_bracket_is_not_a_brace",
     {"-c", "y]/summer"},
     "Y}/SUMMER.cel",
     65120,
     "Y}"},
};

class ConvertFailureTest : public ConvertTest,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ConvertFailureTest, FailsWithStatus1AndLeavesNoNewFile) {
  const FailureCase& c = GetParam();
  if (c.directory != nullptr) fs::create_directory(At(c.directory));
  if (c.picture != nullptr) {
    WriteBytes(At(c.picture), PictureOfLength(c.picture_length));
  }
  const Names before = ListNames(dir_.path());
  ExpectFails(c.arguments);
  EXPECT_EQ(ListNames(dir_.path()), before);
  if (c.directory != nullptr) {
    EXPECT_LE(ListNames(At(c.directory)).size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertFailureTest,
                         ::testing::ValuesIn(kFailureCases),
                         testing::RowName());

}  // namespace
}  // namespace crcsmth
