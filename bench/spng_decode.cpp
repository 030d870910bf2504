// The floor with libspng's decoder in place of tilecut's: reads the PNG whole,
// decodes it into rows of its own samples (SPNG_FMT_PNG: a palette picture
// stays indices) and writes a file of the given size.
//
//   spng_decode INPUT OUTPUT BYTES

#include <spng.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "floor_io.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: spng_decode INPUT OUTPUT BYTES\n");
    return 2;
  }
  std::size_t size = 0;
  const std::unique_ptr<char[]> bytes = floor_io::read_whole(argv[1], size);
  if (!bytes) return 1;

  spng_ctx* context = spng_ctx_new(0);
  std::size_t decoded_size = 0;
  int error = context ? spng_set_png_buffer(context, bytes.get(), size) : SPNG_EMEM;
  if (error == 0) error = spng_set_image_limits(context, 1u << 30, 1u << 30);
  if (error == 0) error = spng_decoded_image_size(context, SPNG_FMT_PNG, &decoded_size);
  std::unique_ptr<unsigned char[]> rows(new unsigned char[decoded_size ? decoded_size : 1]);
  if (error == 0) error = spng_decode_image(context, rows.get(), decoded_size, SPNG_FMT_PNG, 0);
  spng_ctx_free(context);
  if (error != 0) {
    std::fprintf(stderr, "spng_decode: %s\n", spng_strerror(error));
    return 1;
  }

  return floor_io::write_bytes(argv[2], argv[3]);
}
