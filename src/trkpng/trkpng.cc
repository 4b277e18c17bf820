#include "trkpng/trkpng.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <span>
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
#include "trkpng/arguments.h"
#include "trkpng/diff_picture.h"
#include "trkpng/import.h"
#include "trkpng/palette_files.h"
#include "trkpng/png_image.h"
#include "trkpng/replace_rule.h"

namespace crcsmth {
namespace {

constexpr std::string_view kHelp =
    "Usage: trkpng [OPTION]... FILE...\n"
    "Shows SnailRun tracks as the game shows them, and makes them from PNG.\n"
    "\n"
    "  NAME.trk, NAME.cel  write a preview, NAME.trk.png or NAME.cel.png: the\n"
    "                      screen as the game shows it (a .cel as crcsmth -C\n"
    "                      would convert it)\n"
    "  NAME.png            write the track image NAME.trk that the game\n"
    "                      loads, from rows 20 to 199 of a 320 x 200 PNG (or\n"
    "                      of a preview 2 to 8 times that size)\n"
    "\n"
    "  -o, --output FILE   the output of the one input (- for standard "
    "output)\n"
    "      --scale N       a preview N times as large, each pixel N x N (1 to "
    "8)\n"
    "      --dither        spread colour errors over neighbouring pixels, for\n"
    "                      gradients and photos\n"
    "      --keep-indices  take an indexed PNG's indices as they are, "
    "whatever\n"
    "                      its palette\n"
    "      --diff FILE.png also write a picture of what the import changed\n"
    "      --force         let a preview replace a PNG that holds a drawing\n"
    "      --palette FILE  write the game's palette to draw in: .gpl (GIMP,\n"
    "                      Krita, Aseprite), .pal (JASC), .act (Photoshop) or\n"
    "                      .png (a swatch)\n"
    "  -q, --quiet         no notes, only errors\n"
    "  -h, --help          show this text\n"
    "  -V, --version       show the version\n"
    "\n"
    "From a drawing to the game, step by step: the guide at the top of\n"
    "README.md; every detail: man trkpng (trkpng.html on Windows).\n";

constexpr std::string_view kVersion = "trkpng " CRCSMTH_VERSION "\n";

// For a double-click on the program, which names no file.
constexpr std::string_view kDropHelp =
    "trkpng shows SnailRun tracks as the game shows them, and makes them from\n"
    "PNG pictures. Drop files on trkpng.exe in Explorer:\n"
    "\n"
    "  a .png picture (320 x 200)  becomes a track image, NAME.trk, beside it\n"
    "  a .trk track image          becomes a preview, NAME.trk.png\n"
    "  a .cel picture              becomes a preview, NAME.cel.png\n"
    "\n"
    "The guide from a drawing to the game is in README.txt, beside this\n"
    "program.\n";

constexpr std::string_view kPressAnyKey =
    "\nPress any key to close this window.\n";

constexpr char kTrackNameHint[] =
    "; give the track image a name of its own with -o NAME.trk";

// The whole of a file that is to be read at all.
std::vector<std::byte> ReadWhole(const InputFile& file) {
  const std::uint64_t length = file.Length();
  ExpectPngFileSize(length);
  std::vector<std::byte> bytes(static_cast<std::size_t>(length));
  file.ReadAt(0, bytes);
  return bytes;
}

// One run over every file of the command line.
class Session {
 public:
  Session(const Request& request, bool own_console)
      : request_(request), own_console_(own_console) {}

  // Writes every palette, then converts every input in order; a file that
  // fails is reported and the others go on. Returns the exit status.
  int Run() {
    for (const std::string& palette : request_.palettes) {
      Attempt(palette, [&] { WritePalette(palette); });
    }
    for (const Input& input : request_.inputs) {
      if (const auto identity = IdentityOrNone(input.name, RuleOf(input))) {
        inputs_.push_back(*identity);
      }
    }
    for (const Input& input : request_.inputs) {
      Attempt(input.name, [&] { Convert(input); });
    }
    return failed_ ? 1 : 0;
  }

 private:
  static NameRule RuleOf(const Input& input) {
    return input.kind == Kind::kPng ? NameRule::kHost : NameRule::kDosFile;
  }

  static std::optional<FileIdentity> IdentityOrNone(std::string_view name,
                                                    NameRule rule) {
    try {
      return IdentityOf(name, rule);
    } catch (const Failure&) {
      return std::nullopt;
    }
  }

  template <typename Body>
  void Attempt(const std::string& name, Body body) {
    file_ = name;
    try {
      body();
    } catch (const Failure& failure) {
      Say(file_ + ": " + failure.what());
      failed_ = true;
    }
  }

  void Say(const std::string& line) {
    std::string text = "trkpng: " + line;
    for (char& c : text) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    WriteText(TextStream::kError, text + "\n");
  }

  void Convert(const Input& input) {
    const std::string output = request_.output.value_or(DefaultOutput(input));
    if (input.kind == Kind::kPng) {
      Import(input, output);
    } else {
      Preview(input, output);
    }
  }

  void Preview(const Input& input, const std::string& output) {
    static Canvas canvas;
    canvas.EnterGraphicsMode();
    const InputFile file = InputFile::Open(input.name, NameRule::kDosFile);
    if (input.kind == Kind::kTrack) {
      LoadTrackImage(file, canvas);
    } else {
      DrawPictureFile(file, canvas);
      ClearRowsAboveTrack(canvas);
    }
    const std::vector<std::byte> png = EncodePreview(canvas, request_.scale);
    Deliver(input, output, {png}, NameRule::kHost, Replaceable::kTrackPng,
            &file);
  }

  void Import(const Input& input, const std::string& output) {
    if (output != "-") {
      file_ = output;
      ExpectTrackName(output);
      file_ = input.name;
    }
    const InputFile file = InputFile::Open(input.name, NameRule::kHost);
    const ImportResult imported = ImportPng(
        ReadWhole(file),
        {.dither = request_.dither, .keep_indices = request_.keep_indices});
    static Canvas canvas;
    canvas.EnterGraphicsMode();
    PlotTrackImagePixels(imported.pixels, canvas);
    // The header, then the pixels straight from the canvas.
    Deliver(input, output,
            {std::as_bytes(std::span(kTrackImageHeader)),
             std::as_bytes(
                 canvas.ReadCanvasBytes(kTrackImageOffset, kTrackImageLength))},
            NameRule::kDosFile, Replaceable::kAlways, &file);
    if (request_.diff) {
      file_ = *request_.diff;
      const std::vector<std::byte> diff = EncodeDiff(imported, request_.scale);
      Deliver(input, *request_.diff, {diff}, NameRule::kHost,
              Replaceable::kDiffPng, &file);
    }
    file_ = input.name;
    if (!request_.quiet) {
      for (const std::string& note : ImportNotes(imported)) {
        Say(input.name + ": " + note);
      }
    }
  }

  void WritePalette(const std::string& name) {
    const std::vector<std::byte> bytes = PaletteFile(*PaletteFormatOf(name));
    Deliver({name, Kind::kPng}, name, {bytes}, NameRule::kHost,
            Replaceable::kSameContent, nullptr);
  }

  // A track image's own name follows the game's rule.
  // Where the name breaks it, the host says why (a character the game
  // cannot show, say), and this says how to name the track otherwise.
  static void ExpectTrackName(const std::string& output) {
    try {
      IdentityOf(output, NameRule::kDosFile);
    } catch (const Failure& failure) {
      const std::size_t slash = output.find_last_of("/\\");
      if (FollowsDosRule(output.substr(slash == output.npos ? 0 : slash + 1))) {
        throw;
      }
      Fail(failure.what() + std::string(kTrackNameHint));
    }
  }

  // Writes `pieces` to `output`: standard output for "-", else the file,
  // replaced whole, where nothing forbids it. From here on a failure is the
  // output's.
  void Deliver(const Input& input, const std::string& output,
               std::initializer_list<std::span<const std::byte>> pieces,
               NameRule rule, Replaceable replaceable,
               const InputFile* source) {
    file_ = output;
    if (output == "-") {
      for (const std::span<const std::byte> piece : pieces) {
        if (!WriteStandardOutputBytes(piece)) {
          Fail("cannot write to standard output");
        }
      }
      return;
    }
    const std::optional<FileIdentity> existing = IdentityOf(output, rule);
    if (existing) {
      if (std::find(inputs_.begin(), inputs_.end(), *existing) !=
          inputs_.end()) {
        Fail(
            "is a file this run reads, which it never replaces; name "
            "another with -o");
      }
      if (std::find(written_.begin(), written_.end(), *existing) !=
          written_.end()) {
        Fail("was written by this run already; name another with -o");
      }
      ExpectReplaceable(output, rule, replaceable, pieces);
    }
    ReplaceWholeFile(output, pieces, source, rule);
    if (const auto identity = IdentityOrNone(output, rule)) {
      written_.push_back(*identity);
    }
    if (own_console_) Say(input.name + ": wrote " + output);
  }

  void ExpectReplaceable(
      const std::string& output, NameRule rule, Replaceable replaceable,
      std::initializer_list<std::span<const std::byte>> pieces) const {
    if (request_.force || replaceable == Replaceable::kAlways) return;
    std::vector<std::byte> with;
    for (const std::span<const std::byte> piece : pieces) {
      with.insert(with.end(), piece.begin(), piece.end());
    }
    bool replaceable_content = false;
    try {
      const InputFile old = InputFile::Open(output, rule);
      replaceable_content = MayReplace(replaceable, ReadWhole(old), with);
    } catch (const Failure&) {
      // What cannot be read cannot be known to be safe to replace.
    }
    if (replaceable_content) return;
    if (replaceable == Replaceable::kSameContent) {
      Fail(
          "already holds something else; name another file, or replace it "
          "with --force");
    }
    Fail(
        "holds a picture of its own, which this would replace; write to "
        "another file with -o FILE.png, or replace it with --force");
  }

  const Request& request_;
  const bool own_console_;
  std::vector<FileIdentity> inputs_;   // every input that exists
  std::vector<FileIdentity> written_;  // every file written so far
  std::string file_;                   // the file a failure is about
  bool failed_ = false;
};

// Shows `text` on standard output; a failed write is a failure of the run.
int Show(std::string_view text) {
  if (WriteText(TextStream::kOutput, text)) return 0;
  WriteText(TextStream::kError, "trkpng: cannot write to standard output\n");
  return 1;
}

int RunWithRequest(const CommandArguments& arguments, bool own_console) {
  Request request;
  try {
    if (arguments.unrepresentable) {
      throw UsageError{"a character of the command line has no byte here"};
    }
    request = ParseArguments(arguments.words);
  } catch (const UsageError& error) {
    // A double-click names no file: that asks how to use the program.
    if (own_console && arguments.words.empty()) return Show(kDropHelp);
    std::string reason = error.reason;
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    WriteText(TextStream::kError,
              "trkpng: " + reason + " (trkpng --help tells more)\n");
    return 2;
  }
  if (request.help) return Show(kHelp);
  if (request.version) return Show(kVersion);
  return Session(request, own_console).Run();
}

}  // namespace

int RunTrkpng(const CommandArguments& arguments) {
  const bool own_console = HasConsoleOfItsOwn();
  const int status = RunWithRequest(arguments, own_console);
  // Started from Explorer, the window would close before anyone read it.
  if (own_console) {
    WriteText(TextStream::kError, kPressAnyKey);
    WaitForKey();
  }
  return status;
}

}  // namespace crcsmth
