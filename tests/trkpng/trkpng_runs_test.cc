// Runs of the built trkpng as a track builder makes them: the names it
// writes, several files at once, and never a drawing lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/png_files.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "trkpng/trkpng_fixture.h"

namespace crcsmth {
namespace {

namespace fs = std::filesystem;
using testing::EncodePng;
using testing::ListNames;
using testing::ReadBytes;
using testing::RunResult;
using testing::WriteBytes;

using Names = std::set<std::string>;

const std::string kHeader("\xFD\x00\xA0\x00\x19\x00\xE1", 7);

// A drawing as a paint program saves it: thousands of colours, rows 0 to
// 19 drawn on too.
std::string Drawing(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> rgb(64000 * 3);
  for (auto& sample : rgb) sample = static_cast<std::uint8_t>(random());
  return EncodePng({.samples = rgb});
}

std::string TrackImage(unsigned seed) {
  std::mt19937 random(seed);
  std::string image = kHeader;
  for (int i = 0; i < 57600; ++i) image += static_cast<char>(random() & 0x3F);
  return image;
}

class TrkpngRunTest : public testing::TrkpngFixture {
 protected:
  // A run that fails for one file, with one line that names it.
  void ExpectRefuses(const std::vector<std::string>& arguments,
                     const std::string& file, const std::string& part) const {
    const RunResult run = Run(arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("trkpng: " + file + ": "), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
  }
};

// Import a drawing, look at the track it made, edit the preview in other
// colours and look again: the drawing stays byte for byte, and so does the
// edited preview until it is replaced on purpose.
TEST_F(TrkpngRunTest, TheWayFromADrawingNeverLosesIt) {
  const std::string drawing = Drawing(1);
  WriteBytes(At("mytrack.png"), drawing);
  ExpectRuns({"mytrack.png"});
  EXPECT_EQ(ListNames(dir_.path()), (Names{"mytrack.png", "mytrack.trk"}));
  ExpectRuns({"mytrack.trk"});
  EXPECT_EQ(ListNames(dir_.path()),
            (Names{"mytrack.png", "mytrack.trk", "mytrack.trk.png"}));
  EXPECT_TRUE(ReadBytes(At("mytrack.png")) == drawing);

  // A preview replaces an earlier preview, at any scale.
  ExpectRuns({"--scale", "2", "mytrack.trk"});
  ExpectRuns({"mytrack.trk"});

  const std::string edited = Drawing(2);
  WriteBytes(At("mytrack.trk.png"), edited);
  ExpectRefuses({"mytrack.trk"}, "mytrack.trk.png", "--force");
  EXPECT_NE(Run({"mytrack.trk"}).err.find("-o FILE.png"), std::string::npos);
  EXPECT_TRUE(ReadBytes(At("mytrack.trk.png")) == edited);
  EXPECT_TRUE(ReadBytes(At("mytrack.png")) == drawing);

  // The edited preview, imported, updates the track it came from when told
  // to: with no one at a terminal to ask, it names --force.
  const std::string before = ReadBytes(At("mytrack.trk"));
  ExpectRefuses({"-q", "mytrack.trk.png"}, "mytrack.trk", "--force");
  EXPECT_TRUE(ReadBytes(At("mytrack.trk")) == before);
  ExpectRuns({"-q", "--force", "mytrack.trk.png"});
  EXPECT_FALSE(ReadBytes(At("mytrack.trk")) == before);
  EXPECT_EQ(ListNames(dir_.path()),
            (Names{"mytrack.png", "mytrack.trk", "mytrack.trk.png"}));

  ExpectRuns({"--force", "mytrack.trk"});
  EXPECT_FALSE(ReadBytes(At("mytrack.trk.png")) == edited);
  EXPECT_TRUE(ReadBytes(At("mytrack.png")) == drawing);
}

// A preview drawn on in the game's own colours, as the palette files let a
// builder draw, is a drawing: it is never replaced unasked, whether the
// paint program saved it indexed or as RGB. Saved again with nothing
// drawn, it is replaced as a preview is.
TEST_F(TrkpngRunTest, PreviewDrawnOnInTheGamesColoursIsKept) {
  WriteBytes(At("SUMMER.trk"), TrackImage(30));
  ExpectRuns({"SUMMER.trk"});
  const testing::DecodedPng preview =
      testing::DecodePngFile(ReadBytes(At("SUMMER.trk.png")));
  std::vector<std::uint8_t> drawn = preview.samples;
  for (std::size_t x = 100; x < 140; ++x) drawn[120 * 320 + x] = 15;
  const std::string saved_indexed = EncodePng(
      {.colour_type = 3, .samples = drawn, .palette = preview.palette});
  const std::string saved_rgb =
      EncodePng({.samples = testing::Rgb(drawn, preview.palette)});
  for (const std::string& edit : {saved_indexed, saved_rgb}) {
    WriteBytes(At("SUMMER.trk.png"), edit);
    ExpectRefuses({"SUMMER.trk"}, "SUMMER.trk.png", "--force");
    EXPECT_TRUE(ReadBytes(At("SUMMER.trk.png")) == edit);
  }
  WriteBytes(
      At("SUMMER.trk.png"),
      EncodePng({.samples = testing::Rgb(preview.samples, preview.palette)}));
  ExpectRuns({"SUMMER.trk"});
  EXPECT_TRUE(testing::DecodePngFile(ReadBytes(At("SUMMER.trk.png"))).samples ==
              preview.samples);
}

// The README's guide, step by step, into a game folder of its own.
TEST_F(TrkpngRunTest, TheGuideTakesADrawingIntoTheGamesList) {
  ExpectRuns({"--palette", "snailrun.gpl"});
  EXPECT_TRUE(fs::exists(At("snailrun.gpl")));
  WriteBytes(At("drawing.png"), Drawing(20));
  ExpectRuns({"-q", "drawing.png", "-o", "MYTRACK.trk"});
  ExpectRuns({"MYTRACK.trk"});
  EXPECT_TRUE(fs::exists(At("MYTRACK.trk.png")));
  const fs::path game = At("game");
  fs::create_directory(game);
  WriteBytes(game / "tracks.lst", "SUMMER\r\nWINTER\r\n\r\n\r\n");
  fs::copy_file(At("MYTRACK.trk"), game / "MYTRACK.trk");
  const RunResult add =
      testing::RunCrcsmth({"-A", "MYTRACK"}, {.directory = game});
  EXPECT_EQ(add.status, 0);
  EXPECT_EQ(ReadBytes(game / "tracks.lst"),
            "SUMMER\r\nWINTER\r\nMYTRACK\r\n\r\n\r\n");
}

// Track images are looked up ignoring case, as the game's files are; their
// previews still never land on a drawing of the same name in another case.
TEST_F(TrkpngRunTest, NamesInAnotherCaseNeverMeetADrawing) {
  const std::string lower = Drawing(3);
  WriteBytes(At("summer.png"), lower);
  ExpectRuns({"-q", "summer.png", "-o", "SUMMER.trk"});
  ExpectRuns({"SUMMER.trk"});
  EXPECT_TRUE(ReadBytes(At("summer.png")) == lower);

  const std::string upper = Drawing(4);
  WriteBytes(At("WINTER.PNG"), upper);
  ExpectRuns({"-q", "WINTER.PNG", "-o", "winter.trk"});
  ExpectRuns({"winter.trk"});
  ExpectRuns({"WINTER.TRK"});
  EXPECT_TRUE(ReadBytes(At("WINTER.PNG")) == upper);
  EXPECT_TRUE(fs::exists(At("winter.trk.png")));
}

TEST_F(TrkpngRunTest, SeveralInputsGoOnPastOneThatFails) {
  WriteBytes(At("a.png"), Drawing(5));
  WriteBytes(At("b.png"), Drawing(6));
  WriteBytes(At("c.cel"), std::string(800, 'h') + std::string(64000, '\x07'));
  ExpectRuns({"-q", "a.png", "b.png", "c.cel"});
  EXPECT_EQ(ListNames(dir_.path()),
            (Names{"a.png", "a.trk", "b.png", "b.trk", "c.cel", "c.cel.png"}));
  fs::remove(At("a.trk"));
  fs::remove(At("b.trk"));
  const RunResult run = Run({"-q", "a.png", "missing.png", "b.png"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_TRUE(run.err.starts_with("trkpng: missing.png: ")) << run.err;
  EXPECT_TRUE(fs::exists(At("a.trk")));
  EXPECT_TRUE(fs::exists(At("b.trk")));
}

// An output is never one of the run's inputs, nor a file the run wrote.
TEST_F(TrkpngRunTest, NoOutputLandsOnAnInputOrAnEarlierOutput) {
  const std::string image = TrackImage(7);
  WriteBytes(At("SUMMER.trk"), image);
  WriteBytes(At("summer.png"), Drawing(8));
  // summer.png would make summer.trk, which is SUMMER.trk, an input.
  ExpectRefuses({"SUMMER.trk", "summer.png"}, "summer.trk", "-o");
  EXPECT_TRUE(ReadBytes(At("SUMMER.trk")) == image);
  EXPECT_TRUE(fs::exists(At("SUMMER.trk.png")));

  WriteBytes(At("a.png"), Drawing(9));
  WriteBytes(At("A.TRK.PNG"), Drawing(10));
  // Both make a.trk, in one case or another: the second is refused, and
  // the reason names both inputs.
  ExpectRefuses({"-q", "a.png", "A.TRK.PNG"}, "A.trk",
                "this run made it from a.png already, which gives it the same "
                "name; rename one of the two");
  EXPECT_EQ(ReadBytes(At("a.trk")).size(), 57607u);
}

// An output is never an input of the run, whatever option names it: a
// palette named as the drawing being imported, or a hard link to it, is
// refused with --force too, and the drawing stays.
TEST_F(TrkpngRunTest, PaletteNeverReplacesAnInputOfTheRun) {
  const std::string drawing = Drawing(12);
  WriteBytes(At("draw.png"), drawing);
  fs::create_hard_link(At("draw.png"), At("linked.png"));
  for (const char* palette : {"draw.png", "linked.png"}) {
    ExpectRefuses({"-q", "--force", "--palette", palette, "draw.png"}, palette,
                  "a file this run reads");
    EXPECT_TRUE(ReadBytes(At("draw.png")) == drawing) << palette;
  }
}

// A name with control characters in it is shown escaped, as ls -b shows
// it, so that it never speaks to the terminal.
TEST_F(TrkpngRunTest, ControlCharactersInNamesAreShownEscaped) {
  const RunResult run = Run({"a\x1b[2Jb\a.png", "-o", "OUT.trk"});
  EXPECT_EQ(run.status, 1);
  // The reason is the host's: no such file, or (Windows) no such name.
  EXPECT_TRUE(run.err.starts_with("trkpng: a\\033[2Jb\\007.png: ")) << run.err;
  EXPECT_EQ(run.err.find_first_of("\x1b\a"), std::string::npos);
}

TEST_F(TrkpngRunTest, OutputToStandardOutputIsTheFileAlone) {
  WriteBytes(At("SUMMER.trk"), TrackImage(11));
  ExpectRuns({"SUMMER.trk"});
  const RunResult preview = Run({"SUMMER.trk", "-o", "-"});
  EXPECT_EQ(preview.status, 0);
  EXPECT_TRUE(preview.out == ReadBytes(At("SUMMER.trk.png")));
  const RunResult image = Run({"SUMMER.trk.png", "--output", "-"});
  EXPECT_EQ(image.status, 0);
  EXPECT_TRUE(image.out == ReadBytes(At("SUMMER.trk")));
  EXPECT_EQ(preview.err + image.err, "");
  EXPECT_EQ(ListNames(dir_.path()), (Names{"SUMMER.trk", "SUMMER.trk.png"}));
}

// A picture of changes that may not be replaced is found out before the
// track is written, and the way out names --diff.
TEST_F(TrkpngRunTest, EveryOutputIsCheckedBeforeAnyIsWritten) {
  WriteBytes(At("drawing.png"), Drawing(40));
  const std::string mine = Drawing(41);
  WriteBytes(At("changes.png"), mine);
  ExpectRefuses({"-q", "drawing.png", "--diff", "changes.png"}, "changes.png",
                "write to another file with --diff FILE.png, or replace it "
                "with --force");
  EXPECT_EQ(ListNames(dir_.path()), (Names{"changes.png", "drawing.png"}));
  EXPECT_TRUE(ReadBytes(At("changes.png")) == mine);
}

// A track image named as a second input, -o forgotten, is said as such.
TEST_F(TrkpngRunTest, ForgottenOptionForTheOutputIsSaid) {
  WriteBytes(At("drawing.png"), Drawing(42));
  ExpectRefuses({"-q", "drawing.png", "MYTRACK.trk"}, "MYTRACK.trk",
                "no such file; to name the track image, write -o MYTRACK.trk");
}

// A .cel of another kind previews all the same, with a note of what it is
// or of which rows it lacks; a whole CEL picture has none.
TEST_F(TrkpngRunTest, PictureOfAnotherKindIsSaidWhenPreviewed) {
  const struct {
    const char* name;
    std::string bytes;
    const char* note;  // "" for none
  } cases[] = {
      {"whole", std::string(64800, '\x02'), ""},
      {"short", std::string(40000, '\x02'),
       "holds 40,000 bytes, fewer than a 320 x 200 CEL picture (64,800): the "
       "track's rows from 121 on are black where no byte reached them"},
      {"tiny", std::string(5000, '\x02'),
       "holds 5,000 bytes, fewer than a 320 x 200 CEL picture (64,800): the "
       "track's rows from 20 on are black where no byte reached them"},
      {"png", Drawing(43),
       "is a PNG picture, not a CEL picture: its bytes are shown as pixels; "
       "to make a track of it, give it a .png name if it is a PNG, or save "
       "it as PNG first"},
  };
  for (const auto& c : cases) {
    const std::string file = std::string(c.name) + ".cel";
    WriteBytes(At(file), c.bytes);
    const RunResult run = Run({file});
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(run.err, *c.note ? testing::HostLines("trkpng: " + file + ": " +
                                                    c.note + "\n")
                               : "")
        << c.name;
  }
}

// --check says, one line each, what the game would trip on in its folder,
// and notes the track images no entry names; a folder with none of it is
// ready to play.
TEST_F(TrkpngRunTest, CheckSaysWhatTheGameWouldTripOn) {
  fs::create_directory(At("game"));
  const auto in_game = [&](const std::string& name) {
    return At("game") / name;
  };
  WriteBytes(in_game("summer.trk"), TrackImage(50));
  WriteBytes(in_game("WINTER.trk"), std::string(100, 'x'));
  WriteBytes(in_game("OLD.TRK"), TrackImage(51));
  WriteBytes(in_game("tracks.lst"),
             "SUMMER\r\nWINTER\r\nMY TRACK\r\nSummer\r\nA.TRK\r\n"
             "AUTUMN\r\n\r\n");
  RunResult run = Run({"--check", "game"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            testing::HostLines(
                "WINTER.trk: not a track image: it holds 100 bytes, and a "
                "track image 57,607\n"
                "MY TRACK: not a name the game can load: 1 to 8 letters or "
                "digits, with no blank, full stop or control character\n"
                "Summer: in the list twice, so the game shows the track twice; "
                "remove one with crcsmth -R\n"
                "A.TRK: the game would look for A.TRK.trk: an entry is the "
                "track's name without .trk\n"
                "AUTUMN: the list names it, and the folder holds no "
                "AUTUMN.trk\n"
                "note: OLD.TRK is a track image that no entry of tracks.lst "
                "names: add it with crcsmth -A OLD\n"));

  WriteBytes(in_game("tracks.lst"), "SUMMER\r\nOLD\r\n\r\n");
  fs::remove(in_game("WINTER.trk"));
  run = Run({"--check", "game"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, testing::HostLines("game is ready to play: tracks.lst "
                                        "names 2 tracks, each with its track "
                                        "image\n"));
  WriteBytes(in_game("tracks.lst"), "SUMMER\nOLD\n\n");
  run = Run({"--check", "game"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.starts_with("game/tracks.lst has LF line ends"))
      << run.out;
}

// Absolute paths are walked from the root as relative ones from here: an
// import to an absolute track image, and its preview beside it.
TEST_F(TrkpngRunTest, AbsolutePathsWork) {
  fs::create_directories(At("far/away"));
  WriteBytes(At("drawing.png"), Drawing(44));
  const std::string track = fs::absolute(At("far/away/OUT.trk")).string();
  ExpectRuns({"-q", "drawing.png", "-o", track});
  EXPECT_EQ(ReadBytes(At("far/away/OUT.trk")).size(), 57607u);
  ExpectRuns({track});
  EXPECT_TRUE(fs::exists(At("far/away/OUT.trk.png")));
}

TEST_F(TrkpngRunTest, QuietSilencesNotesButNotErrors) {
  WriteBytes(At("in.png"), Drawing(12));
  EXPECT_NE(Run({"in.png"}).err.find("pixels changed colour"),
            std::string::npos);
  fs::remove(At("in.trk"));
  EXPECT_EQ(Run({"-q", "in.png"}).err, "");
  EXPECT_NE(Run({"--quiet", "nothing.png"}).err, "");
}

// The table of what each colour became follows the notes on standard
// error, the commonest first, 20 rows and a line for the rest, or every
// row; standard output stays the track's alone, and -q leaves the table.
TEST_F(TrkpngRunTest, ColourTableFollowsTheNotes) {
  WriteBytes(At("in.png"), Drawing(15));
  const RunResult run = Run({"--colours", "in.png", "-o", "A.trk"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < run.err.size();) {
    const std::size_t end = run.err.find('\n', at);
    std::string line = run.err.substr(at, end - at);
    if (line.ends_with('\r')) line.pop_back();  // Windows ends lines so
    lines.push_back(line);
    at = end + 1;
  }
  const std::string prefix = "trkpng: in.png: ";
  ASSERT_EQ(lines.size(), 2u + 20u + 1u) << run.err;
  EXPECT_NE(lines[0].find("pixels changed colour"), std::string::npos);
  const std::regex row(
      "#[0-9A-F]{6} [0-9]+ -> [0-9]+ #[0-9A-F]{6} [0-9]+\\.[0-9]");
  for (std::size_t i = 2; i < 22; ++i) {
    ASSERT_TRUE(lines[i].starts_with(prefix)) << lines[i];
    EXPECT_TRUE(std::regex_match(lines[i].substr(prefix.size()), row))
        << lines[i];
  }
  EXPECT_TRUE(lines[22].ends_with(" more rows: --colours=all lists every one"))
      << lines[22];
  // Every row of a drawing of 30 colours, and the track on standard output.
  std::vector<std::uint8_t> rgb;
  for (std::size_t i = 0; i < 64000; ++i) {
    rgb.insert(rgb.end(), {static_cast<std::uint8_t>(i % 30 * 8), 99, 33});
  }
  WriteBytes(At("few.png"), EncodePng({.samples = rgb}));
  ExpectRuns({"-q", "few.png", "-o", "FEW.trk"});
  const RunResult all = Run({"-q", "--colours=all", "few.png", "-o", "-"});
  EXPECT_EQ(all.status, 0);
  EXPECT_TRUE(all.out == ReadBytes(At("FEW.trk")));
  EXPECT_EQ(std::count(all.err.begin(), all.err.end(), '\n'), 30) << all.err;
  EXPECT_EQ(all.err.find("changed colour"), std::string::npos);
}

// The kind and strength of dithering and the background reach the import.
TEST_F(TrkpngRunTest, DitherAndBackgroundReachTheImport) {
  std::vector<std::uint8_t> rgba;
  for (std::size_t i = 0; i < 64000; ++i) {
    const auto x = static_cast<std::uint8_t>(i % 320 * 255 / 319);
    rgba.insert(rgba.end(), {x, 120, 60, i % 7 == 0 ? std::uint8_t{0} : x});
  }
  WriteBytes(At("in.png"), EncodePng({.colour_type = 6, .samples = rgba}));
  const auto track = [&](std::vector<std::string> options) {
    options.insert(options.end(), {"-q", "in.png", "-o", "-"});
    const RunResult run = Run(options);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  };
  const std::string plain = track({});
  const std::string diffused = track({"--dither"});
  const std::string ordered = track({"--dither=ordered"});
  EXPECT_NE(diffused, plain);
  EXPECT_NE(ordered, plain);
  EXPECT_NE(ordered, diffused);
  EXPECT_EQ(track({"--dither", "--dither-strength=0"}), plain);
  EXPECT_EQ(track({"--dither=ordered", "--dither-strength", "0"}), plain);
  for (const char* background : {"13", "#FF55FF", "ff55ff"}) {
    const std::string on = track({"--background", background});
    for (std::size_t i = 6405; i < 64000; i += 7) {  // 6405 = 7 * 915
      ASSERT_EQ(on[7 + i - 6400], 13) << background << " " << i;
    }
  }
}

TEST_F(TrkpngRunTest, DiffPictureIsWrittenAndReplacedButNoDrawing) {
  WriteBytes(At("in.png"), Drawing(13));
  ExpectRuns({"-q", "in.png", "--diff", "changes.png", "--scale", "2"});
  const testing::DecodedPng diff =
      testing::DecodePngFile(ReadBytes(At("changes.png")));
  EXPECT_EQ(diff.width, 640u);
  EXPECT_EQ(diff.height, 400u);
  ExpectRuns({"-q", "in.png", "--diff", "changes.png"});
  const std::string drawing = Drawing(14);
  WriteBytes(At("mine.png"), drawing);
  ExpectRefuses({"-q", "in.png", "--diff", "mine.png"}, "mine.png", "--force");
  EXPECT_TRUE(ReadBytes(At("mine.png")) == drawing);
}

// After "--" every word is a file, even one that looks like an option; a
// palette goes with inputs too.
TEST_F(TrkpngRunTest, DoubleDashEndsTheOptions) {
  WriteBytes(At("-q.png"), Drawing(21));
  const RunResult run = Run({"--palette", "colours.pal", "--", "-q.png"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("trkpng: -q.png: "), std::string::npos) << run.err;
  EXPECT_TRUE(fs::exists(At("-q.trk")));
  EXPECT_TRUE(fs::exists(At("colours.pal")));
}

// A failed write of the help is a failure, as in common tools.
TEST_F(TrkpngRunTest, HelpThatCannotBeWrittenFails) {
  for (const char* word : {"--help", "--version"}) {
    const RunResult run = Run({word}, testing::UnwritableOutput());
    EXPECT_EQ(run.status, 1) << word;
    EXPECT_EQ(run.err,
              testing::HostLines("trkpng: cannot write to standard output\n"));
  }
}

// A PNG whose name is no track name gives a track named after it as the
// game allows, and says so; a track image named against the game's rules
// is refused, with the way out.
TEST_F(TrkpngRunTest, TrackNamesTheGameCannotUseAreMadeOrRefused) {
  WriteBytes(At("my first track.png"), Drawing(15));
  const RunResult made = Run({"-q", "my first track.png"});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.err, "");
  EXPECT_EQ(ListNames(dir_.path()),
            (Names{"MYFIRSTT.trk", "my first track.png"}));
  const RunResult said = Run({"--force", "my first track.png"});
  EXPECT_NE(said.err.find("trkpng: my first track.png: its name is not one "
                          "the game can use, so the track is named "
                          "MYFIRSTT.trk; choose another with -o NAME.trk, or "
                          "rename the PNG"),
            std::string::npos)
      << said.err;
  const struct {
    const char* output;
    const char* reason;
  } refused[] = {
      {"CON.trk", "the name of a device on DOS"},
      {"lpt1.trk", "the name of a device on DOS"},
      {"drawing .trk", "begins or ends with a blank"},
      {"my first track.trk", "not a name the game can use"},
  };
  for (const auto& c : refused) {
    const RunResult run = Run({"-q", "my first track.png", "-o", c.output});
    EXPECT_EQ(run.status, 1) << c.output;
    EXPECT_TRUE(run.err.starts_with("trkpng: " + std::string(c.output) + ": " +
                                    c.reason))
        << run.err;
    EXPECT_NE(run.err.find("like RACETRAC; name the track with -o NAME.trk"),
              std::string::npos)
        << run.err;
  }
  EXPECT_EQ(ListNames(dir_.path()),
            (Names{"MYFIRSTT.trk", "my first track.png"}));
}

// A file of a kind the program takes none of fails alone, as a drop of
// several files on it may hold one; the others are converted.
TEST_F(TrkpngRunTest, FileOfAnotherKindFailsAlone) {
  WriteBytes(At("SUMMER.trk"), TrackImage(17));
  WriteBytes(At("readme.txt"), "words");
  const RunResult run = Run({"readme.txt", "SUMMER.trk", "photos"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, testing::HostLines(
                         "trkpng: readme.txt: not a PNG, .trk or .cel file\n"
                         "trkpng: photos: not a PNG, .trk or .cel file\n"));
  EXPECT_TRUE(fs::exists(At("SUMMER.trk.png")));
}

TEST_F(TrkpngRunTest, LargestScaleWorks) {
  const std::string image = TrackImage(16);
  WriteBytes(At("BIG.trk"), image);
  ExpectRuns({"--scale", "8", "BIG.trk", "-o", "big.png"});
  const testing::DecodedPng preview =
      testing::DecodePngFile(ReadBytes(At("big.png")));
  EXPECT_EQ(preview.width, 2560u);
  EXPECT_EQ(preview.height, 1600u);
  ExpectRuns({"big.png", "-o", "BACK.trk"});
  EXPECT_TRUE(ReadBytes(At("BACK.trk")) == image);
}

}  // namespace
}  // namespace crcsmth
