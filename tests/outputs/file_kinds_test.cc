// The names trkpng and the page give their outputs, and the kinds of
// their inputs.
#include "outputs/file_kinds.h"

#include <gtest/gtest.h>

#include "support/rows.h"

namespace crcsmth {
namespace {

struct NameCase {
  const char* name;
  const char* input;
  const char* output;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

const NameCase kNames[] = {
    {"preview_of_a_track", "SUMMER.trk", "SUMMER.trk.png"},
    {"preview_of_a_picture", "summer.cel", "summer.cel.png"},
    {"preview_in_a_folder", "tracks/SUMMER.TRK", "tracks/SUMMER.TRK.png"},
    {"import_of_a_drawing", "mytrack.png", "mytrack.trk"},
    {"import_of_a_preview", "SUMMER.trk.png", "SUMMER.trk"},
    {"import_of_a_picture_preview", "summer.cel.png", "summer.trk"},
    {"import_in_another_case", "Winter.TRK.PNG", "Winter.trk"},
    {"import_of_a_name_with_dots", "my.track.png", "my.track.trk"},
    {"import_in_a_folder", "C:\\Users\\me\\trasse.png",
     "C:\\Users\\me\\trasse.trk"},
};

class DefaultOutputTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DefaultOutputTest, NamesTheOutput) {
  const NameCase& c = GetParam();
  const std::optional<Kind> kind = KindOf(c.input);
  ASSERT_TRUE(kind.has_value());
  EXPECT_EQ(DefaultOutput({c.input, *kind}), c.output);
}

INSTANTIATE_TEST_SUITE_P(Names, DefaultOutputTest, ::testing::ValuesIn(kNames),
                         testing::RowName());

TEST(KindOfTest, ExtensionsInAnyCaseAndNothingElse) {
  EXPECT_EQ(KindOf("a.TrK"), Kind::kTrack);
  EXPECT_EQ(KindOf("a.CEL"), Kind::kPicture);
  EXPECT_EQ(KindOf("a.Png"), Kind::kPng);
  EXPECT_EQ(KindOf("a.png.txt"), std::nullopt);
  EXPECT_EQ(KindOf("dir.png/file"), std::nullopt);
  EXPECT_EQ(KindOf("png"), std::nullopt);
}

}  // namespace
}  // namespace crcsmth
