#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "objects/resource.h"
#include "platform/gpu.h"
#include "render/textures/scratchimage.h"

namespace caldrix {

// Flags of a cube texture.
inline constexpr uint32_t kCubeLoaded = 0x1;   // set by the cache once loaded
inline constexpr uint32_t kCubeToFloat = 0x2;  // converted to packed float before the upload

// The fallback of every cube map that cannot be read.
inline constexpr std::string_view kDefaultCubePath = "data\\default\\default_cube.dds";
// What probe captures reflect (nothing) and what previews reflect (a soft studio).
inline constexpr std::string_view kBlackCubePath = "data\\default\\black_cube.dds";
inline constexpr std::string_view kPreviewCubePath = "data\\default\\previewenv.dds";

// A shared cube map read from a DDS file: the decoded faces are kept only until the GPU
// texture is made, then only the cube view. Made, loaded and registered by GetCubeTexture.
// UI thread only.
class CubeTexture : public Resource {
 public:
  CubeTexture(std::string_view name, uint32_t flags);
  ~CubeTexture() override;

  // Decodes a DDS cube map (BGRA turned into RGBA) and takes its size, mip count and format.
  // False, keeping the previous state, for anything that is not a readable cube map.
  bool LoadFromMemory(std::span<const uint8_t> bytes);
  // With kCubeToFloat converts the picture to R11G11B10 float (block-compressed ones are
  // decoded first; 8-bit colour is read as sRGB), makes the GPU cube (sRGB where the format
  // has such a twin) and its view, and frees the picture. Without the device, or when the
  // GPU texture cannot be made, the picture stays and there is no view.
  bool CreateView();

  ScratchImage image;
  std::shared_ptr<const platform::gpu::View> view;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t mipCount = 0;
  uint32_t format = pixelformat::kR8G8B8A8Unorm;
  uint32_t flags = 0;
};

// The program's cube-texture cache (the cube-textures registry): the cube map of a data path,
// loaded (falling back to kDefaultCubePath, whose absence is a fatal error) and registered
// when absent. Hands out no reference. Null before the registries are installed.
CubeTexture* GetCubeTexture(std::string_view path, uint32_t flags);

// The linear colour that the 8-bit cube map at a data path gives a direction through the centre
// of one face (0 +X, 1 -X, 2 +Y, 3 -Y, 4 +Z, 5 -Z), its texels decoded as sRGB as the GPU
// samples them. False, leaving `out` as it was, when the path holds no such cube.
bool CubeFaceCentreColour(std::string_view path, uint32_t face, float out[3]);

}  // namespace caldrix
