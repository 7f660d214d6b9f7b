/*
 * Provides the row of a caption and a drop-down list that derived classes fill. The constructor
 * makes only the group window and the caption; a derived class must then hand its list to
 * AttachCombo before Enable, CalcSize or a resize to a real size, because those dereference
 * combo_. A new selection comes back through OnCommand to the derived OnSelChange.
 */
#include "panels/uicomborow.h"

#include <algorithm>
#include <vector>

#include "foundation/log.h"
#include "platform/canvas.h"
#include "platform/droplist.h"
#include "platform/font.h"
#include "ui/combobox.h"
#include "ui/static.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"

namespace caldrix {

UIComboRow::UIComboRow(UIControl* owner, int32_t propId, int32_t propType,
                       const std::string& caption, int dropHeight)
    : WndControl(propId, owner, propType), dropHeight_(dropHeight) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, propId))
    ReportFatalError("Error creating listbox group window");
  caption_ = std::make_unique<Static>();
  caption_->Create(this, {}, 0, caption);
}

UIComboRow::~UIComboRow() {
  combo_.reset();
  caption_.reset();
  Destroy();
}

void UIComboRow::AttachCombo(std::unique_ptr<ComboBox> combo) {
  combo_ = std::move(combo);
  // The width of 30 is provisional until OnSize sets the real one. The row is shown only after
  // this, once its list exists.
  combo_->Create(this, {0, 0, 30, UnitsY(dropHeight_, 8)}, kComboId);
  Show(true);
}

void UIComboRow::Enable(bool enable) {
  platform::Wnd::Enable(enable);
  combo_->Enable(enable);
  caption_->Enable(enable);
}

UILayout UIComboRow::CalcSize(int width) {
  return {{0, 0}, {width, std::max(UnitsY(12, 8), combo_->ClientRect().Height())}};
}

void UIComboRow::OnSize(int width, int height) {
  if (width == 0 || height == 0) return;
  const int captionWidth = UnitsX(15);
  caption_->Move({0, 0, captionWidth, UnitsY(12, 8)});
  int comboWidth = width - captionWidth;
  // The list keeps at least 30 pixels even if it then passes the row's right edge: a row of 100
  // with a 90-pixel caption leaves 10, so 30 is used.
  if (comboWidth <= 30) comboWidth = 30;
  combo_->Move(
      platform::Rect::FromSize(captionWidth, 0, comboWidth, combo_->ClientRect().Height()));
}

void UIComboRow::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void UIComboRow::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kComboId && event.code == platform::DropList::kSelChange) return OnSelChange();
  platform::Wnd::OnCommand(event);
}

// Gives 0 for an empty list. Border, edge and scroll bar widths are not included.
int WidestItemWidth(const std::vector<std::string>& items) {
  int widest = 0;
  for (const std::string& item : items)
    widest = std::max(widest, platform::MeasureText(item, UIFont()).width);
  return widest;
}

}  // namespace caldrix
