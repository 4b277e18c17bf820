// Decodes a PNG row by row with libspng and does nothing else, not even
// checking the chunks' checksums: what any import of it costs at least,
// for the benchmark to set the import of a large preview against.
// Usage: decode_rows <picture.png>
#include <spng.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: decode_rows <picture.png>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  spng_ctx* png = spng_ctx_new(0);
  spng_set_crc_action(png, SPNG_CRC_USE, SPNG_CRC_USE);
  spng_set_png_buffer(png, bytes.data(), bytes.size());
  std::size_t size = 0;
  spng_ihdr header;
  int error = spng_get_ihdr(png, &header);
  if (error == 0) error = spng_decoded_image_size(png, SPNG_FMT_PNG, &size);
  if (error == 0) {
    error = spng_decode_image(png, nullptr, 0, SPNG_FMT_PNG,
                              SPNG_DECODE_PROGRESSIVE);
  }
  std::vector<unsigned char> row(error == 0 ? size / header.height : 0);
  while (error == 0) error = spng_decode_row(png, row.data(), row.size());
  spng_ctx_free(png);
  if (error != SPNG_EOI) {
    std::fprintf(stderr, "decode_rows: %s\n", spng_strerror(error));
    return 1;
  }
  return 0;
}
