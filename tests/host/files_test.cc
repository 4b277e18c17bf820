// The file layer on a real file system, with the behaviour every host shares.
#include "host/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "failure/failure.h"
#include "host/file_bytes.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

namespace fs = std::filesystem;
using testing::ListNames;
using testing::Piece;
using testing::ReadBytes;
using testing::ReadWhole;
using testing::WriteBytes;

// Gives each test its own current directory, so that a listing of "." shows exactly what the test
// and the file layer left there.
class FilesTest : public ::testing::Test {
 protected:
  testing::ScopedCurrentDir dir_;
};

TEST_F(FilesTest, OpensAnExactName) {
  WriteBytes("SUMMER.cel", "picture");
  EXPECT_EQ(ReadWhole(InputFile::Open("SUMMER.cel")), "picture");
}

TEST_F(FilesTest, FindsANameThatDiffersInCase) {
  WriteBytes("summer.CEL", "picture");
  EXPECT_EQ(ReadWhole(InputFile::Open("SUMMER.cel")), "picture");
}

TEST_F(FilesTest, FindsDirectoriesThatDifferInCase) {
  fs::create_directories("tracks/Sub");
  WriteBytes("tracks/Sub/summer.cel", "deep");
  // The path mixes "/" and "\", and both must separate parts. Each part is matched on its own:
  // TRACKS finds "tracks" and SUB finds "Sub".
  EXPECT_EQ(ReadWhole(InputFile::Open("TRACKS/SUB\\SUMMER.cel")), "deep");
}

TEST_F(FilesTest, MissingFileFailsAndCreatesNothing) {
  fs::create_directory("tracks");
  // Missing in the current directory, missing in a directory that exists, and missing along with
  // its directory.
  for (const char* name :
       {"SUMMER.cel", "tracks/SUMMER.cel", "NOWHERE/SUMMER.cel"}) {
    EXPECT_THROW(InputFile::Open(name), Failure) << name;
  }
  EXPECT_EQ(ListNames("."), std::set<std::string>{"tracks"});
  EXPECT_TRUE(ListNames("tracks").empty());
}

TEST_F(FilesTest, BrokenNameFailsBeforeAnythingIsTouched) {
  WriteBytes("TOOLONGNA.cel", "x");
  // The first name has nine letters before the dot, one more than DOS allows. A file of exactly
  // that name exists, so its failure comes from the rule and not from a missing file. The others
  // have no base name, two dots and a wildcard.
  for (const char* name : {"TOOLONGNA.cel", ".cel", "A.B.cel", "A*.cel"}) {
    EXPECT_THROW(InputFile::Open(name), Failure) << name;
    EXPECT_THROW(ReplaceWholeFile(name, {Piece("new")}), Failure) << name;
  }
  EXPECT_EQ(ListNames("."), std::set<std::string>{"TOOLONGNA.cel"});
  EXPECT_EQ(ReadBytes("TOOLONGNA.cel"), "x");
}

TEST_F(FilesTest, DirectoryIsNotAPicture) {
  fs::create_directory("SUMMER.cel");
  EXPECT_THROW(InputFile::Open("SUMMER.cel"), Failure);
}

TEST_F(FilesTest, ReadsAStretchAndFailsPastTheEnd) {
  WriteBytes("A.cel", "0123456789");
  const InputFile file = InputFile::Open("A.cel");
  EXPECT_EQ(file.Length(), 10u);
  std::string four(4, '\0');
  // The buffer's size sets how much is read: 6 + 4 is 10, exactly the end. From 7 the same buffer
  // would need an eleventh byte, and the call fails instead of reading three.
  file.ReadAt(6, std::as_writable_bytes(std::span(four)));
  EXPECT_EQ(four, "6789");
  EXPECT_THROW(file.ReadAt(7, std::as_writable_bytes(std::span(four))),
               Failure);
  EXPECT_THROW(file.ReadAt(10, std::as_writable_bytes(std::span(four))),
               Failure);
  std::string none;
  // Reading nothing at the very end is allowed, so callers need no special case for an empty
  // stretch.
  file.ReadAt(10, std::as_writable_bytes(std::span(none)));
}

TEST_F(FilesTest, ReplacementCreatesAMissingFileUnderItsFormedName) {
  // Pieces are joined in order with nothing between them, and an empty one adds nothing.
  ReplaceWholeFile("SUMMER.trk", {Piece("head"), Piece(""), Piece("body")});
  EXPECT_EQ(ListNames("."), std::set<std::string>{"SUMMER.trk"});
  EXPECT_EQ(ReadBytes("SUMMER.trk"), "headbody");
}

TEST_F(FilesTest, ReplacementLandsInTheDirectoryLookUpFound) {
  fs::create_directory("tracks");
  // The directory keeps its spelling on disk, while the new file takes the spelling asked for.
  ReplaceWholeFile("TRACKS/SUMMER.trk", {Piece("image")});
  EXPECT_EQ(ListNames("."), std::set<std::string>{"tracks"});
  EXPECT_EQ(ListNames("tracks"), std::set<std::string>{"SUMMER.trk"});
  EXPECT_EQ(ReadBytes("tracks/SUMMER.trk"), "image");
}

TEST_F(FilesTest, ReplacementFailsWithoutItsDirectory) {
  EXPECT_THROW(ReplaceWholeFile("NOWHERE/SUMMER.trk", {Piece("x")}), Failure);
  EXPECT_TRUE(ListNames(".").empty());
}

TEST_F(FilesTest, ReplacementTakesTheWholeFileLongerOrShorter) {
  // Replaces 100000 bytes and then 1 byte with 9, so a tail left over from the longer file would
  // show. The file on disk also keeps its lower-case name although the call spells it in capitals.
  for (const std::string& old : {std::string(100000, 'o'), std::string("o")}) {
    WriteBytes("summer.trk", old);
    ReplaceWholeFile("SUMMER.trk", {Piece("new bytes")});
    EXPECT_EQ(ListNames("."), std::set<std::string>{"summer.trk"});
    EXPECT_EQ(ReadBytes("summer.trk"), "new bytes");
  }
}

TEST_F(FilesTest, ReplacementRefusesADirectory) {
  fs::create_directory("SUMMER.trk");
  EXPECT_THROW(ReplaceWholeFile("SUMMER.trk", {Piece("x")}), Failure);
  EXPECT_EQ(ListNames("."), std::set<std::string>{"SUMMER.trk"});
  // A listing alone cannot tell a directory from a file put in its place under the same name.
  EXPECT_TRUE(fs::is_directory("SUMMER.trk"));
}

}  // namespace
}  // namespace crcsmth
