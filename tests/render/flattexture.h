#pragma once

#include <cstdint>
#include <utility>

#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"

namespace caldrix::test {

// A 4 x 4 opaque picture of one colour as a temporary texture of the program's cache, for the
// materials of test objects; null when it cannot be made.
inline Texture* FlatColourTexture(uint8_t red, uint8_t green, uint8_t blue) {
  ScratchImage picture;
  if (!picture.Initialize(pixelformat::kR8G8B8A8Unorm, 4, 4)) return nullptr;
  for (size_t i = 0; i < picture.Level(0).size(); i += 4) {
    picture.Level(0)[i] = red;
    picture.Level(0)[i + 1] = green;
    picture.Level(0)[i + 2] = blue;
    picture.Level(0)[i + 3] = 255;
  }
  return CreateTempTexture(std::move(picture), 0);
}

}  // namespace caldrix::test
