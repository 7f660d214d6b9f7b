/*
 * Builds a texture and the views over it in one call. The view pointers passed in first decide the
 * bind flags, the texture is then created with them, and each view is made from it in a format
 * looked up from the texture's own. A failed texture, shader, target or depth view ends the call
 * at once, and the texture is handed over only after the last view.
 */
#include "render/device/textureviews.h"

#include "render/device/device.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

struct ViewFormats {
  gpu::Format shaderResource;
  gpu::Format renderTarget;
  gpu::Format depthStencil;
};

// A typeless format fixes only the bit layout, so each kind of view has to name how it reads those
// bits.
ViewFormats ViewFormatsOf(gpu::Format format) {
  switch (format) {
    case gpu::Format::kR24G8Typeless:
      return {gpu::Format::kR24UnormX8Typeless, gpu::Format::kR24UnormX8Typeless,
              gpu::Format::kD24UnormS8Uint};
    case gpu::Format::kR32Typeless:
      return {gpu::Format::kR32Float, gpu::Format::kR32Typeless, gpu::Format::kD32Float};
    case gpu::Format::kR16Typeless:
      return {gpu::Format::kR16Unorm, gpu::Format::kR16Typeless, gpu::Format::kD16Unorm};
    default:
      // Other formats serve every view unchanged, so an sRGB colour texture is both drawn into and
      // sampled as sRGB.
      return {format, format, format};
  }
}

}  // namespace

gpu::Status CreateTextureWithViews(gpu::Format format, uint32_t width, uint32_t height,
                                   gpu::Texture* texture, gpu::View* renderTargetView,
                                   gpu::View* shaderResourceView, gpu::View* depthStencilView,
                                   bool zeroFill, uint32_t /*bytesPerTexel*/,
                                   gpu::View* unorderedAccessView, uint32_t cpuAccessFlags,
                                   uint32_t /*miscFlags*/) {
  gpu::TextureDesc desc;
  desc.format = format;
  desc.width = width;
  desc.height = height;
  desc.zeroFill = zeroFill;
  // A staging texture is only copied to and from, never bound.
  const bool staging = (cpuAccessFlags & (kCpuAccessWrite | kCpuAccessRead)) != 0;
  if (!staging) {
    if (renderTargetView) desc.bindings |= gpu::kBindRenderTarget;
    if (shaderResourceView) desc.bindings |= gpu::kBindShaderResource;
    if (depthStencilView) desc.bindings |= gpu::kBindDepthStencil;
    if (unorderedAccessView) desc.bindings |= gpu::kBindUnorderedAccess;
  }
  gpu::Status status = gpu::Status::kOk;
  gpu::Texture created = gpu::CreateTexture(desc, &status);
  // Nothing has been written to the out-pointers yet, so the caller's objects keep what they held.
  if (status != gpu::Status::kOk) return status;

  const ViewFormats formats = ViewFormatsOf(format);
  if (shaderResourceView) {
    *shaderResourceView =
        gpu::View::Create(created, gpu::ViewKind::kShaderResource, formats.shaderResource, &status);
    if (status != gpu::Status::kOk) return status;
  }
  if (renderTargetView) {
    *renderTargetView =
        gpu::View::Create(created, gpu::ViewKind::kRenderTarget, formats.renderTarget, &status);
    if (status != gpu::Status::kOk) return status;
  }
  if (depthStencilView) {
    *depthStencilView =
        gpu::View::Create(created, gpu::ViewKind::kDepthStencil, formats.depthStencil, &status);
    if (status != gpu::Status::kOk) return status;
  }
  if (unorderedAccessView) {
    // A status of its own keeps `status` at kOk, so the texture is still handed over after a
    // failure here.
    gpu::Status uavStatus = gpu::Status::kOk;
    *unorderedAccessView =
        gpu::View::Create(created, gpu::ViewKind::kUnorderedAccess, format, &uavStatus);
    CheckGpuResult(uavStatus, "textureviews", __LINE__);
  }
  // Moved last because every view above is created from `created`.
  if (texture) *texture = std::move(created);
  return status;
}

}  // namespace caldrix
