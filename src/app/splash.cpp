/*
 * Shows the start-up picture with the version text while the program loads. Splash owns a
 * SplashChild for as long as it lives and destroys its window at the end; the child loads what it
 * draws, centres itself and asks for its first painting before Create() returns. The scaled layout
 * and the text's font and colour come from free functions, so other windows can use the same
 * values.
 */
#include "app/splash.h"

#include <utility>

#include "foundation/log.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/screen.h"
#include "ui/dpiscale.h"

namespace caldrix {
namespace {

constexpr platform::Size kPictureSize{530, 348};
constexpr platform::Point kTextOrigin{184, 327};
constexpr int kTextHeight = 12;
constexpr platform::Color kTextOnDark{163, 163, 163, 255};
constexpr platform::Color kTextOnLight{75, 75, 75, 255};

}  // namespace

platform::Font VersionTextFont() {
  platform::FontDesc desc;
  desc.face = "Arial";
  desc.pixelHeight = DpiScale(kTextHeight);
  return platform::Font(desc);
}

platform::Color VersionTextColour(int pictureId) {
  return IsBitmapResourceDark(pictureId) ? kTextOnDark : kTextOnLight;
}

SplashLayout ComputeSplashLayout() {
  return {{DpiScale(kPictureSize.width), DpiScale(kPictureSize.height)},
          {DpiScale(kTextOrigin.x), DpiScale(kTextOrigin.y)}};
}

bool SplashChild::Create(std::string versionText) {
  versionText_ = std::move(versionText);
  // The layout, picture, font and colour have to be in place before the window is shown, since
  // OnPaint() draws from them.
  layout_ = ComputeSplashLayout();
  picture_.ConstructFromResource(kPictureId);
  font_ = VersionTextFont();
  textColor_ = VersionTextColour(kPictureId);
  // Its owner is invisible, so it is centred in the work area of the primary screen.
  const platform::Rect screen = platform::PrimaryScreenRect();
  const platform::Rect work =
      platform::WorkAreaAt({(screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2});
  // With a work area of 1920 x 1040 at (0, 0) and 96 dpi, left is (1920 - 530) / 2 = 695 and top
  // is (1040 - 348) / 2 = 346.
  const int left = work.left + (work.Width() - layout_.size.width) / 2;
  const int top = work.top + (work.Height() - layout_.size.height) / 2;
  if (!platform::PopupWnd::Create(
          nullptr, {left, top, left + layout_.size.width, top + layout_.size.height}))
    return false;
  Show(true);
  // Start-up goes on loading without pumping: the picture must be there now.
  Update();
  if (platform::Application* toolkit = platform::Application::Instance())
    toolkit->PumpMessages(0, platform::Application::PumpMode::kNoInput);
  return true;
}

void SplashChild::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  // The parts are put together in an image and reach the window in one draw, so the white ground
  // does not show before the picture covers it. If the picture is empty, the text stands on white.
  platform::Image surface(client.Width(), client.Height());
  platform::Canvas offscreen(surface);
  offscreen.FillRect(client, {255, 255, 255, 255});
  if (!picture_.IsEmpty()) {
    picture_.StretchDraw(offscreen, {0, 0, layout_.size.width, layout_.size.height}, nullptr, true);
  }
  // At 96 dpi the text's box runs from (184, 327) to (530, 348): 21 pixels high for a font of 12.
  offscreen.DrawText(versionText_,
                     {layout_.textOrigin.x, layout_.textOrigin.y, client.right, client.bottom},
                     font_, textColor_, platform::kTextSingleLine | platform::kTextNoPrefix);
  canvas.DrawImage(surface, {0, 0});
}

Splash::Splash(std::string versionText) : child_(std::make_unique<SplashChild>()) {
  if (!child_->Create(std::move(versionText))) ReportFatalError("Error creating splash window");
}

Splash::~Splash() {
  if (child_) child_->Destroy();
}

}  // namespace caldrix
