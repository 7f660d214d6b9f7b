#include "app/aboutbox.h"

#include <utility>

#include "app/splash.h"
#include "app/version.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/image.h"
#include "ui/dpiscale.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

constexpr platform::Rect kAboutCloseRect{499, 0, 561, 17};
// "Sestavení: %s" and "Vykreslování: %s".
constexpr uint32_t kBuildText = 19110;
constexpr uint32_t kRendererText = 19111;

}  // namespace

AboutLayout ComputeAboutLayout() {
  // The box shows a picture of the splash's size with the version text at the same place.
  const SplashLayout picture = ComputeSplashLayout();
  return {picture.size, ScaleRectForDpi(kAboutCloseRect), picture.textOrigin};
}

std::vector<std::string> AboutBoxLines(std::string_view renderer) {
  std::vector<std::string> lines;
  lines.push_back(FillTextPlaceholder(GetResString(kBuildText), ProgramBuildText()));
  if (!renderer.empty())
    lines.push_back(FillTextPlaceholder(GetResString(kRendererText), renderer));
  lines.push_back(ProgramVersionLine());
  return lines;
}

AboutBox::AboutBox(std::vector<std::string> lines)
    : BaseDialog(kTemplateId), lines_(std::move(lines)) {
  close_.ConstructFromResource(kCloseId);
  close_.ScaleForDpi(true);
  closeHotPicture_.ConstructFromResource(kCloseHotId);
  closeHotPicture_.ScaleForDpi(true);
  // The layout follows the DPI, which tests change between boxes.
  layout_ = ComputeAboutLayout();
  font_ = VersionTextFont();
}

AboutBox::~AboutBox() {
  KillTimer(kHoverTimer);
  // The main window repaints what the box covered.
  if (UiHost* host = GetUiHost()) {
    if (platform::Wnd* main = host->MainWindow()) main->Invalidate();
  }
}

void AboutBox::Run(std::vector<std::string> lines) {
  AboutBox box(std::move(lines));
  box.DoModal();
}

bool AboutBox::OnInitDialog() {
  textColor_ = VersionTextColour(kBackgroundId);
  background_.ConstructFromResource(kBackgroundId);
  background_.Resize(layout_.size.width, layout_.size.height, true);
  // Centred over the parent, or over the screen without one.
  platform::Rect over;
  if (platform::Wnd* parent = Parent()) over = parent->ScreenRect();
  if (over.IsEmpty()) over = ScreenRect();
  const int left = over.left + (over.Width() - layout_.size.width) / 2;
  const int top = over.top + (over.Height() - layout_.size.height) / 2;
  Move(platform::Rect::FromSize(left, top, layout_.size.width, layout_.size.height));
  SetTimer(kHoverTimer, kHoverMs);
  BaseDialog::OnInitDialog();
  return true;
}

bool AboutBox::TrackPointer(platform::Point point) {
  const bool hot = layout_.close.Contains(point);
  if (hot == closeHot_) return false;
  closeHot_ = hot;
  Invalidate();
  Update();
  return true;
}

void AboutBox::OnTimer(int id) {
  if (id != kHoverTimer) return BaseDialog::OnTimer(id);
  UiHost* host = GetUiHost();
  if (host && !host->IsAppActive()) return;
  TrackPointer(ScreenToClient(GetHoverCursorPos()));
}

void AboutBox::OnMouse(const platform::MouseEvent& event) {
  if (event.action == platform::MouseAction::kDown &&
      event.button == platform::MouseButton::kLeft) {
    OnCancel();
    return;
  }
  BaseDialog::OnMouse(event);
}

void AboutBox::OnPaint(platform::Canvas& canvas) {
  // Drawn whole off screen, then copied: no flicker and no background erase.
  const platform::Rect client = ClientRect();
  platform::Image surface(client.Width(), client.Height());
  platform::Canvas offscreen(surface);
  offscreen.FillRect(client, {255, 255, 255, 255});
  if (!background_.IsEmpty()) offscreen.DrawImage(background_.image(), {0, 0});
  const Bitmap& closePicture = closeHot_ ? closeHotPicture_ : close_;
  if (!closePicture.IsEmpty())
    offscreen.DrawImage(closePicture.image(), {layout_.close.left, layout_.close.top});
  // The version keeps its place; the lines before it stand above it, one line apart. A line
  // too long for the picture ends in an ellipsis.
  const unsigned flags =
      platform::kTextSingleLine | platform::kTextNoPrefix | platform::kTextEndEllipsis;
  const int lineHeight = platform::MeasureText("Ág", font_, flags).height;
  int top = layout_.textOrigin.y - lineHeight * (static_cast<int>(lines_.size()) - 1);
  for (const std::string& line : lines_) {
    offscreen.DrawText(line, {layout_.textOrigin.x, top, client.right - DpiScale(8), client.bottom},
                       font_, textColor_, flags);
    top += lineHeight;
  }
  canvas.DrawImage(surface, {0, 0});
}

}  // namespace caldrix
