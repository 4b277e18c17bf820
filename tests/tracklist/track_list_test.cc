// The list's bytes in memory: where it ends, how it is written, and which
// lists read back as what they hold.
#include "tracklist/track_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failure/failure.h"

namespace crcsmth {
namespace {

using namespace std::string_literals;

TEST(TrackListTest, ListEndsAtTheFirstEmptyLine) {
  EXPECT_EQ(ParseTrackList("A\r\nB\r\n\r\nC\r\n").entries,
            (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ParseTrackList("\r\n").entries, std::vector<std::string>{});
  EXPECT_EQ(ParseTrackList("\0"s).entries, std::vector<std::string>{});
  for (const std::string& bytes :
       {""s, "A\r\n"s, "A\r\nB"s, "A\nB\n\n"s, "A\r\n\x1A\r\n"s}) {
    EXPECT_THROW(ParseTrackList(bytes), Failure) << bytes;
  }
}

TEST(TrackListTest, FormatGivesEntriesThenTwoEmptyLines) {
  EXPECT_EQ(FormatTrackList({{"SUMMER", "WINTER"}}),
            "SUMMER\r\nWINTER\r\n\r\n\r\n");
  EXPECT_EQ(FormatTrackList({}), "\r\n\r\n");
}

// Whether the list's own bytes read back as it.
bool ReadsBackAs(const TrackList& list) {
  return crcsmth::ReadsBackAs(FormatTrackList(list), list);
}

TEST(TrackListTest, ReadsBackAsItsEntriesUnlessAnEntryEndsInLf) {
  EXPECT_TRUE(ReadsBackAs({{"SUMMER", "a \"b\"", " "}}));
  EXPECT_TRUE(ReadsBackAs({}));
  EXPECT_FALSE(ReadsBackAs({{"A\n", "B"}}));  // joined to the next
  EXPECT_FALSE(ReadsBackAs({{"B", "A\n"}}));  // swallows the empty line
  EXPECT_FALSE(ReadsBackAs({{"A", ""}}));     // an empty entry ends it
}

}  // namespace
}  // namespace crcsmth
