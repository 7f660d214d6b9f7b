/*
 * Makes a new shader object for each of the three table indexes handled here and returns null for
 * any other, leaving ownership with the caller.
 */
#include "render/interfaceshaders.h"

#include "render/textui.h"
#include "render/widelineshaders.h"

namespace caldrix {

std::unique_ptr<Shader> MakeInterfaceShader(int index) {
  switch (index) {
    case kShaderTileWideLine:
      return std::make_unique<TileWideLineShader>();
    case kShaderAlphaWideLine:
      return std::make_unique<AlphaWideLineShader>();
    case kShaderTextUI:
      return std::make_unique<TextUIShader>();
    default:
      return nullptr;
  }
}

}  // namespace caldrix
