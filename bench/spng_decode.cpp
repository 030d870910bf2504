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

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: spng_decode INPUT OUTPUT BYTES\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  if (!in || std::fseek(in, 0, SEEK_END) != 0) return 1;
  const long length = std::ftell(in);
  if (length < 0 || std::fseek(in, 0, SEEK_SET) != 0) return 1;
  const auto size = static_cast<std::size_t>(length);
  std::unique_ptr<char[]> bytes(new char[size + 1]);
  if (std::fread(bytes.get(), 1, size, in) != size) return 1;
  std::fclose(in);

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

  std::FILE* out = std::fopen(argv[2], "wb");
  if (!out) return 1;
  std::setvbuf(out, nullptr, _IONBF, 0);
  static char block[1 << 16];
  std::memset(block, 'x', sizeof block);
  std::size_t left = std::strtoull(argv[3], nullptr, 10);
  while (left > 0) {
    const std::size_t n = left < sizeof block ? left : sizeof block;
    if (std::fwrite(block, 1, n, out) != n) return 1;
    left -= n;
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
