/*
 * Carries out a run in three passes over one request: inputs are opened, palettes written, inputs
 * converted. A conversion reads from a file held open since the first pass, builds its output in
 * memory and hands it to Deliver or DeliverTrack, which put the shared output checks between the
 * bytes and the disk. A failure travels as an exception up to Report::Attempt, which blames the
 * file named last, so the code renames that file whenever work passes from input to output or
 * back.
 */
#include "trkpng/session.h"

#include <algorithm>
#include <vector>

#include "failure/failure.h"
#include "import/colour_table.h"
#include "import/diff_picture.h"
#include "import/import.h"
#include "palette_files/palette_files.h"
#include "picture/canvas.h"
#include "picture/track_image.h"
#include "png/png_image.h"
#include "trkpng/input_reading.h"
#include "trkpng/output_writing.h"

namespace crcsmth {
namespace {

NameRule RuleOf(const Input& input) {
  return input.kind == Kind::kPng ? NameRule::kHost : NameRule::kDosFile;
}

// How to write a picture elsewhere, for the refusal of an output.
constexpr std::string_view kPreviewElsewhere = "-o FILE.png";
constexpr std::string_view kDiffElsewhere = "--diff FILE.png";

}  // namespace

int Session::Run() {
  // Every input is opened before anything is written, so that no output,
  // a palette's among them, can replace one.
  OpenInputs();
  for (const std::string& palette : request_.palettes) {
    report_.Attempt(palette, [&] { WritePalette(palette); });
  }
  // The index pairs each input with its slot in opened_, which holds one even for an input that
  // failed to open.
  for (std::size_t i = 0; i < request_.inputs.size(); ++i) {
    const Input& input = request_.inputs[i];
    report_.Attempt(input.name, [&] { Convert(input, opened_[i]); });
  }
  return report_.failed() ? 1 : 0;
}

std::string Session::WhyNotOpened(const Input& input,
                                  std::string_view reason) const {
  // A name with a wildcard that reached the run matched no file (the
  // shell, or on Windows the program, expands the others).
  if (input.name.find_first_of("*?") != std::string::npos) {
    return "no file matches it";
  }
  // A missing track image after a PNG is most likely an output that lacks
  // its -o.
  const bool after_a_png =
      std::any_of(request_.inputs.begin(), request_.inputs.end(),
                  [](const Input& other) { return other.kind == Kind::kPng; });
  // For "a.png b.trk" with b.trk missing and no -o, the reason gains "; to name the track image,
  // write -o b.trk".
  if (reason == kNoSuchFile && input.kind == Kind::kTrack && after_a_png &&
      !request_.output) {
    return std::string(reason) + "; to name the track image, write -o " +
           input.name;
  }
  return std::string(reason);
}

void Session::OpenInputs() {
  for (const Input& input : request_.inputs) {
    // The slot is added before anything can fail, or later inputs would be paired with the wrong
    // file.
    Opened& opened = opened_.emplace_back();
    if (input.kind == Kind::kOther) {
      // Kept rather than raised: Convert raises it when this input's turn comes, after the
      // palettes.
      opened.failure = "not a PNG, .trk or .cel file";
      continue;
    }
    try {
      opened.file.emplace(InputFile::Open(input.name, RuleOf(input)));
      checks_.NoteInput(*opened.file);
    } catch (const Failure& failure) {
      // Were NoteInput to raise after a successful open, the slot would still hold a file, and
      // Convert takes a held file as a good input.
      opened.file.reset();
      opened.failure = WhyNotOpened(input, failure.what());
    }
  }
}

void Session::Convert(const Input& input, const Opened& opened) {
  if (input.kind == Kind::kOther) Fail(opened.failure);
  // The argument of value_or is worked out even where -o was given, so DefaultOutput runs for
  // every input that gets this far.
  const std::string output = request_.output.value_or(DefaultOutput(input));
  // A track image's name is checked before its input is said to fail.
  if (input.kind == Kind::kPng && output != "-") {
    report_.About(output);
    ExpectTrackName(output);
    report_.About(input.name);
  }
  // The calls below dereference the file, so this relies on Fail not returning.
  if (!opened.file) Fail(opened.failure);
  if (input.kind == Kind::kPng) {
    Import(input, *opened.file, output);
  } else {
    Preview(input, *opened.file, output);
  }
}

void Session::Preview(const Input& input, const InputFile& file,
                      const std::string& output) {
  static Canvas canvas;
  DrawPreviewInput(file, input.kind, canvas);
  const std::vector<std::byte> png = EncodePreview(canvas, request_.scale);
  // The piece is a view of `png`, not a copy, so the vector has to outlive the call.
  Deliver(input, output, {png}, NameRule::kHost, Replaceable::kTrackPng,
          kPreviewElsewhere);
  if (input.kind == Kind::kPicture && !request_.quiet) {
    // Deliver left the report on the output; a failure while reading the notes belongs to the
    // input again.
    report_.About(input.name);
    for (const std::string& note : PictureNotesOf(file)) {
      report_.Say(input.name + ": " + note);
    }
  }
}

void Session::Import(const Input& input, const InputFile& file,
                     const std::string& output) {
  const std::vector<std::byte> png = ReadPngParts(file);
  const ImportOptions options = ImportOptionsOf(request_);
  const ImportResult imported = ImportPng(png, options);
  // Every output is checked before any is written: a picture of changes
  // that may not be replaced keeps the track from being written too.
  std::vector<std::byte> diff;
  if (request_.diff) {
    diff = EncodeDiff(imported, request_.scale);
    report_.About(*request_.diff);
    // Checked with the very bytes, and the same --diff hint, that Deliver gets below once the
    // track is written.
    ExpectWritable(*request_.diff, Replaceable::kDiffPng, diff);
    report_.About(input.name);
  }
  // One canvas serves every PNG of the run, so graphics mode is entered afresh before plotting.
  // The pixel piece given to DeliverTrack is a view into it: nothing may draw here until that call
  // returns.
  static Canvas canvas;
  canvas.EnterGraphicsMode();
  PlotTrackImagePixels(imported.pixels, canvas);
  // The header, then the pixels straight from the canvas.
  DeliverTrack(input, output,
               {std::as_bytes(std::span(kTrackImageHeader)),
                std::as_bytes(canvas.ReadCanvasBytes(kTrackImageOffset,
                                                     kTrackImageLength))});
  if (request_.diff) {
    Deliver(input, *request_.diff, {diff}, NameRule::kHost,
            Replaceable::kDiffPng, kDiffElsewhere);
  }
  report_.About(input.name);
  if (!request_.quiet) {
    if (!request_.output && !IsTrackName(ImportedName(input.name))) {
      report_.Say(input.name + ": its name is not one the game can use, so " +
                  "the track is named " + output +
                  "; choose another with -o NAME.trk, or rename the PNG");
    }
    for (const std::string& note : ImportNotes(imported)) {
      report_.Say(input.name + ": " + note);
    }
  }
  // This stands outside the quiet test, so --quiet drops the notes but not the colour table.
  if (request_.colour_rows > 0) {
    const ColourTable table = MakeColourTable(png, options, imported);
    for (const std::string& line :
         ColourTableLines(table, request_.colour_rows)) {
      report_.Say(input.name + ": " + line);
    }
  }
}

// PRECONDITION: PaletteFormatOf knows a format for `name`, since its result is dereferenced
// untested.
void Session::WritePalette(const std::string& name) {
  const std::vector<std::byte> bytes = PaletteFile(*PaletteFormatOf(name));
  // Deliver uses only the name of its input, so the kind has no effect here; on an own console the
  // line reads "x.gpl: wrote x.gpl".
  Deliver({name, Kind::kPng}, name, {bytes}, NameRule::kHost,
          Replaceable::kSameContent, "");
}

void Session::Deliver(const Input& input, const std::string& output,
                      std::initializer_list<std::span<const std::byte>> pieces,
                      NameRule rule, Replaceable replaceable,
                      std::string_view elsewhere) {
  report_.About(output);
  std::vector<std::byte> with;
  // The pieces are joined only where the check may need to compare them; with --force or kAlways
  // it gets an empty span instead.
  if (replaceable != Replaceable::kAlways && !request_.force) {
    for (const std::span<const std::byte> piece : pieces) {
      with.insert(with.end(), piece.begin(), piece.end());
    }
  }
  WriteOutput(output, pieces, rule, [&](const InputFile& existing) {
    checks_.ExpectReplaceable(existing, replaceable, request_.force, with,
                              elsewhere);
  });
  // Standard output leaves no file to note, and no "wrote" line is said.
  if (output == "-") return;
  checks_.NoteWritten(output, rule, input.name);
  if (own_console_) report_.Say(input.name + ": wrote " + output);
}

void Session::DeliverTrack(
    const Input& input, const std::string& output,
    std::initializer_list<std::span<const std::byte>> pieces) {
  report_.About(output);
  // Unlike in Deliver, the joined bytes are built even with --force, because the check always
  // receives them.
  std::vector<std::byte> with;
  for (const std::span<const std::byte> piece : pieces) {
    with.insert(with.end(), piece.begin(), piece.end());
  }
  try {
    WriteOutput(output, pieces, NameRule::kDosFile,
                [&](const InputFile& existing) {
                  checks_.ExpectTrackReplaceable(output, existing,
                                                 request_.force, with);
                });
  } catch (const LeftAsItIs&) {
    // A track left as it is counts as a success and is noted just like a written one, so later
    // checks treat both alike.
    checks_.NoteWritten(output, NameRule::kDosFile, input.name);
    if (own_console_) report_.Say(input.name + ": " + output + " unchanged");
    return;
  }
  if (output == "-") return;
  checks_.NoteWritten(output, NameRule::kDosFile, input.name);
  if (own_console_) report_.Say(input.name + ": wrote " + output);
}

void Session::ExpectWritable(const std::string& output, Replaceable replaceable,
                             std::span<const std::byte> with) const {
  std::optional<InputFile> existing;
  try {
    existing.emplace(InputFile::Open(output, NameRule::kHost));
  } catch (const Failure& failure) {
    // With no file there, nothing would be replaced. Any other failure to open goes up and stops
    // the import before the track is written.
    if (std::string_view(failure.what()) == kNoSuchFile) return;
    throw;
  }
  checks_.ExpectReplaceable(*existing, replaceable, request_.force, with,
                            kDiffElsewhere);
}

}  // namespace crcsmth
