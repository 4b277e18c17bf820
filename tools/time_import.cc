// Times the import in this process, as the page's core runs it: the PNG's
// bytes in memory to the track's pixels and the notes. The median of many
// runs, each file on a line: its name and the milliseconds.
// Usage: time_import [--dither | --dither=ordered] <picture.png>...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "import/import.h"

namespace {

constexpr int kRuns = 200;

// Where the notes' count goes, so that no work is left out.
volatile std::size_t notes_made;

double MedianMilliseconds(const std::vector<std::byte>& png,
                          const crcsmth::ImportOptions& options) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const crcsmth::ImportResult result = crcsmth::ImportPng(png, options);
    notes_made = crcsmth::ImportNotes(result).size();
    const std::chrono::duration<double, std::milli> took =
        std::chrono::steady_clock::now() - start;
    times.push_back(took.count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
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
    std::printf("%s %.3f\n", argv[i], MedianMilliseconds(png, options));
  }
  return 0;
}
