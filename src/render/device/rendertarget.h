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

// Makes `target`'s texture of `format`, `width` x `height`, with both views; `zeroFill` starts it
// cleared to zero. On failure the target may hold part of what was made: the caller reports the
// status and drops it.
platform::gpu::Status CreateRenderTarget(platform::gpu::Format format, int width, int height,
                                         RenderTarget* target, bool zeroFill = false);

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
// The scratch targets only some effects use (the glow pair, the half-size pair, the reduction
// chain, the second scene colour, the reflection), the overlay, the mask and the G-buffer targets
// besides colour are made at their first use: on the software device every full-size target costs
// its whole size in zeroed memory and every clear of it, which dominates a large picture export
// that never reads them (a plan frame draws colour and depth only, and the plant symbols' ids).
// Their accessors need the device's context current, like the constructor.
//
// Which passes make the G-buffer targets: every draw that binds the G-buffer (`BindGBuffer`:
// meshes, lines, sky, backdrop, terrain) makes all four, and so does every reader (lighting,
// ambient occlusion, grid, fog, depth of field, alpha, path-tracer denoising). The plan pass binds
// only colour and depth; its plant symbols make `GBuffer2()` for their ids and its depth clear
// leaves an unmade `LinearDepth()` unmade. A target made in the middle of a frame is made cleared
// to its frame value, so it reads as if the frame had cleared it.
class RenderTargetSet {
 public:
  // Each dimension is raised to at least 2. `outputView` may be null (no presentation).
  RenderTargetSet(int width, int height, const platform::gpu::View* outputView, bool srgb);
  ~RenderTargetSet();
  RenderTargetSet(const RenderTargetSet&) = delete;
  RenderTargetSet& operator=(const RenderTargetSet&) = delete;

  // Releases every view and texture; the output view is left to its owner.
  void Release();
  // Binds colour, normal, G-buffer targets 2 and 3 and linear depth, with the depth view; makes
  // those not made yet.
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

  platform::gpu::Texture depthTexture;  // R24G8 typeless
  platform::gpu::View depthView;        // D24 S8
  platform::gpu::View depthShaderView;  // R24 depth part
  RenderTarget colour;                  // R8G8B8A8 sRGB, G-buffer target 0
  RenderTarget sceneColour;             // R16G16B16A16 float

  // The G-buffer targets after colour, each made at first use cleared to its frame value (the
  // value `ClearGBuffer` gives it).
  // R32 float, G-buffer target 4: linear depth, 1 (far) where nothing is drawn.
  RenderTarget& LinearDepth() const;
  // R10G10B10A2, G-buffer target 1: the normal, {0, 1, 0, 0} (up) where nothing is drawn.
  RenderTarget& Normal() const;
  // R8G8B8A8, G-buffer target 2 (also the plan's symbol ids): zero where nothing is drawn.
  RenderTarget& GBuffer2() const;
  // R8G8B8A8, G-buffer target 3: {0, 0, 1, 0} where nothing is drawn.
  RenderTarget& GBuffer3() const;
  // Clears the G-buffer targets after colour that have been made to their frame values; those not
  // made yet are left unmade (they read as cleared already).
  void ClearGBuffer() const;
  // Clears linear depth to far, or the ids target to zero, if made.
  void ClearLinearDepth() const;
  void ClearGBuffer2() const;

  // Half-size targets A and B, `index` 0 or 1 (R8G8B8A8 sRGB): the sun rays' scratch images.
  RenderTarget& HalfOutput(int index) const;
  // The luminance reduction chain (R16G16B16A16 float, sizes from `ReductionChainSizes`): the
  // bloom's scratch levels. Each level is written before it is read.
  std::array<ReductionLevel, kReductionLevels>& Reduction() const;

  // Glow targets A and B, `index` 0 or 1 (R16G16B16A16 float, full size): scratch images that
  // blurs, masks, the sun rays and the selection glow borrow within one step.
  RenderTarget& Glow(int index) const;
  // R16G16B16A16 float, full size.
  RenderTarget& SecondSceneColour() const;
  // Output format, full size: the mirror image and the post chain's intermediate picture.
  RenderTarget& Reflection() const;
  // R8G8B8A8 sRGB, full size: the copy of the plan photo back its water reads. Made cleared to
  // transparent black, which is what a frame that draws no photo back leaves in it.
  RenderTarget& Overlay() const;
  // Clears the overlay to transparent black; one not yet made is left unmade (it is that already).
  void ClearOverlay() const;
  // R8G8B8A8, full size: the sun shadow term in red and the ambient occlusion in blue, both 1
  // (nothing shadowed or occluded) until drawn into. Made cleared to that.
  RenderTarget& Mask() const;
  // Clears the mask to {1, 0, 1, 0}; one not yet made is left unmade (it is that already).
  void ClearMask() const;
  // Whether the target behind an accessor above has been made (for tests and diagnostics).
  static bool IsMade(const RenderTarget& target) { return static_cast<bool>(target.texture); }

 private:
  RenderTarget& MadeOnUse(RenderTarget& target, platform::gpu::Format format) const;
  // Made at first use and cleared to `rgba` then, so that it reads as a cleared one would.
  RenderTarget& MadeCleared(RenderTarget& target, platform::gpu::Format format,
                            const float rgba[4]) const;

  // Made at first use by the accessors; a cache of the set, hence mutable.
  mutable RenderTarget linearDepth_;
  mutable RenderTarget normal_;
  mutable RenderTarget gbuffer2_;
  mutable RenderTarget gbuffer3_;
  mutable RenderTarget glow_[2];
  mutable RenderTarget halfOutput_[2];
  mutable std::array<ReductionLevel, kReductionLevels> reduction_;
  mutable RenderTarget secondSceneColour_;
  mutable RenderTarget reflection_;
  mutable RenderTarget overlay_;
  mutable RenderTarget mask_;
};

// Clears `target` to `rgba` when it has been made; one not made yet is left alone.
void ClearIfMade(const RenderTarget& target, const float rgba[4]);

// The sizes of the luminance reduction chain of a set of the given half size: level 0 is the
// half size; each further level halves every dimension of at least 4 and sets smaller ones to 1.
std::array<std::array<int, 2>, RenderTargetSet::kReductionLevels> ReductionChainSizes(
    int halfWidth, int halfHeight);

}  // namespace caldrix
