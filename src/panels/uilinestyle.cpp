/*
 * Opens a dialog on the merged line style of the selection and publishes what it returns.
 * MergedStyle builds the starting style when the button is clicked, so it reflects the selection
 * at that time. Whether the dialog is available is asked anew on a click and on enabling, not
 * remembered.
 */
#include "panels/uilinestyle.h"

#include <cmath>
#include <vector>

#include "foundation/log.h"
#include "objects/object.h"
#include "objects/prop.h"
#include "panels/panelhost.h"
#include "panels/propdlg.h"
#include "panels/uibutton.h"
#include "platform/canvas.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

bool LineStyleDialogAvailable() {
  const PanelHost* host = GetPanelHost();
  if (host && host->HasLineStyleDialog()) return true;
  // The message is logged once per run, however many rows are created.
  static bool said = false;
  if (!said) {
    said = true;
    LogMessage("The line style dialog is not available in this build: its buttons stay disabled");
  }
  return false;
}

}  // namespace

LineStyle DefaultMergeLineStyle() {
  LineStyle style;
  style.style = 1;
  style.width = 0.1f;
  style.corner = 1;
  style.offset = 0;
  style.color = 0xFF000000u;
  return style;
}

UILineStyle::UILineStyle(UIControl* owner, int32_t propId, bool noLine, const std::string& caption,
                         int column, int count)
    : WndControl(propId, owner, Prop::kLineStyle), noLine_(noLine), column_(column), count_(count) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, propId))
    ReportFatalError("Error creating line style window");
  button_ = std::make_unique<UIButton>(this, kButtonId, caption, column, count);
  if (!LineStyleDialogAvailable()) button_->Enable(false);
  Show(true);
}

UILineStyle::~UILineStyle() {
  button_.reset();
  Destroy();
}

LineStyle UILineStyle::MergedStyle() {
  LineStyle merged = DefaultMergeLineStyle();
  PropDlg* panel = GetPropDlg();
  // Past this check the selection has at least one object, which front() below relies on.
  if (!panel || panel->selection().empty()) {
    LineStyleFromText(merged, GetText());
    return merged;
  }
  const std::vector<Object*>& objects = panel->selection();
  std::string text;
  objects.front()->GetProp(propId, text, nullptr);
  LineStyleFromText(merged, text);
  for (size_t i = 1; i < objects.size(); ++i) {
    // An object that leaves the text untouched must not inherit the previous object's style.
    text.clear();
    objects[i]->GetProp(propId, text, nullptr);
    LineStyle other = DefaultMergeLineStyle();
    LineStyleFromText(other, text);
    // A field marked mixed stays mixed: widths 0.1, 0.2 and 0.1 give -1 at the second object, and
    // the third differs from -1 as well.
    if (other.style != merged.style) merged.style = -1;
    // Widths are read from text as floats, so 0.1 and 0.100001 count as equal.
    if (std::fabs(other.width - merged.width) >= 1e-5f) merged.width = -1.0f;
    if (other.corner != merged.corner) merged.corner = -1;
    if (other.offset != merged.offset) merged.offset = -1;
    if (other.color != merged.color) merged.color = 0;
  }
  return merged;
}

void UILineStyle::OnButton(int32_t id) {
  if (id != kButtonId) return;
  PanelHost* host = GetPanelHost();
  if (!host || !host->HasLineStyleDialog()) return;
  LineStyle style = MergedStyle();
  // A false result leaves the value as it is and reports nothing.
  if (!host->EditLineStyle(this, style, noLine_)) return;
  UIControl::SetText(LineStyleToText(style), true, true);
}

void UILineStyle::Enable(bool enable) {
  platform::Wnd::Enable(enable);
  // Enabling the row must not revive a button that has no dialog to open.
  button_->Enable(enable && LineStyleDialogAvailable());
}

UILayout UILineStyle::CalcSize(int width) {
  return LayoutColumn(width, UIButtonHeight(), column_, count_);
}

void UILineStyle::OnSize(int width, int height) {
  // The window already has its column's width from CalcSize, so the button fills it.
  if (width > 0 && height > 0) button_->Move({0, 0, width, height});
}

void UILineStyle::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

}  // namespace caldrix
