#include "panels/textureimage.h"

#include "platform/canvas.h"
#include "render/textures/pictureops.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"
#include "ui/uitheme.h"

namespace caldrix {

float TexturePictureAspect(std::string_view path) {
  Texture texture(path, kTexCpuRgba);
  texture.Load();
  if (texture.image.width() == 0 || texture.image.height() == 0) return 0.0f;
  return static_cast<float>(texture.image.width()) / static_cast<float>(texture.image.height());
}

TextureImage::~TextureImage() { Destroy(); }

bool TextureImage::Create(platform::Wnd* parent, const platform::Rect& rect, int id) {
  if (!platform::Wnd::Create(parent, rect, 0, id)) return false;
  Show(true);
  return true;
}

bool TextureImage::SetPicture(std::string_view path) {
  path_ = std::string(path);
  const bool ok = LoadPicture();
  Invalidate();
  return ok;
}

bool TextureImage::LoadPicture() {
  picture_ = {};
  const platform::Rect client = ClientRect();
  if (path_.empty() || client.Width() <= 0 || client.Height() <= 0) return false;
  Texture texture(path_, kTexCpuRgba);
  texture.Load();
  if (texture.image.width() == 0 || texture.image.height() == 0) return false;
  ScratchImage scaled;
  if (!ResizePicture(texture.image, static_cast<uint32_t>(client.Width()),
                     static_cast<uint32_t>(client.Height()), &scaled)) {
    return false;
  }
  platform::Image picture(client.Width(), client.Height());
  const std::span<const uint8_t> pixels = scaled.Level(0);
  const size_t pitch = scaled.RowPitch(0);
  for (int y = 0; y < client.Height(); ++y) {
    const uint8_t* in = pixels.data() + static_cast<size_t>(y) * pitch;
    uint8_t* out = picture.bits() + static_cast<size_t>(y) * picture.stride();
    for (int x = 0; x < client.Width(); ++x, in += 4, out += 4) {
      // The window toolkit's pixels are blue, green, red, alpha; shown opaque.
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      out[3] = 255;
    }
  }
  picture_ = std::move(picture);
  return true;
}

void TextureImage::OnSize(int width, int height) {
  if (width > 0 && height > 0 && !path_.empty()) LoadPicture();
}

void TextureImage::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  if (picture_.IsEmpty()) {
    canvas.FillRect(client, ThemeColor(GetThemeColors().BackColor));
    return;
  }
  canvas.DrawImage(picture_, client, {0, 0, picture_.width(), picture_.height()});
}

}  // namespace caldrix
