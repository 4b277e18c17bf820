#include "trkpng/session.h"

#include <vector>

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

}  // namespace

int Session::Run() {
  for (const std::string& palette : request_.palettes) {
    report_.Attempt(palette, [&] { WritePalette(palette); });
  }
  for (const Input& input : request_.inputs) {
    checks_.NoteInput(input.name, RuleOf(input));
  }
  for (const Input& input : request_.inputs) {
    report_.Attempt(input.name, [&] { Convert(input); });
  }
  return report_.failed() ? 1 : 0;
}

void Session::Convert(const Input& input) {
  const std::string output = request_.output.value_or(DefaultOutput(input));
  if (input.kind == Kind::kPng) {
    Import(input, output);
  } else {
    Preview(input, output);
  }
}

void Session::Preview(const Input& input, const std::string& output) {
  static Canvas canvas;
  const InputFile file = InputFile::Open(input.name, NameRule::kDosFile);
  DrawPreviewInput(file, input.kind, canvas);
  const std::vector<std::byte> png = EncodePreview(canvas, request_.scale);
  Deliver(input, output, {png}, NameRule::kHost, Replaceable::kTrackPng, &file);
}

void Session::Import(const Input& input, const std::string& output) {
  if (output != "-") {
    report_.About(output);
    ExpectTrackName(output);
    report_.About(input.name);
  }
  const InputFile file = InputFile::Open(input.name, NameRule::kHost);
  const ImportResult imported = ImportPng(
      ReadWholePng(file),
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
    report_.About(*request_.diff);
    const std::vector<std::byte> diff = EncodeDiff(imported, request_.scale);
    Deliver(input, *request_.diff, {diff}, NameRule::kHost,
            Replaceable::kDiffPng, &file);
  }
  report_.About(input.name);
  if (!request_.quiet) {
    for (const std::string& note : ImportNotes(imported)) {
      report_.Say(input.name + ": " + note);
    }
  }
}

void Session::WritePalette(const std::string& name) {
  const std::vector<std::byte> bytes = PaletteFile(*PaletteFormatOf(name));
  Deliver({name, Kind::kPng}, name, {bytes}, NameRule::kHost,
          Replaceable::kSameContent, nullptr);
}

void Session::Deliver(const Input& input, const std::string& output,
                      std::initializer_list<std::span<const std::byte>> pieces,
                      NameRule rule, Replaceable replaceable,
                      const InputFile* source) {
  report_.About(output);
  if (output != "-") {
    checks_.ExpectWritable(output, rule, replaceable, request_.force, pieces);
  }
  WriteOutput(output, pieces, rule, source);
  if (output == "-") return;
  checks_.NoteWritten(output, rule);
  if (own_console_) report_.Say(input.name + ": wrote " + output);
}

}  // namespace crcsmth
