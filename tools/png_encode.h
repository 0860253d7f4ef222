// PNG encoding for the tools: the device context's pixels as an 8-bit RGB PNG file.
#pragma once

#include <cstdint>
#include <vector>

namespace tessary::tools {

// Encodes `width` x `height` pixels of 0x..RRGGBB (the top byte ignored), row by row from the
// top, into the bytes of a PNG file. Both sizes are at least 1 and width x height x 3 fits in an
// int. Returns false, with `png` empty, when the encoder fails (out of memory).
bool EncodePng(const std::uint32_t* pixels, int width, int height, std::vector<unsigned char>& png);

}  // namespace tessary::tools
