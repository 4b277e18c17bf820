#include "trkpng/trkpng.h"

#include <array>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_name.h"
#include "failure/failure.h"
#include "host/console.h"
#include "host/files.h"
#include "picture/canvas.h"
#include "picture/convert_picture.h"
#include "picture/draw_picture.h"
#include "picture/track_image.h"
#include "picture/track_image_file.h"
#include "trkpng/import.h"
#include "trkpng/png_image.h"

namespace crcsmth {
namespace {

constexpr std::string_view kHelp =
    "Usage: trkpng [--scale N] IN.trk|IN.cel [OUT.png]\n"
    "       trkpng [--keep-indices] IN.png [OUT.trk]\n"
    "Shows a SnailRun track as the game shows it, or makes one from a PNG.\n"
    "\n"
    "  IN.trk, IN.cel   write a 320 x 200 preview in the game's default\n"
    "                   palette (a .cel as crcsmth -C would convert it)\n"
    "  IN.png           write the track image that the game loads, from\n"
    "                   rows 20 to 199 of a 320 x 200 PNG\n"
    "  OUT              the file to write; by default IN with the other\n"
    "                   extension\n"
    "  --scale N        a preview N times as large, each pixel N x N (1 to 8)\n"
    "  --keep-indices   take an indexed PNG's indices as they are, whatever\n"
    "                   its palette\n"
    "  --help           show this text\n"
    "  --version        show the version\n";

constexpr std::string_view kVersion = "trkpng " CRCSMTH_VERSION "\n";

enum class Kind { kTrack, kPicture, kPng, kOther };

Kind KindOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.find_last_of("/\\");
  if (dot == name.npos || (slash != name.npos && dot < slash)) {
    return Kind::kOther;
  }
  const std::string_view extension = name.substr(dot);
  if (EqualIgnoringCase(extension, ".trk")) return Kind::kTrack;
  if (EqualIgnoringCase(extension, ".cel")) return Kind::kPicture;
  if (EqualIgnoringCase(extension, ".png")) return Kind::kPng;
  return Kind::kOther;
}

std::string WithExtension(std::string_view name, std::string_view extension) {
  return std::string(name.substr(0, name.rfind('.'))) + std::string(extension);
}

struct Request {
  std::string in;
  std::string out;
  int scale = 1;
  bool keep_indices = false;
};

// A command line that asks for nothing this program does.
struct UsageError {
  std::string reason;
};

Request ParseArguments(const std::vector<std::string>& words) {
  Request request;
  std::vector<std::string> files;
  std::optional<std::string> scale;
  bool options_end = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (options_end || word.empty() || word[0] != '-' || word == "-") {
      files.push_back(word);
    } else if (word == "--") {
      options_end = true;
    } else if (word == "--keep-indices") {
      request.keep_indices = true;
    } else if (word == "--scale") {
      if (i + 1 == words.size()) throw UsageError{"--scale needs a number"};
      scale = words[++i];
    } else if (word.starts_with("--scale=")) {
      scale = word.substr(8);
    } else {
      throw UsageError{"unknown option " + word};
    }
  }
  if (files.empty() || files.size() > 2) {
    throw UsageError{files.empty() ? "no file named" : "too many files"};
  }
  if (scale) {
    if (scale->size() != 1 || (*scale)[0] < '1' || (*scale)[0] > '8') {
      throw UsageError{"--scale takes a whole number from 1 to 8"};
    }
    request.scale = (*scale)[0] - '0';
  }
  request.in = files[0];
  const Kind in = KindOf(request.in);
  if (in == Kind::kOther) {
    throw UsageError{request.in + ": not a .trk, .cel or .png file"};
  }
  const bool preview = in != Kind::kPng;
  request.out = files.size() == 2
                    ? files[1]
                    : WithExtension(request.in, preview ? ".png" : ".trk");
  if (KindOf(request.out) != (preview ? Kind::kPng : Kind::kTrack)) {
    throw UsageError{request.out + (preview
                                        ? ": a preview is a .png file"
                                        : ": a track image is a .trk file")};
  }
  if (!preview && scale) throw UsageError{"--scale is for a preview"};
  if (preview && request.keep_indices) {
    throw UsageError{"--keep-indices is for a PNG"};
  }
  return request;
}

// Which file a failure is about, for its message.
struct Stage {
  const std::string* file;
};

void Preview(const Request& request, Stage& stage) {
  static Canvas canvas;
  canvas.EnterGraphicsMode();
  const bool track = KindOf(request.in) == Kind::kTrack;
  const InputFile input = InputFile::Open(request.in, NameRule::kDosFile);
  if (track) {
    LoadTrackImage(input, canvas);
  } else {
    DrawPictureFile(input, canvas);
    ClearRowsAboveTrack(canvas);
  }
  const std::vector<std::byte> png = EncodePreview(canvas, request.scale);
  stage.file = &request.out;
  ReplaceWholeFile(request.out, {png}, &input, NameRule::kHost);
}

void Import(const Request& request, Stage& stage) {
  const InputFile input = InputFile::Open(request.in, NameRule::kHost);
  const std::uint64_t length = input.Length();
  if (length > kMaxPngFileSize) Fail("too large for a 320 x 200 PNG");
  std::vector<std::byte> file(static_cast<std::size_t>(length));
  input.ReadAt(0, file);
  const ImportResult imported =
      ImportPng(file, {.keep_indices = request.keep_indices});
  static Canvas canvas;
  canvas.EnterGraphicsMode();
  PlotTrackImagePixels(imported.pixels, canvas);
  stage.file = &request.out;
  SaveTrackImageAs(request.out, canvas, &input, NameRule::kDosFile);
  for (const std::string& note : ImportNotes(imported)) {
    WriteStandardError("trkpng: " + request.in + ": " + note + "\n");
  }
}

// One line, whatever the reason holds.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

int RunTrkpng(const CommandArguments& arguments) {
  for (const std::string& word : arguments.words) {
    if (word == "--") break;
    if (word == "--help" || word == "--version") {
      try {
        WriteStandardOutput(word == "--help" ? kHelp : kVersion);
      } catch (const Failure&) {
        return 1;
      }
      return 0;
    }
  }
  Request request;
  try {
    if (arguments.unrepresentable) {
      throw UsageError{
          "a character of the command line has no byte in the console's "
          "code page"};
    }
    request = ParseArguments(arguments.words);
  } catch (const UsageError& error) {
    WriteStandardError("trkpng: " + OneLine(error.reason) +
                       " (trkpng --help tells more)\n");
    return 2;
  }
  Stage stage{&request.in};
  try {
    if (KindOf(request.in) == Kind::kPng) {
      Import(request, stage);
    } else {
      Preview(request, stage);
    }
  } catch (const Failure& failure) {
    // The file layer's reasons may begin with the path already.
    std::string_view reason = failure.what();
    if (reason.starts_with(*stage.file + ": ")) {
      reason.remove_prefix(stage.file->size() + 2);
    }
    WriteStandardError(
        "trkpng: " + OneLine(*stage.file + ": " + std::string(reason)) + "\n");
    return 1;
  } catch (const std::bad_alloc&) {
    WriteStandardError("trkpng: " + *stage.file + ": out of memory\n");
    return 1;
  }
  return 0;
}

}  // namespace crcsmth
