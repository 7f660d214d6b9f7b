/*
 * Rasterises text on the CPU into an image the size of one pass rectangle and copies that into a
 * GPU texture. The calls go in the order Begin, Draw for each run, Upload; an empty rectangle
 * leaves an empty image, which makes the later steps do nothing. The texture outlives the picture,
 * so following frames reuse it.
 */
#include "render/shaders/interface/textpicture.h"

#include <algorithm>
#include <span>

#include "platform/canvas.h"
#include "render/device/device.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Alpha comes separately from the packed colour, so Begin can fill with the text's colour at alpha
// 0 while Draw uses the top byte.
platform::Color Unpack(uint32_t packed, uint8_t alpha) {
  return {static_cast<uint8_t>(packed & 0xFF), static_cast<uint8_t>((packed >> 8) & 0xFF),
          static_cast<uint8_t>((packed >> 16) & 0xFF), alpha};
}

}  // namespace

PassRect TextRunRect(const std::vector<PassRect>& rects, int grow, const PassRect& view) {
  PassRect rect;
  for (const PassRect& r : rects) {
    // Skipped before growing, as growing would give an empty rectangle an area of its own.
    if (r.IsEmpty()) continue;
    rect.left = std::min(rect.left, r.left - grow);
    rect.top = std::min(rect.top, r.top - grow);
    rect.right = std::max(rect.right, r.right + grow);
    rect.bottom = std::max(rect.bottom, r.bottom + grow);
  }
  if (rect.IsEmpty()) return rect;
  // Clamping may leave the edges crossed: a right edge of -10 against a view starting at 0 gives
  // left 0 and right -10. Callers must compare the edges before using the size.
  rect.left = std::max(rect.left, view.left);
  rect.top = std::max(rect.top, view.top);
  rect.right = std::min(rect.right, view.right);
  rect.bottom = std::min(rect.bottom, view.bottom);
  return rect;
}

void TextPicture::Begin(const PassRect& rect, uint32_t tint) {
  rect_ = rect;
  const bool some = rect.left < rect.right && rect.top < rect.bottom;
  picture_ =
      some ? platform::Image(rect.right - rect.left, rect.bottom - rect.top) : platform::Image();
  if (!picture_.IsEmpty()) picture_.Fill(Unpack(tint, 0));
}

void TextPicture::Draw(const TextRun& run) {
  if (picture_.IsEmpty() || run.text.empty()) return;
  platform::Canvas canvas(picture_);
  const float* m = run.transform;
  // Runs are placed in pass pixels and the image starts at the rectangle's corner: x 120 in a
  // rectangle from 100 is drawn at 20.
  canvas.SetTransform(m[0], m[1], m[2], m[3], m[4] - rect_.left, m[5] - rect_.top);
  const platform::Font font(run.font);
  const platform::Size size = platform::MeasureText(run.text, font, platform::kTextNoPrefix);
  canvas.DrawText(run.text, {0, 0, size.width + 1, size.height + 1}, font,
                  Unpack(run.colour, static_cast<uint8_t>(run.colour >> 24)),
                  platform::kTextNoPrefix);
}

const gpu::View* TextPicture::Upload(bool premultiplied) {
  if (picture_.IsEmpty()) return nullptr;
  const uint32_t width = static_cast<uint32_t>(picture_.width());
  const uint32_t height = static_cast<uint32_t>(picture_.height());
  // Each side keeps the larger of the old and new size: 200 x 20 followed by 100 x 40 makes 200 x
  // 40, so alternating shapes stop reallocating.
  if (!texture_ || textureWidth_ < width || textureHeight_ < height) {
    gpu::TextureDesc desc;
    desc.format = gpu::Format::kR8G8B8A8Unorm;
    desc.width = std::max(width, textureWidth_);
    desc.height = std::max(height, textureHeight_);
    desc.bindings = gpu::kBindShaderResource;
    gpu::Status status = gpu::Status::kOk;
    texture_ = gpu::CreateTexture(desc, &status);
    if (!CheckGpuResult(status, "shader", __LINE__)) return nullptr;
    view_ = gpu::View::Create(texture_, gpu::ViewKind::kShaderResource, desc.format, &status);
    if (!CheckGpuResult(status, "shader", __LINE__)) return nullptr;
    textureWidth_ = desc.width;
    textureHeight_ = desc.height;
  }
  // RGBA rows from the canvas's straight BGRA.
  std::vector<uint8_t> rgba(size_t{width} * height * 4);
  // Source rows are stepped by the image's stride, the output is packed tight at width * 4.
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = picture_.bits() + static_cast<size_t>(y) * picture_.stride();
    uint8_t* out = rgba.data() + size_t{y} * width * 4;
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t a = row[x * 4 + 3];
      const uint32_t scale = premultiplied ? a : 255;
      // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. With a scale of
      // 255 the value comes out unchanged.
      out[x * 4] = static_cast<uint8_t>((row[x * 4 + 2] * scale + 127) / 255);
      out[x * 4 + 1] = static_cast<uint8_t>((row[x * 4 + 1] * scale + 127) / 255);
      out[x * 4 + 2] = static_cast<uint8_t>((row[x * 4] * scale + 127) / 255);
      out[x * 4 + 3] = static_cast<uint8_t>(a);
    }
  }
  // Only the top left width x height is written; the rest of a larger texture keeps what it held.
  gpu::WritePixels(
      texture_, 0, 0, width, height,
      std::span<const std::byte>(reinterpret_cast<const std::byte*>(rgba.data()), rgba.size()));
  return &view_;
}

}  // namespace caldrix
