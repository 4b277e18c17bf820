// The palette files give back the game's 256 colours, each read the way its
// paint programs read it, and the copies kept in palettes/ are the ones the
// program writes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/png_files.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using Colours = std::vector<std::uint8_t>;  // RGB triples

const fs::path kKept = fs::path(CRCSMTH_TEST_DATA) / ".." / "palettes";

// "R G B name" lines after the header lines, "#" lines being comments.
Colours ReadGimp(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "GIMP Palette");
  Colours colours;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#' || line.starts_with("Name:") ||
        line.starts_with("Columns:")) {
      continue;
    }
    std::istringstream fields(line);
    unsigned red, green, blue;
    EXPECT_TRUE(fields >> red >> green >> blue) << line;
    colours.insert(colours.end(), {static_cast<std::uint8_t>(red),
                                   static_cast<std::uint8_t>(green),
                                   static_cast<std::uint8_t>(blue)});
  }
  EXPECT_NE(text.find("Columns: 16\n"), std::string::npos);
  EXPECT_NE(text.find("\tIndex 255\n"), std::string::npos);
  return colours;
}

// "JASC-PAL", "0100", the count, then "R G B" lines, each ended by CR LF.
Colours ReadJasc(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CR LF";
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  Colours colours;
  if (lines.size() != 259) {
    ADD_FAILURE() << lines.size() << " lines";
    return colours;
  }
  EXPECT_EQ(lines[0], "JASC-PAL");
  EXPECT_EQ(lines[1], "0100");
  EXPECT_EQ(lines[2], "256");
  for (std::size_t i = 3; i < lines.size(); ++i) {
    std::istringstream fields(lines[i]);
    unsigned red, green, blue;
    EXPECT_TRUE(fields >> red >> green >> blue) << lines[i];
    colours.insert(colours.end(), {static_cast<std::uint8_t>(red),
                                   static_cast<std::uint8_t>(green),
                                   static_cast<std::uint8_t>(blue)});
  }
  return colours;
}

// 768 bytes of RGB, the count 256 big-endian, FF FF for no transparency.
Colours ReadAdobe(const std::string& bytes) {
  EXPECT_EQ(bytes.size(), 772u);
  EXPECT_EQ(bytes.substr(768), std::string("\x01\x00\xFF\xFF", 4));
  return Colours(bytes.begin(), bytes.begin() + 768);
}

// 16 x 16 cells of 16 x 16 pixels; the colour of each cell's pixels.
Colours ReadSwatch(const std::string& bytes) {
  const testing::DecodedPng png = testing::DecodePngFile(bytes);
  EXPECT_EQ(png.width, 256u);
  EXPECT_EQ(png.height, 256u);
  EXPECT_EQ(png.colour_type, 3);
  Colours colours;
  for (std::size_t cell = 0; cell < 256; ++cell) {
    const std::size_t top_left = (cell / 16) * 16 * 256 + (cell % 16) * 16;
    const std::uint8_t index = png.samples[top_left];
    for (std::size_t y = 0; y < 16; ++y) {
      for (std::size_t x = 0; x < 16; ++x) {
        EXPECT_EQ(png.samples[top_left + y * 256 + x], index) << cell;
      }
    }
    colours.insert(colours.end(), png.palette.begin() + 3 * index,
                   png.palette.begin() + 3 * index + 3);
  }
  return colours;
}

// One rrggbb line for each colour, in small letters, each ended by LF.
Colours ReadHex(const std::string& text) {
  Colours colours;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    EXPECT_EQ(line.size(), 6u) << line;
    EXPECT_EQ(line.find_first_not_of("0123456789abcdef"), std::string::npos)
        << line;
    for (std::size_t i = 0; i < 6; i += 2) {
      colours.push_back(static_cast<std::uint8_t>(
          std::stoul(line.substr(i, 2), nullptr, 16)));
    }
  }
  EXPECT_TRUE(text.ends_with("\n"));
  return colours;
}

// Reads big-endian numbers of an Adobe Swatch Exchange file in turn.
class SwatchReader {
 public:
  explicit SwatchReader(const std::string& bytes) : bytes_(bytes) {}

  std::uint32_t Number(int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
      if (at_ >= bytes_.size()) {
        ADD_FAILURE() << "the file ends early";
        return 0;
      }
      value = value << 8 | static_cast<std::uint8_t>(bytes_[at_++]);
    }
    return value;
  }
  std::string Text(std::size_t size) {
    const std::string text = bytes_.substr(at_, size);
    at_ += size;
    return text;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

// "ASEF", version 1.0, the count of blocks; each a colour block (type 1)
// whose length covers its name (UTF-16 with a closing zero), the model
// "RGB ", three floats from 0 to 1 and the colour's kind.
Colours ReadSwatchExchange(const std::string& bytes) {
  SwatchReader reader(bytes);
  EXPECT_EQ(reader.Text(4), "ASEF");
  EXPECT_EQ(reader.Number(2), 1u);
  EXPECT_EQ(reader.Number(2), 0u);
  const std::uint32_t blocks = reader.Number(4);
  Colours colours;
  for (std::uint32_t block = 0; block < blocks; ++block) {
    EXPECT_EQ(reader.Number(2), 1u);
    const std::uint32_t length = reader.Number(4);
    const std::uint32_t units = reader.Number(2);
    std::string name;
    for (std::uint32_t i = 0; i < units; ++i) {
      name += static_cast<char>(reader.Number(2));
    }
    EXPECT_EQ(name, "Index " + std::to_string(block) + std::string(1, '\0'));
    EXPECT_EQ(reader.Text(4), "RGB ");
    for (int c = 0; c < 3; ++c) {
      const float value = std::bit_cast<float>(reader.Number(4));
      EXPECT_GE(value, 0.0f);
      EXPECT_LE(value, 1.0f);
      colours.push_back(static_cast<std::uint8_t>(std::lround(value * 255)));
    }
    EXPECT_EQ(reader.Number(2), 2u);  // a plain colour
    EXPECT_EQ(length, 2 + 2 * units + 4 + 12 + 2);
  }
  EXPECT_TRUE(reader.AtEnd());
  return colours;
}

struct FormatCase {
  const char* file;
  Colours (*read)(const std::string&);
};

const FormatCase kFormats[] = {
    {"snailrun.gpl", ReadGimp},  {"snailrun.pal", ReadJasc},
    {"snailrun.act", ReadAdobe}, {"snailrun.png", ReadSwatch},
    {"snailrun.hex", ReadHex},   {"snailrun.ase", ReadSwatchExchange},
};

TEST(PaletteFilesTest, EachFormatGivesBackTheGamesColours) {
  testing::ScopedTempDir dir;
  std::vector<std::string> arguments;
  for (const FormatCase& format : kFormats) {
    arguments.insert(arguments.end(), {"--palette", format.file});
  }
  const testing::RunResult run = testing::RunCrcsmth(
      arguments, {.directory = dir.path(), .program = TRKPNG_PROGRAM});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  for (const FormatCase& format : kFormats) {
    const std::string written = ReadBytes(dir.path() / format.file);
    EXPECT_EQ(format.read(written), testing::PreviewPalette()) << format.file;
    EXPECT_TRUE(written == ReadBytes(kKept / format.file))
        << format.file << " in palettes/ is not what trkpng writes";
  }
}

// A palette is never written over a file of another content, which may be
// a drawing or a palette of the user's own, unless asked to.
TEST(PaletteFilesTest, OtherContentIsReplacedOnlyWithForce) {
  testing::ScopedTempDir dir;
  testing::WriteBytes(dir.path() / "mine.png", "my own drawing");
  const auto run = [&](std::vector<std::string> arguments) {
    return testing::RunCrcsmth(
        arguments, {.directory = dir.path(), .program = TRKPNG_PROGRAM});
  };
  const testing::RunResult refused = run({"--palette", "mine.png"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadBytes(dir.path() / "mine.png"), "my own drawing");
  // Its own bytes it writes again without a word.
  ASSERT_EQ(run({"--palette", "again.png"}).status, 0);
  EXPECT_EQ(run({"--palette", "again.png"}).status, 0);
  EXPECT_EQ(run({"--force", "--palette", "mine.png"}).status, 0);
  EXPECT_TRUE(ReadBytes(dir.path() / "mine.png") ==
              ReadBytes(kKept / "snailrun.png"));
}

}  // namespace
}  // namespace crcsmth
