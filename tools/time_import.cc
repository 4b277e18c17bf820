// Times the import in this process, as the page's core runs it: the PNG's
// bytes in memory to the track's pixels on a canvas, and the notes. For
// each file a line: its name, the milliseconds of the first import in the
// process, and of an import in the fastest of ten batches of twenty, the
// way the benchmark times the page's.
// Usage: time_import [--dither | --dither=ordered] <picture.png>...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "import/import.h"
#include "picture/canvas.h"
#include "picture/track_image.h"

namespace {

constexpr int kBatches = 10;
constexpr int kBatchRuns = 20;

// Where the notes' count goes, so that no work is left out.
volatile std::size_t notes_made;

// The milliseconds of `runs` imports of `png` on end, each.
double Milliseconds(const std::vector<std::byte>& png,
                    const crcsmth::ImportOptions& options, int runs) {
  const auto start = std::chrono::steady_clock::now();
  for (int run = 0; run < runs; ++run) {
    crcsmth::Canvas canvas;
    canvas.EnterGraphicsMode();
    const crcsmth::ImportResult result = crcsmth::ImportPng(png, options);
    crcsmth::PlotTrackImagePixels(result.pixels, canvas);
    notes_made = crcsmth::ImportNotes(result).size();
  }
  const std::chrono::duration<double, std::milli> took =
      std::chrono::steady_clock::now() - start;
  return took.count() / runs;
}

}  // namespace

int main(int argc, char** argv) {
  // As the page imports, and trkpng without --diff.
  crcsmth::ImportOptions options{.grade_changes = false};
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--dither") {
      options.dither = crcsmth::DitherKind::kFloydSteinberg;
      continue;
    }
    if (word == "--dither=ordered") {
      options.dither = crcsmth::DitherKind::kOrdered;
      continue;
    }
    std::ifstream in(word, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    if (!in.eof() && !in) {
      std::perror(argv[i]);
      return 1;
    }
    const auto* data = reinterpret_cast<const std::byte*>(bytes.data());
    const std::vector<std::byte> png(data, data + bytes.size());
    const double first = Milliseconds(png, options, 1);
    double best = first;
    for (int batch = 0; batch < kBatches; ++batch) {
      best = std::min(best, Milliseconds(png, options, kBatchRuns));
    }
    std::printf("%s %.3f %.3f\n", argv[i], first, best);
  }
  return 0;
}
