#include "panels/textureimage.h"

#include "panels/texturewindow.h"
#include "platform/canvas.h"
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
  // An unreadable file loads as the stand-in picture: that is no picture of this file.
  if ((texture.loadFlags & kTexFromFile) == 0) return false;
  if (texture.image.width() == 0 || texture.image.height() == 0) return false;
  picture_ = ScaledOpaqueImage(texture.image, client.Width(), client.Height());
  return !picture_.IsEmpty();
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
