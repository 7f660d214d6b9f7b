#pragma once

#include <array>
#include <cstdint>

#include "platform/gpu.h"

namespace caldrix {

// One target of a set: its texture and the two views it is drawn into and read through.
struct RenderTarget {
  platform::gpu::Texture texture;
  platform::gpu::View renderTargetView;
  platform::gpu::View shaderResourceView;
};

// One level of the luminance reduction chain.
struct ReductionLevel {
  platform::gpu::View renderTargetView;
  platform::gpu::View shaderResourceView;
  int width = 0;
  int height = 0;
};

// The six output sizes the render-to-file dialog offers.
struct ResolutionPreset {
  const char* label;
  int flag;
  int width;
  int height;
  int reserved;
};
extern const std::array<ResolutionPreset, 6> kResolutionPresets;

// Every GPU target one view size needs: depth, the five G-buffer targets, the scene colours,
// the output-format targets of post-processing and the luminance reduction chain, plus the
// output view the finished image goes to (owned by the creator). A set is made for one size and
// never resized. Construction on the UI thread with the device's context current; a target
// that cannot be made is a device error (the set is never used half built).
class RenderTargetSet {
 public:
  // Each dimension is raised to at least 2. `outputView` may be null (no presentation).
  RenderTargetSet(int width, int height, const platform::gpu::View* outputView, bool srgb);
  ~RenderTargetSet();
  RenderTargetSet(const RenderTargetSet&) = delete;
  RenderTargetSet& operator=(const RenderTargetSet&) = delete;

  // Releases every view and texture; the output view is left to its owner.
  void Release();
  // Binds colour, normal, G-buffer targets 2 and 3 and linear depth, with the depth view.
  void BindGBuffer() const;

  static constexpr int kReductionLevels = 5;

  int width = 0;
  int height = 0;
  float aspect = 1.0f;
  int halfWidth = 0;
  int halfHeight = 0;
  uint32_t serialNumber = 0;
  const platform::gpu::View* outputView = nullptr;
  platform::gpu::Format outputFormat = platform::gpu::Format::kR8G8B8A8UnormSrgb;

  platform::gpu::Texture depthTexture;                     // R24G8 typeless
  platform::gpu::View depthView;                           // D24 S8
  platform::gpu::View depthShaderView;                     // R24 depth part
  RenderTarget linearDepth;                                // R32 float, G-buffer target 4
  RenderTarget colour;                                     // R8G8B8A8 sRGB, G-buffer target 0
  RenderTarget normal;                                     // R10G10B10A2, G-buffer target 1
  RenderTarget gbuffer2;                                   // R8G8B8A8
  RenderTarget gbuffer3;                                   // R8G8B8A8
  RenderTarget sceneColour;                                // R16G16B16A16 float
  RenderTarget secondSceneColour;                          // R16G16B16A16 float
  RenderTarget halfSceneColour;                            // R16G16B16A16 float, half size
  RenderTarget overlay;                                    // R8G8B8A8 sRGB
  RenderTarget mask;                                       // R8G8B8A8
  RenderTarget reflection;                                 // output format
  RenderTarget secondOutput;                               // output format
  RenderTarget halfOutput[2];                              // R8G8B8A8 sRGB, half size
  std::array<ReductionLevel, kReductionLevels> reduction;  // R16G16B16A16 float

  // Glow targets A and B (R16G16B16A16 float, full size): scratch images that blurs, masks, the
  // sun rays and the selection glow borrow within one step.
  RenderTarget glow[2];
};

// The sizes of the luminance reduction chain of a set of the given half size: level 0 is the
// half size; each further level halves every dimension of at least 4 and sets smaller ones to 1.
std::array<std::array<int, 2>, RenderTargetSet::kReductionLevels> ReductionChainSizes(
    int halfWidth, int halfHeight);

}  // namespace caldrix
