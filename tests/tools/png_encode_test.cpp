// The tools' PNG encoder, read back by stb's decoder: every pixel's red, green and blue in its
// place, whatever the top byte holds, for sizes that give the row filters edges to get wrong.
#include "png_encode.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct Size {
  int width;
  int height;
};

// A picture in which neighbours differ in every channel, with noise in the top byte.
std::vector<std::uint32_t> Pattern(Size size) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const auto r = static_cast<std::uint32_t>((x * 37 + y * 11) & 0xFF);
      const auto g = static_cast<std::uint32_t>((x * 5 + y * 71 + 3) & 0xFF);
      const auto b = static_cast<std::uint32_t>((x * y * 13 + 200) & 0xFF);
      const auto top = static_cast<std::uint32_t>((x + y) % 3 == 0 ? 0xFF : 0x00);
      pixels.push_back(top << 24 | r << 16 | g << 8 | b);
    }
  }
  return pixels;
}

class PngEncode : public testing::TestWithParam<Size> {};

TEST_P(PngEncode, DecodesToTheSameRedGreenAndBlue) {
  const Size size = GetParam();
  const std::vector<std::uint32_t> pixels = Pattern(size);
  std::vector<unsigned char> png;
  ASSERT_TRUE(tessary::tools::EncodePng(pixels.data(), size.width, size.height, png));

  int width = 0, height = 0, channels = 0;
  const std::unique_ptr<unsigned char, void (*)(void*)> decoded(
      stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels,
                            0),
      stbi_image_free);
  ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
  ASSERT_EQ(width, size.width);
  ASSERT_EQ(height, size.height);
  ASSERT_EQ(channels, 3) << "an RGB picture, no alpha";
  for (int i = 0; i < size.width * size.height; ++i) {
    const std::uint32_t want = pixels[static_cast<std::size_t>(i)] & 0xFFFFFF;
    const unsigned char* got = decoded.get() + 3 * i;
    const std::uint32_t have = std::uint32_t{got[0]} << 16 | std::uint32_t{got[1]} << 8 | got[2];
    ASSERT_EQ(have, want) << "pixel " << i % size.width << "," << i / size.width;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngEncode,
                         testing::Values(Size{1, 1}, Size{3, 2}, Size{1, 40}, Size{97, 5},
                                         Size{548, 325}));

}  // namespace
