#pragma once

#include <cstdint>

#include "platform/gpu.h"

namespace caldrix {

// CPU access bits of a texture; either makes it a staging texture (no GPU bindings).
inline constexpr uint32_t kCpuAccessWrite = 0x10000;
inline constexpr uint32_t kCpuAccessRead = 0x20000;

// The one way the renderer and its users make a 2D texture (one mip level, one slice) with any
// of its four views. Each out-pointer may be null when that object is not wanted; the
// texture's bindings follow the views asked for. Depth storage formats get typed views:
// R24G8 typeless is sampled as R24 (depth part) and written as D24S8, R32 typeless as R32 float
// and D32 float, R16 typeless as R16 unorm and D16. Without `texture` the views alone keep the
// storage alive. Returns the result of the last view made (or of the texture when no view was
// asked for); views made before a failing one stay in their out-pointers. `bytesPerTexel` is
// kept for callers that size their zero fill; the fill itself needs no buffer here.
// `miscFlags` has no effect on this device. A failed unordered-access view is reported as a
// device error and does not change the result.
platform::gpu::Status CreateTextureWithViews(
    platform::gpu::Format format, uint32_t width, uint32_t height, platform::gpu::Texture* texture,
    platform::gpu::View* renderTargetView, platform::gpu::View* shaderResourceView,
    platform::gpu::View* depthStencilView, bool zeroFill, uint32_t bytesPerTexel,
    platform::gpu::View* unorderedAccessView, uint32_t cpuAccessFlags, uint32_t miscFlags);

}  // namespace caldrix
