#ifndef CRCSMTH_PALETTE_FILES_PALETTE_FILES_H_
#define CRCSMTH_PALETTE_FILES_PALETTE_FILES_H_

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace crcsmth {

// The game's default palette in the formats paint programs read.
enum class PaletteFormat {
  kGimp,    // .gpl: GIMP, Krita, Inkscape, Aseprite
  kJasc,    // .pal: Paint Shop Pro, Aseprite and many pixel-art editors
  kAdobe,   // .act: Photoshop's colour table
  kSwatch,  // .png: 16 x 16 cells of 16 x 16 pixels, cell i in colour i
  kHex,     // .hex: one rrggbb a line, as Lospec's palette list gives them
  kSwatchExchange,  // .ase: Adobe Swatch Exchange (Photoshop, Illustrator,
                    // Krita), not Aseprite's sprites of the same extension
};

// The format that `file_name`'s extension names (any case), if any.
std::optional<PaletteFormat> PaletteFormatOf(std::string_view file_name);

// The file's bytes. Each 6-bit intensity v is (v << 2) | (v >> 4), as in a
// preview, so every format gives back the preview's 256 colours exactly.
std::vector<std::byte> PaletteFile(PaletteFormat format);

}  // namespace crcsmth

#endif  // CRCSMTH_PALETTE_FILES_PALETTE_FILES_H_
