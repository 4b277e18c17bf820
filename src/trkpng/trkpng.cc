/*
 * Turns a command line into an exit status. RunWithRequest parses the words, then does one thing:
 * shows a text, checks a folder or runs a Session over the files. RunTrkpng wraps it, so that
 * every path, a usage error included, comes back to the one place that may hold the window open
 * for a key.
 */
#include "trkpng/trkpng.h"

#include <string>
#include <string_view>

#include "host/console.h"
#include "trkpng/arguments.h"
#include "trkpng/folder_check.h"
#include "trkpng/report.h"
#include "trkpng/session.h"

namespace crcsmth {
namespace {

// Adjacent literals join into one text, so a piece without \n runs on into the next: "(- for
// standard " and "output)\n" print as one line. The blank line at the end sets off the guide
// paragraph that RunWithRequest appends.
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
    "                      gradients and photos; --dither=ordered mixes them\n"
    "                      in a regular pattern instead\n"
    "      --dither-strength N\n"
    "                      how much of each error to pass on, 0 to 100 "
    "(90)\n"
    "      --background C  what transparent pixels become: an index 0 to "
    "255,\n"
    "                      or a colour RRGGBB taken to its nearest (0, "
    "black)\n"
    "      --colours       then say what each colour became, the 20 "
    "commonest\n"
    "                      (--colours=all: every one)\n"
    "      --keep-indices  take an indexed PNG's indices as they are, "
    "whatever\n"
    "                      its palette\n"
    "      --diff FILE.png also write a picture of what the import changed\n"
    "      --force         replace an output that holds something else: a\n"
    "                      drawing, another track image (asked about on a\n"
    "                      terminal, refused elsewhere)\n"
    "      --check [FOLDER]  look at a game folder (here where none is named)\n"
    "                      as the game loads it: its tracks.lst and track\n"
    "                      images\n"
    "      --palette FILE  write the game's palette to draw in: .gpl (GIMP,\n"
    "                      Krita, Aseprite), .pal (JASC), .act (Photoshop),\n"
    "                      .png (a swatch), .hex (Lospec, Aseprite) or .ase\n"
    "                      (Adobe Swatch Exchange)\n"
    "  -q, --quiet         no notes, only errors\n"
    "  -h, --help          show this text\n"
    "  -V, --version       show the version\n"
    "\n";

// CRCSMTH_VERSION has to be a string literal, since it is joined to its neighbours at compile
// time.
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

// Shows `text` on standard output; a failed write is a failure of the run.
int Show(std::string_view text) {
  if (WriteText(TextStream::kOutput, text)) return 0;
  // The result of this write is ignored: with both streams failing, only the status is left to
  // tell of it.
  WriteText(TextStream::kError, "trkpng: cannot write to standard output\n");
  return 1;
}

// The order of the tests is the order of precedence: a request with both help and version set
// shows the help, and a Session starts only when none of the three is set.
int RunWithRequest(const CommandArguments& arguments, bool own_console) {
  Request request;
  try {
    // Thrown inside the try so that it takes the same way out as a parse error: one line on
    // standard error and status 2, with the words never parsed.
    if (arguments.unrepresentable) {
      throw UsageError{"a character of the command line has no byte here"};
    }
    request = ParseArguments(arguments.words);
  } catch (const UsageError& error) {
    // A double-click names no file: that asks how to use the program.
    if (own_console && arguments.words.empty()) return Show(kDropHelp);
    // An empty command line typed in a shell also ends here if parsing refuses it; only a console
    // of its own turns that into the drop help, whose status is that of Show.
    WriteText(TextStream::kError, "trkpng: " + Escaped(error.reason) +
                                      " (trkpng --help tells more)\n");
    return 2;
  }
  if (request.help) {
    // A string_view has no operator+ with a literal, hence the std::string copy at the head of the
    // chain.
    return Show(std::string(kHelp) +
                "From a drawing to the game, step by step: the guide at the "
                "top of\n" +
                GuideName() +
                "; every detail: man trkpng (trkpng.html on Windows).\n");
  }
  if (request.version) return Show(kVersion);
  if (request.check) return CheckGameFolder(*request.check);
  // Session keeps a reference to `request`, which outlives it as a local of this function.
  return Session(request, own_console).Run();
}

}  // namespace

int RunTrkpng(const CommandArguments& arguments) {
  const bool own_console = HasConsoleOfItsOwn();
  // The status is kept aside, so neither the prompt nor the wait for a key can change it.
  const int status = RunWithRequest(arguments, own_console);
  // Started from Explorer, the window would close before anyone read it;
  // output sent to a file or a pipe is read there.
  if (own_console && StandardStreamsAreConsole()) {
    // On standard error, which keeps the prompt out of the program's proper output.
    WriteText(TextStream::kError, kPressAnyKey);
    WaitForKey();
  }
  return status;
}

}  // namespace crcsmth
