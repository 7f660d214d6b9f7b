/*
 * Loads a picture file or a bitmap resource into one cached image sized for the window and paints
 * it from there. SetPicture and SetImage each clear the other's source, so at most one of path_
 * and resourceId_ is set, and OnSize reloads from whichever it is. FitPictureRect does the aspect
 * arithmetic for both loaders and for painting. Hover is polled by a timer, and presses go to the
 * parent as commands.
 */
#include "panels/textureimage.h"

#include <algorithm>

#include "foundation/log.h"
#include "panels/texturewindow.h"
#include "persist/waitcursor.h"
#include "platform/canvas.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"
#include "ui/bitmap.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"

namespace caldrix {

float TexturePictureAspect(std::string_view path) {
  Texture texture(path, kTexCpuRgba);
  texture.Load();
  // An empty image returns 0 instead of dividing by zero; a 400 by 200 picture gives 2.
  if (texture.image.width() == 0 || texture.image.height() == 0) return 0.0f;
  return static_cast<float>(texture.image.width()) / static_cast<float>(texture.image.height());
}

platform::Rect FitPictureRect(platform::Size picture, const platform::Rect& box) {
  // The sizes are widened to 64 bits so that the products below cannot overflow an int.
  const int64_t boxWidth = box.Width();
  const int64_t boxHeight = box.Height();
  if (picture.width <= 0 || picture.height <= 0 || boxWidth <= 0 || boxHeight <= 0) return box;
  // A box of the picture's proportions to the nearest pixel is filled whole: no sliver of
  // background beside a picture that a rounded window size could not match exactly.
  const auto roundedRatio = [](int64_t a, int64_t b) { return (a + b / 2) / b; };
  // A 300 by 200 picture in a 100 by 67 box gives 20000 / 300, rounded to 67, so the box is
  // filled. Truncation further down would give 66 and leave a one-pixel strip.
  if (roundedRatio(boxWidth * picture.height, picture.width) == boxHeight ||
      roundedRatio(boxHeight * picture.width, picture.height) == boxWidth)
    return box;
  // Compared as products, so no rounding decides which side fills the box.
  if (boxWidth * picture.height <= boxHeight * picture.width) {
    // A 400 by 100 picture in a 200 by 200 box becomes 200 by 50, placed 75 below the top. The
    // minimum of 1 keeps an extremely flat picture from vanishing.
    const int height =
        std::max<int>(1, static_cast<int>(boxWidth * picture.height / picture.width));
    const int top = box.top + static_cast<int>((boxHeight - height) / 2);
    return platform::Rect::FromSize(box.left, top, static_cast<int>(boxWidth), height);
  }
  const int width = std::max<int>(1, static_cast<int>(boxHeight * picture.width / picture.height));
  const int left = box.left + static_cast<int>((boxWidth - width) / 2);
  return platform::Rect::FromSize(left, box.top, width, static_cast<int>(boxHeight));
}

TextureImage::TextureImage(bool keepAspect, bool hoverTracking, uint32_t backColor)
    : keepAspect_(keepAspect), hoverTracking_(hoverTracking), backColor_(backColor) {}

// Destroys the window while this class's members still exist; they are gone once the base
// destructor runs.
TextureImage::~TextureImage() { Destroy(); }

bool TextureImage::Create(platform::Wnd* parent, const platform::Rect& rect, int id) {
  if (!platform::Wnd::Create(parent, rect, 0, id))
    ReportFatalError("Error creating TextureImage window");
  Show(true);
  if (hoverTracking_) SetTimer(kHoverTimer, kHoverPeriodMs);
  return true;
}

bool TextureImage::SetPicture(std::string_view path) {
  WaitCursor wait;
  // The path is kept even if loading fails, so a later OnSize tries it again.
  path_ = std::string(path);
  resourceId_ = 0;
  const bool ok = LoadPicture();
  Invalidate();
  return ok;
}

bool TextureImage::SetImage(int id) {
  path_.clear();
  resourceId_ = id;
  const bool ok = LoadResource();
  Invalidate();
  return ok;
}

bool TextureImage::LoadPicture() {
  // Cleared first, so every early return leaves an empty image and OnPaint shows just the
  // background.
  picture_ = {};
  const platform::Rect client = ClientRect();
  if (path_.empty() || client.Width() <= 0 || client.Height() <= 0) return false;
  Texture texture(path_, kTexCpuRgba);
  texture.Load();
  // An unreadable file loads as the stand-in picture: that is no picture of this file.
  if ((texture.loadFlags & kTexFromFile) == 0) return false;
  const int width = static_cast<int>(texture.image.width());
  const int height = static_cast<int>(texture.image.height());
  if (width == 0 || height == 0) return false;
  const platform::Rect fitted = FitPictureRect({width, height}, client);
  picture_ = ScaledOpaqueImage(texture.image, fitted.Width(), fitted.Height());
  return !picture_.IsEmpty();
}

bool TextureImage::LoadResource() {
  picture_ = {};
  const platform::Rect client = ClientRect();
  if (resourceId_ == 0 || client.Width() <= 0 || client.Height() <= 0) return false;
  Bitmap bitmap;
  if (!bitmap.ConstructFromResource(resourceId_)) return false;
  const platform::Rect place = keepAspect_ ? FitPictureRect(bitmap.size(), client) : client;
  // The window's own size: a fitted picture sits centred on the background.
  platform::Image surface(client.Width(), client.Height());
  {
    // The inner block ends the canvas before its surface is moved into picture_.
    platform::Canvas canvas(surface);
    canvas.FillRect(client, ThemeColor(backColor_ ? backColor_ : GetThemeColors().BackColor));
    bitmap.StretchDraw(canvas, place, nullptr, true);
  }
  picture_ = std::move(surface);
  return true;
}

void TextureImage::OnSize(int width, int height) {
  // An empty size keeps the last picture. Other sizes reload from the source, so repeated resizing
  // never scales an already scaled image.
  if (width <= 0 || height <= 0) return;
  if (!path_.empty()) LoadPicture();
  if (resourceId_ != 0) LoadResource();
}

void TextureImage::UpdateHover(platform::Point screenPoint) {
  const UiHost* host = GetUiHost();
  // While some window holds the mouse capture, or the application is inactive, the pointer counts
  // as outside.
  const bool over = ClientRect().Contains(ScreenToClient(screenPoint)) && !platform::CaptureWnd() &&
                    (!host || host->IsAppActive());
  // A disabled window cannot gain the hover frame but can still lose one it already has.
  if (over == hover_ || (over && !IsEnabled())) return;
  hover_ = over;
  Invalidate();
}

void TextureImage::OnTimer(int id) {
  if (id != kHoverTimer || IsShuttingDown()) return;
  UpdateHover(GetHoverCursorPos());
}

void TextureImage::OnMouse(const platform::MouseEvent& event) {
  if (event.action != platform::MouseAction::kDown) return;
  platform::Wnd* parent = Parent();
  if (!parent || id() == 0) return;
  if (event.button == platform::MouseButton::kLeft) {
    parent->SendCommand(id(), kClicked, this);
  } else if (event.button == platform::MouseButton::kRight) {
    // Converted through screen coordinates and stored before the command is sent, so the parent's
    // handler can read it.
    rightClickPoint = parent->ScreenToClient(ClientToScreen(event.point));
    parent->SendCommand(id(), kRightClicked, this);
  }
}

void TextureImage::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  const ThemeColors& theme = GetThemeColors();
  canvas.FillRect(client, ThemeColor(backColor_ ? backColor_ : theme.BackColor));
  if (!picture_.IsEmpty()) {
    // An image from LoadPicture may be smaller than the client area and is centred here; one from
    // LoadResource already has the client size and fills it.
    const platform::Rect place = FitPictureRect(picture_.size(), client);
    canvas.DrawImage(picture_, place, {0, 0, picture_.width(), picture_.height()},
                     platform::ImageFilter::kSmooth);
  }
  if (hover_) canvas.FrameRect(client, ThemeColor(kHoverColor), kHoverFrameWidth);
  canvas.FrameRect(client, ThemeColor(theme.DivLineColor));
}

}  // namespace caldrix
