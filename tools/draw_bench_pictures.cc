// Writes the benchmark's pictures into a folder: photo.png, drawing.png,
// drawing_alpha.png and flat.png (bench_pictures.h); drawing_black.png, the
// drawing with alpha blended over black, for tools that would keep the
// alpha; and, given the bundled example picture, example.png, that picture
// as RGB in the game's colours, without indices.
// Usage: draw_bench_pictures <folder> [<summer.cel>]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "picture/canvas.h"
#include "picture/draw_picture.h"
#include "picture/palette.h"

namespace {

using crcsmth::Rgba;
using crcsmth::bench::Pixels;

bool Write(const std::string& name, const Pixels& pixels) {
  const std::vector<std::byte> png = crcsmth::bench::EncodePicture(pixels);
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()),
            static_cast<std::streamsize>(png.size()));
  out.close();
  if (!out) std::perror(name.c_str());
  return static_cast<bool>(out);
}

Pixels OverBlack(Pixels pixels) {
  for (Rgba& c : pixels) {
    const auto blend = [&](std::uint8_t v) {
      return static_cast<std::uint8_t>((v * c.alpha + 127) / 255);
    };
    c = {blend(c.red), blend(c.green), blend(c.blue), 255};
  }
  return pixels;
}

// The example picture as the game shows it, rows 0 to 19 black.
bool ReadExample(const char* name, Pixels& pixels) {
  std::ifstream in(name, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  if (!in.eof() && !in) return false;
  crcsmth::Canvas canvas;
  canvas.EnterGraphicsMode();
  crcsmth::DrawPictureBytes(std::as_bytes(std::span(bytes)), canvas);
  crcsmth::ClearRowsAboveTrack(canvas);
  for (const std::uint8_t index :
       canvas.ReadCanvasBytes(0, crcsmth::kCanvasBytes)) {
    const crcsmth::Rgb& six = crcsmth::DefaultPalette()[index];
    pixels.push_back({crcsmth::EightBits(six.red),
                      crcsmth::EightBits(six.green),
                      crcsmth::EightBits(six.blue), 255});
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr,
                 "usage: draw_bench_pictures <folder> [<summer.cel>]\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  bool written =
      Write(folder + "photo.png", crcsmth::bench::Photo()) &&
      Write(folder + "drawing.png", crcsmth::bench::Drawing()) &&
      Write(folder + "drawing_alpha.png", crcsmth::bench::DrawingWithAlpha()) &&
      Write(folder + "drawing_black.png",
            OverBlack(crcsmth::bench::DrawingWithAlpha())) &&
      Write(folder + "flat.png", crcsmth::bench::FlatAreas());
  if (written && argc == 3) {
    Pixels example;
    if (!ReadExample(argv[2], example)) {
      std::perror(argv[2]);
      return 1;
    }
    written = Write(folder + "example.png", example);
  }
  return written ? 0 : 1;
}
