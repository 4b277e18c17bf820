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
