/*
 * Draws the heading of a panel: the title text, an icon for the object type when it fits, and an
 * optional help button. TextLeft makes the icon decision and OnPaint reads it back from the
 * indent, so the two must change together. help_ stays null without a help button, and the layout
 * methods test for that. A press on the button goes to the UI host.
 */
#include "panels/uititle.h"

#include <algorithm>

#include "foundation/log.h"
#include "platform/canvas.h"
#include "ui/bitmap.h"
#include "ui/button.h"
#include "ui/stripicons.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

platform::Font TitleFont() {
  platform::FontDesc desc = platform::Font::FromPointSize("Segoe UI", 120).desc();
  desc.weight = 100;
  return platform::Font(desc);
}

int TypeIcon(int32_t typeId) {
  const UiHost* host = GetUiHost();
  return host ? host->ObjectTypeIcon(typeId) : -1;
}

}  // namespace

UITitle::UITitle(UIControl* owner, int32_t propId, const std::string& title, int32_t typeId,
                 bool helpButton)
    : WndControl(propId, owner, 0), title_(title), typeId_(typeId), font_(TitleFont()) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, propId))
    ReportFatalError("Error creating title group window");
  platform::Wnd::SetText(title);
  if (helpButton) {
    help_ = std::make_unique<Button>();
    help_->Create(this, {}, kHelpButtonId, "?", 0);
  }
  Show(true);
  Update();
}

UITitle::~UITitle() {
  help_.reset();
  Destroy();
}

UILayout UITitle::CalcSize(int width) {
  // Text, icon and button share one line, so the tallest sets the height: with a font of 28, an
  // icon metric of 32 and a button of 24 it is 36, and 39 with the extra 3.
  int height = std::max(font_.Height(), UiMetric(32) + 4);
  if (help_) height = std::max(height, UIButtonHeight());
  return {{0, 0}, {width, height + 3}};
}

void UITitle::OnSize(int width, int height) {
  // The test on help_ also covers a size that arrives while the window is being created.
  if (width == 0 || height == 0 || !help_) return;
  const int buttonWidth = UnitsX(14, 4);
  const int buttonHeight = UIButtonHeight();
  help_->Move(platform::Rect::FromSize(width - buttonWidth - 6, height / 2 - buttonHeight / 2,
                                       buttonWidth, buttonHeight));
}

int UITitle::TextLeft() const {
  const int textWidth = platform::MeasureText(title_, font_).width;
  const bool icon = TypeIcon(typeId_) >= 0;
  // The icon needs room beside the whole text: at width 200 with UnitsX(2) = 8 and an icon of 32,
  // a text of 150 leaves 10 and fits, while one of 165 is 5 short and falls back to the plain
  // indent.
  if (icon && ClientRect().Width() - UnitsX(2) - UiMetric(32) - textWidth >= 0)
    return UnitsX(2) + UiMetric(32);
  return UnitsX(1);
}

void UITitle::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  const ThemeColors& colors = GetThemeColors();
  canvas.FillRect(client, ThemeColor(colors.BackColor));
  const int left = TextLeft();
  // An indent of more than one unit means TextLeft found room for the icon.
  if (left > UnitsX(1)) {
    if (std::unique_ptr<Bitmap> icon = MakeIconBitmap(TypeIcon(typeId_), 0)) {
      const platform::Image& image = icon->image();
      canvas.DrawImage(image, {UnitsX(1), client.Height() / 2 - image.height() / 2});
    }
  }
  canvas.DrawText(title_, {left, 0, client.right, client.bottom}, font_,
                  ThemeColor(colors.DlgTextColor),
                  platform::kTextVCenter | platform::kTextSingleLine | platform::kTextNoPrefix);
}

void UITitle::OnCommand(const platform::CommandEvent& event) {
  if (event.id != kHelpButtonId) {
    platform::Wnd::OnCommand(event);
    return;
  }
  if (UiHost* host = GetUiHost()) host->ShowContextHelp();
}

}  // namespace caldrix
