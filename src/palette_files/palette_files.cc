#include "palette_files/palette_files.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "colour/palette_match.h"
#include "dos/dos_name.h"
#include "png/png_image.h"

namespace crcsmth {
namespace {

constexpr int kSwatchCell = 16;

std::vector<std::byte> BytesOf(const std::string& text) {
  const auto* bytes = reinterpret_cast<const std::byte*>(text.data());
  return {bytes, bytes + text.size()};
}

std::string Triple(Rgba colour, const char* separator) {
  return std::to_string(colour.red) + separator + std::to_string(colour.green) +
         separator + std::to_string(colour.blue);
}

std::string Padded(unsigned value) {
  std::string text = std::to_string(value);
  return std::string(3 - text.size(), ' ') + text;
}

std::vector<std::byte> GimpPalette() {
  std::string text =
      "GIMP Palette\nName: SnailRun (VGA default)\nColumns: 16\n#\n";
  for (unsigned i = 0; i < 256; ++i) {
    const Rgba colour = PreviewColour(static_cast<std::uint8_t>(i));
    text += Padded(colour.red) + " " + Padded(colour.green) + " " +
            Padded(colour.blue) + "\tIndex " + std::to_string(i) + "\n";
  }
  return BytesOf(text);
}

std::vector<std::byte> JascPalette() {
  std::string text = "JASC-PAL\r\n0100\r\n256\r\n";
  for (unsigned i = 0; i < 256; ++i) {
    text += Triple(PreviewColour(static_cast<std::uint8_t>(i)), " ") + "\r\n";
  }
  return BytesOf(text);
}

// 768 bytes of RGB, then the count of colours (big-endian) and the index of
// the transparent one, where FF FF says there is none.
std::vector<std::byte> AdobeTable() {
  std::vector<std::byte> table;
  for (unsigned i = 0; i < 256; ++i) {
    const Rgba colour = PreviewColour(static_cast<std::uint8_t>(i));
    for (const std::uint8_t c : {colour.red, colour.green, colour.blue}) {
      table.push_back(std::byte{c});
    }
  }
  for (const unsigned c : {0x01u, 0x00u, 0xFFu, 0xFFu}) {
    table.push_back(std::byte(c));
  }
  return table;
}

// 16 x 16 cells, cell i (in reading order) in colour i: one pixel a cell,
// each drawn kSwatchCell times as large.
std::vector<std::byte> Swatch() {
  std::vector<std::uint8_t> cells(256);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i] = static_cast<std::uint8_t>(i);
  }
  return EncodeIndexedPng(cells, 16, kSwatchCell, PreviewPalette());
}

// One rrggbb in small letters a line, each ended by LF.
std::vector<std::byte> HexList() {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned i = 0; i < 256; ++i) {
    const Rgba colour = PreviewColour(static_cast<std::uint8_t>(i));
    for (const std::uint8_t c : {colour.red, colour.green, colour.blue}) {
      text += kDigits[c >> 4];
      text += kDigits[c & 15];
    }
    text += '\n';
  }
  return BytesOf(text);
}

void PutBigEndian(std::vector<std::byte>& bytes, std::uint32_t value,
                  int size) {
  for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) {
    bytes.push_back(static_cast<std::byte>(value >> shift & 0xff));
  }
}

// "ASEF", version 1.0, the count of blocks; then a colour block for each
// entry: its type 0001, the length of what follows, the name ("Index i")
// as a count of UTF-16 units with the closing zero and those units, big
// endian, the model "RGB ", red, green and blue as 32-bit floats from 0 to
// 1, and the colour's kind, 2 for a plain (not global or spot) colour.
std::vector<std::byte> SwatchExchange() {
  std::vector<std::byte> bytes;
  for (const char c : std::string_view("ASEF")) {
    bytes.push_back(static_cast<std::byte>(c));
  }
  PutBigEndian(bytes, 0x00010000u, 4);
  PutBigEndian(bytes, 256, 4);
  for (unsigned i = 0; i < 256; ++i) {
    const std::string name = "Index " + std::to_string(i);
    const auto units = static_cast<std::uint32_t>(name.size() + 1);
    PutBigEndian(bytes, 0x0001, 2);
    PutBigEndian(bytes, 2 + 2 * units + 4 + 3 * 4 + 2, 4);
    PutBigEndian(bytes, units, 2);
    for (const char c : name) {
      PutBigEndian(bytes, static_cast<unsigned char>(c), 2);
    }
    PutBigEndian(bytes, 0, 2);
    for (const char c : std::string_view("RGB ")) {
      bytes.push_back(static_cast<std::byte>(c));
    }
    const Rgba colour = PreviewColour(static_cast<std::uint8_t>(i));
    for (const std::uint8_t c : {colour.red, colour.green, colour.blue}) {
      const float value = c / 255.0f;
      std::uint32_t bits;
      std::memcpy(&bits, &value, 4);
      PutBigEndian(bytes, bits, 4);
    }
    PutBigEndian(bytes, 2, 2);
  }
  return bytes;
}

}  // namespace

std::optional<PaletteFormat> PaletteFormatOf(std::string_view file_name) {
  const std::size_t dot = file_name.rfind('.');
  if (dot == file_name.npos) return std::nullopt;
  const std::string_view extension = file_name.substr(dot);
  if (EqualIgnoringCase(extension, ".gpl")) return PaletteFormat::kGimp;
  if (EqualIgnoringCase(extension, ".pal")) return PaletteFormat::kJasc;
  if (EqualIgnoringCase(extension, ".act")) return PaletteFormat::kAdobe;
  if (EqualIgnoringCase(extension, ".png")) return PaletteFormat::kSwatch;
  if (EqualIgnoringCase(extension, ".hex")) return PaletteFormat::kHex;
  if (EqualIgnoringCase(extension, ".ase")) {
    return PaletteFormat::kSwatchExchange;
  }
  return std::nullopt;
}

std::vector<std::byte> PaletteFile(PaletteFormat format) {
  switch (format) {
    case PaletteFormat::kGimp:
      return GimpPalette();
    case PaletteFormat::kJasc:
      return JascPalette();
    case PaletteFormat::kAdobe:
      return AdobeTable();
    case PaletteFormat::kSwatch:
      return Swatch();
    case PaletteFormat::kHex:
      return HexList();
    case PaletteFormat::kSwatchExchange:
      return SwatchExchange();
  }
  return {};
}

}  // namespace crcsmth
