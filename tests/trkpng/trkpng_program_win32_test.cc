// trkpng.exe as Windows users run it: full paths in any script, dropped on
// it from Explorer, names that Windows takes for streams or devices, paths
// past MAX_PATH, and its lines as UTF-8 in a pipe.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/look_alike_win32.h"
#include "support/png_files.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

namespace fs = std::filesystem;
using testing::HostLines;
using testing::ListNames;
using testing::ReadBytes;
using testing::RunResult;
using testing::WriteBytes;

using Names = std::set<std::string>;

// A drawing in many colours.
std::string Drawing() {
  std::mt19937 random(7);
  std::vector<std::uint8_t> rgb(64000 * 3);
  for (auto& sample : rgb) sample = static_cast<std::uint8_t>(random());
  return testing::EncodePng({.samples = rgb});
}

// A path as the test support's UTF-8 strings hold it.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

fs::path Path(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

class WindowsTrkpngTest : public ::testing::Test {
 protected:
  RunResult Run(const std::vector<std::string>& arguments,
                bool console_of_its_own = false) const {
    return testing::RunCrcsmth(arguments,
                               {.directory = dir_.path(),
                                .program = TRKPNG_PROGRAM,
                                .console_of_its_own = console_of_its_own});
  }

  testing::ScopedTempDir dir_;
  // A user's desktop whose folders are named in Cyrillic.
  const fs::path desktop_ =
      dir_.path() / "Users" / Path("\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd") /
      Path(
          "\xd0\xa0\xd0\xb0\xd0\xb1\xd0\xbe\xd1\x87\xd0\xb8\xd0\xb9 "
          "\xd1\x81\xd1\x82\xd0\xbe\xd0\xbb");
  const std::string track_ = "\xd1\x82\xd1\x80\xd0\xb0\xd1\x81\xd1\x81\xd0\xb0";
};

// Explorer hands a dropped file over by its full path, in UTF-16.
TEST_F(WindowsTrkpngTest, FullPathsInAnyScriptWork) {
  fs::create_directories(desktop_);
  const std::string drawing = Drawing();
  WriteBytes(desktop_ / Path(track_ + ".png"), drawing);
  const std::string in = Utf8(desktop_ / Path(track_ + ".png"));
  const std::string out = Utf8(desktop_ / "TRACK.trk");
  RunResult run = Run({"-q", in, "-o", out});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(desktop_ / "TRACK.trk").size(), 57607u);
  run = Run({out});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ReadBytes(desktop_ / Path(track_ + ".png")) == drawing);
  EXPECT_EQ(ListNames(desktop_),
            (Names{track_ + ".png", "TRACK.trk", "TRACK.trk.png"}));
}

// The game shows its tracks' names in the console's code page; a name with a
// character it has no byte for fails for that file, and a line says why.
TEST_F(WindowsTrkpngTest, TrackNameWithoutBytesFails) {
  WriteBytes(dir_.path() / "in.png", Drawing());
  const std::string flag = "\xf0\x9f\x8f\x81";
  const RunResult run = Run({"in.png", "-o", flag + ".trk"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.starts_with("trkpng: " + flag + ".trk: ")) << run.err;
  EXPECT_TRUE(run.err.ends_with("\r\n")) << run.err;
  EXPECT_EQ(ListNames(dir_.path()), Names{"in.png"});
}

// A line names the file as the user gave it, in UTF-8, with CR LF: never
// the "\\?\" form of a long path, nor a temporary file's name.
TEST_F(WindowsTrkpngTest, LinesNameTheFileAsGiven) {
  std::string deep = Utf8(desktop_);
  for (int i = 0; i < 24; ++i) deep += "\\folder " + std::to_string(100 + i);
  fs::create_directories(Path(deep));
  ASSERT_GT(Path(deep).wstring().size(), 300u);
  const std::string missing = deep + "\\MISSING.png";
  RunResult run = Run({missing});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, HostLines("trkpng: " + missing + ": no such file\n"));
  WriteBytes(dir_.path() / "in.png", Drawing());
  run = Run({"-q", "in.png", "-o", deep + "\\TRACK.trk"});
  EXPECT_EQ(run.status, 0) << run.err;
  run = Run({deep + "\\track.trk", "-o", deep + "\\track.png"});
  EXPECT_EQ(run.status, 0) << run.err;
}

// On NTFS "SUMMER.trk:x.png" is a stream of SUMMER.trk; COM¹ is a port.
TEST_F(WindowsTrkpngTest, StreamsAndDevicesAreRefused) {
  WriteBytes(dir_.path() / "in.png", Drawing());
  ASSERT_EQ(Run({"-q", "in.png", "-o", "SUMMER.trk"}).status, 0);
  for (const std::string& output :
       {std::string("SUMMER.trk:x.png"), std::string("COM\xc2\xb9.png"),
        std::string("lpt\xc2\xb3.preview.png")}) {
    const RunResult run = Run({"SUMMER.trk", "-o", output});
    EXPECT_EQ(run.status, 1) << output;
    EXPECT_NE(run.err.find("trkpng: " + output + ": "), std::string::npos)
        << run.err;
  }
  EXPECT_EQ(ListNames(dir_.path()), (Names{"SUMMER.trk", "in.png"}));
}

// Started from Explorer, the console holds trkpng alone: it says what it
// wrote, and asks for a key only where its streams are that console.
TEST_F(WindowsTrkpngTest, ConsoleOfItsOwnSaysWhatItDid) {
  WriteBytes(dir_.path() / "in.png", Drawing());
  RunResult run = Run({Utf8(dir_.path() / "in.png")}, true);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("in.png: wrote "), std::string::npos) << run.err;
  // Its lines go to pipes here, where they are read: it asks for no key
  // (own_console_wine.sh shows it waiting where they reach the window).
  EXPECT_EQ(run.err.find("Press any key"), std::string::npos) << run.err;
  run = Run({}, true);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Drop files on trkpng.exe"), std::string::npos);
  // From a Command Prompt or a script it never asks.
  run = Run({});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.find("Press any key"), std::string::npos);
}

// The manifest lets Windows take paths past MAX_PATH where it allows that.
TEST(ManifestTest, BothProgramsAreLongPathAware) {
  for (const char* program : {CRCSMTH_PROGRAM, TRKPNG_PROGRAM}) {
    const HMODULE module = LoadLibraryExW(
        fs::path(program).wstring().c_str(), nullptr,
        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << program;
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1),
                                      MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr) << program;
    const std::string manifest(
        static_cast<const char*>(LockResource(LoadResource(module, found))),
        SizeofResource(module, found));
    EXPECT_NE(manifest.find("<ws2:longPathAware>true</ws2:longPathAware>"),
              std::string::npos)
        << program;
    FreeLibrary(module);
  }
}

// In a folder that tells case apart, a track image or a preview whose name
// another file has in another case is a failure, and neither file is
// touched: the one meant cannot be told.
TEST_F(WindowsTrkpngTest, OutputsWithLookAlikesAreAFailure) {
  const std::string track = std::string("\xFD\x00\xA0\x00\x19\x00\xE1", 7) +
                            std::string(57600, '\x05');
  WriteBytes(dir_.path() / "base.png", Drawing());
  WriteBytes(dir_.path() / "summer.trk", track);
  WriteBytes(dir_.path() / "SUMMER.trk.png", "a drawing");
  if (!testing::MakeLookAlike(dir_.path() / "summer.trk", "Summer.TRK") ||
      !testing::MakeLookAlike(dir_.path() / "SUMMER.trk.png",
                              "summer.trk.PNG")) {
    GTEST_SKIP() << "no folder that tells case apart here (not wine)";
  }
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-q", "base.png", "-o", "SUMMER.trk"},
        {"--force", "Summer.TRK", "-o", "SUMMER.trk.png"}}) {
    const RunResult run = Run(arguments);
    EXPECT_EQ(run.status, 1) << arguments[1];
    EXPECT_NE(run.err.find("several names match it"), std::string::npos)
        << run.err;
  }
  EXPECT_TRUE(ReadBytes(dir_.path() / "summer.trk") == track);
  EXPECT_TRUE(ReadBytes(dir_.path() / "Summer.TRK") == track);
  EXPECT_EQ(ReadBytes(dir_.path() / "SUMMER.trk.png"), "a drawing");
  EXPECT_EQ(ReadBytes(dir_.path() / "summer.trk.PNG"), "a drawing");
  EXPECT_EQ(ListNames(dir_.path()),
            (Names{"SUMMER.trk.png", "Summer.TRK", "base.png", "summer.trk",
                   "summer.trk.PNG"}));
}

// On Windows a program expands its own wildcards, as cmd leaves them: each
// file whose long name matches is an input, in order, and a name that
// matches none is a failure of that name alone.
TEST_F(WindowsTrkpngTest, WildcardsAreExpandedByLongNames) {
  WriteBytes(dir_.path() / "b.png", Drawing());
  WriteBytes(dir_.path() / "a.png", Drawing());
  WriteBytes(dir_.path() / "x.pngold", "not a picture");
  const RunResult run = Run({"-q", "*.png", "nothing*.cel"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, HostLines("trkpng: nothing*.cel: no file matches it\n"));
  EXPECT_EQ(ReadBytes(dir_.path() / "a.trk").size(), 57607u);
  EXPECT_EQ(ReadBytes(dir_.path() / "b.trk").size(), 57607u);
  EXPECT_EQ(ListNames(dir_.path()),
            (Names{"a.png", "a.trk", "b.png", "b.trk", "x.pngold"}));
}

}  // namespace
}  // namespace crcsmth
