/*
 * Lays out a caption above a camera view and sizes both from the row's width. CalcSize tells the
 * panel the size wanted, and OnSize places the two children with the same ViewTop and ViewHeight,
 * so the view fills the height CalcSize asked for.
 */
#include "library/uitervalocam.h"

#include <algorithm>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "library/tervalocamwin.h"
#include "objects/prop.h"
#include "panels/propdlg.h"
#include "platform/canvas.h"
#include "ui/static.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

constexpr uint32_t kCaptionText = 7149;  // "Camera view:"

}  // namespace

UITervaloCam::UITervaloCam(UIControl* owner, int32_t propId) : WndControl(propId, owner, kType) {
  if (!Create(owner ? owner->GetParentWnd() : nullptr, {}, 0, 0))
    ReportFatalError("Error creating camera group window");
  caption_ = std::make_unique<Static>();
  caption_->Create(this, {}, 0, GetResString(kCaptionText));
  view_ = std::make_unique<TervaloCamWin>();
  view_->Create(this, {}, 0);
  Show(true);
}

UITervaloCam::~UITervaloCam() {
  view_.reset();
  caption_.reset();
  Destroy();
}

// Multiplying before dividing keeps the integer result close: width 400 gives 400000 / 1333 = 300,
// and width 40 is raised to 64 and gives 48.
int UITervaloCam::ViewHeight(int width) { return std::max(width, kMinViewWidth) * 1000 / 1333; }

int UITervaloCam::CaptionHeight() { return UnitsY(12, 8); }

int UITervaloCam::ViewTop() { return UnitsY(12, 8) + UnitsY(3, 8); }

void UITervaloCam::Enable(bool enable) {
  view_->Enable(enable);
  caption_->Enable(enable);
}

bool UITervaloCam::IsEnabled() { return view_->IsEnabled(); }

UILayout UITervaloCam::CalcSize(int width) {
  const int w = std::max(width, kMinViewWidth);
  return {{0, 0}, {w, ViewHeight(w) + ViewTop()}};
}

void UITervaloCam::OnSize(int width, int height) {
  // Create runs with an empty rectangle before the children exist, so an empty size returns before
  // they are used.
  if (width <= 0 || height <= 0) return;
  caption_->Move(platform::Rect::FromSize(0, 0, width, CaptionHeight()));
  // In a row narrower than 64 pixels the view keeps 64 and reaches past the row's right edge.
  const int w = std::max(width, kMinViewWidth);
  view_->Move(platform::Rect::FromSize(0, ViewTop(), w, ViewHeight(w)));
}

void UITervaloCam::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void AttachCameraViewControl() {
  SetPropControlMaker(UITervaloCam::kType, [](const Prop& prop, UIControl* owner) -> UIControl* {
    return new UITervaloCam(owner, prop.id);
  });
}

void DetachCameraViewControl() { SetPropControlMaker(UITervaloCam::kType, {}); }

}  // namespace caldrix
