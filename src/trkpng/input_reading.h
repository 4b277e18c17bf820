#ifndef CRCSMTH_TRKPNG_INPUT_READING_H_
#define CRCSMTH_TRKPNG_INPUT_READING_H_

#include <cstddef>
#include <string>
#include <vector>

#include "host/files.h"
#include "outputs/file_kinds.h"
#include "picture/canvas.h"

namespace crcsmth {

// The whole of a file that an output may replace, to look at what it holds.
// Raises a Failure, reading nothing, where it is larger than a PNG is read
// at all (ExpectPngFileSize), and when a read fails.
std::vector<std::byte> ReadWhole(const InputFile& file);

// The parts of a PNG file that its decoding uses (ChunkIsDecoded), the
// others skipped without being read, so that memory stays small whatever
// the file holds besides: what DecodePng makes of them is what it makes of
// the whole file. Raises a Failure, reading nothing, where it is larger
// than a PNG is read at all (ExpectPngFileSize), and when a read fails.
std::vector<std::byte> ReadPngParts(const InputFile& file);

// Puts on `canvas` the screen as the game shows the track image or the
// picture `file` (a preview's input, of `kind`): a picture as crcsmth -C
// would convert it, with rows 0 to 19, which no track image holds, in
// colour 0. Raises a Failure where the file is not one of its kind.
void DrawPreviewInput(const InputFile& file, Kind kind, Canvas& canvas);

// PictureFileNotes of the picture `file`.
std::vector<std::string> PictureNotesOf(const InputFile& file);

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_INPUT_READING_H_
