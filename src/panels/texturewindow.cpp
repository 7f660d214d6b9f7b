/*
 * Turns texture names into opaque square thumbnails and shows one in a framed window. SetItem cuts
 * the name, LoadPicture scales its picture to the client area through LoadTexturePicture and
 * ScaledOpaqueImage, and OnPaint draws the kept result, so painting loads no texture. OnSize loads
 * again at the new size. Names of missing pictures are shared by every caller of
 * LoadTexturePicture. Clicks go to the parent as commands.
 */
#include "panels/texturewindow.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "platform/canvas.h"
#include "render/textures/pictureops.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"
#include "render/textures/texturespec.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

// Pictures found missing: their thumbnails show the default texture without asking (and
// logging) again each time a row is built or resized. UI thread only.
std::set<std::string, std::less<>>& MissingPictures() {
  // The std::less<> comparator lets contains() take a string_view without building a string. Names
  // are only added, so one stays listed for the rest of the run.
  static std::set<std::string, std::less<>> names;
  return names;
}

}  // namespace

// Both sizes must not be negative: the casts would turn a negative one into a huge unsigned size.
platform::Image ScaledOpaqueImage(const ScratchImage& image, int width, int height) {
  ScratchImage scaled;
  if (!ResizePicture(image, static_cast<uint32_t>(width), static_cast<uint32_t>(height), &scaled)) {
    return {};
  }
  platform::Image picture(width, height);
  const std::span<const uint8_t> pixels = scaled.Level(0);
  // Source and target rows may be padded differently, so each row start is computed from its own
  // pitch or stride.
  const size_t pitch = scaled.RowPitch(0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = pixels.data() + static_cast<size_t>(y) * pitch;
    uint8_t* out = picture.bits() + static_cast<size_t>(y) * picture.stride();
    // Both sides hold four bytes a pixel: red 10, green 20, blue 30, alpha 40 becomes 30, 20, 10,
    // 255.
    for (int x = 0; x < width; ++x, in += 4, out += 4) {
      // The window toolkit's pixels are blue, green, red, alpha; shown opaque.
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      out[3] = 255;
    }
  }
  return picture;
}

platform::Image LoadTexturePicture(std::string_view textureName, int size) {
  if (textureName.empty() || size <= 0) return {};
  const bool knownMissing = MissingPictures().contains(textureName);
  Texture texture(knownMissing ? kDefaultTexturePath : textureName, kTexCpuRgba);
  // A missing picture loads the default texture and says so once.
  texture.Load();
  // Names of other kinds may load without a file too, so the kind check keeps them out of the
  // missing set.
  if (!knownMissing && !(texture.loadFlags & kTexFromFile) &&
      ParseTextureSpec(textureName).kind == kTexturePicture) {
    MissingPictures().emplace(textureName);
  }
  if (texture.image.width() == 0 || texture.image.height() == 0) return {};
  // Both sides get the same size, so a picture that is not square is stretched.
  return ScaledOpaqueImage(texture.image, size, size);
}

TextureWindow::~TextureWindow() { Destroy(); }

bool TextureWindow::Create(platform::Wnd* parent, const platform::Rect& rect, int id) {
  if (!platform::Wnd::Create(parent, rect, 0, id)) return false;
  Show(true);
  return true;
}

void TextureWindow::SetItem(std::string_view text) {
  // Without a '?' find gives npos and substr keeps the whole text; "wood?2" gives "wood".
  const std::string_view item = text.substr(0, text.find('?'));
  if (item == item_) return;
  item_ = std::string(item);
  LoadPicture();
  Invalidate();
}

void TextureWindow::LoadPicture() {
  const platform::Rect client = ClientRect();
  // Leaves one pixel on each side for the frame: a 100 x 60 client area gives 58. A tiny window
  // gives 0, for which LoadTexturePicture returns an empty image.
  const int side = std::max(0, std::min(client.Width(), client.Height()) - 2);
  picture_ = LoadTexturePicture(item_, side);
}

void TextureWindow::OnSize(int width, int height) {
  if (width > 0 && height > 0 && !item_.empty()) LoadPicture();
}

void TextureWindow::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  const ThemeColors& theme = GetThemeColors();
  canvas.FillRect(client, ThemeColor(theme.BackColor));
  if (!picture_.IsEmpty()) {
    const platform::Rect source{0, 0, picture_.width(), picture_.height()};
    const int side = std::min(client.Width(), client.Height()) - 2;
    canvas.DrawImage(picture_, platform::Rect::FromSize(1, 1, side, side), source);
  }
  canvas.FrameRect(client, ThemeColor(theme.DivLineColor));
}

void TextureWindow::OnMouse(const platform::MouseEvent& event) {
  if (event.action != platform::MouseAction::kDown || !IsEnabled()) return;
  platform::Wnd* parent = Parent();
  if (!parent) return;
  if (event.button == platform::MouseButton::kLeft) {
    parent->SendCommand(id(), kClicked, this);
  } else if (event.button == platform::MouseButton::kRight) {
    // Stored before the command goes out, so the parent's handler finds the point of this click.
    rightClickPoint = ClientToScreen(event.point);
    parent->SendCommand(id(), kRightClicked, this);
  }
}

}  // namespace caldrix
