// The list's edits in memory.
#include "tracklist/list_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/shift_jis.h"
#include "failure/failure.h"

namespace crcsmth {
namespace {

using testing::kE;
using testing::kTo;

TEST(ListEditsTest, RemovalFoldsOnlyTheEntrysLettersAToZ) {
  TrackList list{{"summer", "Winter", "{x}"}};
  RemoveEntry(list, "WINTER");
  EXPECT_EQ(list.entries, (std::vector<std::string>{"summer", "{x}"}));
  EXPECT_THROW(RemoveEntry(list, "[X]"), Failure);
  EXPECT_EQ(list.entries.size(), 2u);
}

// Where the trail byte of a two-byte character looks like a letter, the
// character is not taken for another one.
TEST(ListEditsTest, RemovalKeepsTwoByteCharactersApart) {
  const testing::ShiftJisBytes shift_jis;
  TrackList list{{std::string("a") + kTo}};
  EXPECT_THROW(RemoveEntry(list, std::string("A") + kE), Failure);
  ASSERT_EQ(list.entries.size(), 1u);
  RemoveEntry(list, std::string("A") + kTo);
  EXPECT_TRUE(list.entries.empty());
}

}  // namespace
}  // namespace crcsmth

namespace crcsmth {
namespace {

// Each entry's warning, "" for one the game loads as it is.
TEST(EntryWarningsTest, SayWhatTheGameWouldTripOn) {
  const TrackList list{{"\xEF\xBB\xBFSUMMER", "WINTER", "winter", "MY TRACK",
                        "A.TRK", "TOOLONGNAME", "TAB\tX", "OK"}};
  const std::vector<std::string> warnings = EntryWarnings(list);
  const std::string load =
      "not a name the game can load: 1 to 8 letters or digits, with no "
      "blank, full stop or control character";
  EXPECT_EQ(
      warnings,
      (std::vector<std::string>{
          "begins with bytes that a text editor put before the first "
          "track (a byte order mark), which the game reads as part of "
          "the name",
          "", "in the list twice, so the game shows the track twice", load,
          "the game would look for A.TRK.trk: an entry is the track's "
          "name without .trk",
          load, load, ""}));
}

// What a text editor leaves behind is mended into a list the game reads;
// a list that reads as it is, and a picture, are not.
TEST(MendListTest, MendsWhatAnEditorLeavesBehind) {
  const struct {
    const char* name;
    std::string bytes;
    std::optional<std::string> mended;
    const char* mend;
  } cases[] = {
      {"lf_line_ends", "SUMMER\nWINTER\n\n", "SUMMER\r\nWINTER\r\n\r\n",
       "LF line ends turned into CR LF"},
      {"no_empty_line", "SUMMER\r\nWINTER\r\n", "SUMMER\r\nWINTER\r\n\r\n",
       "the empty line that ends the list added"},
      {"no_line_end_at_all", "SUMMER", "SUMMER\r\n\r\n",
       "the empty line that ends the list added"},
      {"lf_and_no_end", "SUMMER\nWINTER", "SUMMER\r\nWINTER\r\n\r\n",
       "LF line ends turned into CR LF; the empty line that ends the list "
       "added"},
      {"byte_order_mark", "\xEF\xBB\xBFSUMMER\r\n\r\n", "SUMMER\r\n\r\n",
       "the bytes a text editor put before the first track taken off"},
      {"good", "SUMMER\r\n\r\n", std::nullopt, ""},
      {"picture", "\x89PNG\r\n\x1A\n", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const std::optional<MendedList> mended = MendList(c.bytes);
    ASSERT_EQ(mended.has_value(), c.mended.has_value()) << c.name;
    if (!mended) continue;
    EXPECT_EQ(mended->bytes, *c.mended) << c.name;
    EXPECT_EQ(mended->mend, c.mend) << c.name;
  }
}

}  // namespace
}  // namespace crcsmth
