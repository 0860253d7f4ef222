// stb_image_write's PNG writer (rows, filters, chunks) with zlib's deflate for the image data:
// both build for Linux and for MinGW, and zlib's files are a good deal smaller than the ones of
// stb's own deflate.
#include "png_encode.h"

#include <zlib.h>

#include <cstddef>
#include <cstdlib>

namespace {

// stb's hook, whose result stb frees with free(). stb asks for level 8; zlib's default (6)
// takes a fifth less time on large pictures, for files some 4% larger.
unsigned char* DeflateWithZlib(const unsigned char* data, int length, int* outLength,
                               int /*stbLevel*/) {
  uLongf size = compressBound(static_cast<uLong>(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (out == nullptr) return nullptr;
  if (compress2(out, &size, data, static_cast<uLong>(length), Z_DEFAULT_COMPRESSION) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return out;
}

}  // namespace

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#define STBIW_ZLIB_COMPRESS DeflateWithZlib
#include <stb_image_write.h>

namespace tessary::tools {

bool EncodePng(const std::uint32_t* pixels, int width, int height,
               std::vector<unsigned char>& png) {
  png.clear();
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<unsigned char> rgb(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t pixel = pixels[i];
    rgb[3 * i] = static_cast<unsigned char>(pixel >> 16);
    rgb[3 * i + 1] = static_cast<unsigned char>(pixel >> 8);
    rgb[3 * i + 2] = static_cast<unsigned char>(pixel);
  }
  const auto append = [](void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out.insert(out.end(), bytes, bytes + size);
  };
  if (stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3) == 0) {
    png.clear();
    return false;
  }
  return true;
}

}  // namespace tessary::tools
