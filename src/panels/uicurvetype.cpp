/*
 * Lays a row of point commands over a row of toggles and turns clicks into value texts. A click
 * and a value from outside both pass through SetText, which presses the matching toggle and
 * publishes the result. Whether the constructor created commands_ decides the height and where the
 * toggles start.
 */
#include "panels/uicurvetype.h"

#include "objects/prop.h"

#include "panels/propdlg.h"
#include "panels/uicurvecmds.h"
#include "ui/toggle.h"

namespace caldrix {

namespace {
// Kinds a creation-defaults panel does not offer, and the one no panel offers.
constexpr int kFirstSelectionOnly = 2;
constexpr int kNeverOffered = 4;
}  // namespace

UICurveType::UICurveType(UIControl* owner, int32_t propId, const std::string& value,
                         const std::string& limits)
    : UIToggleRow(owner, propId, Prop::kCurveType, limits, {0, 1, 2, 3, 75}, UnitsX(17, 4),
                  "Error creating CurveType window") {
  PropDlg* panel = GetPropDlg();
  const bool isTemplate = panel && panel->isTemplate;
  if (!isTemplate) commands_ = std::make_unique<UICurveCmds>(this, kCommandsId);
  for (int i = 0; i < toggleCount(); ++i) {
    // Index 4 is hidden in both kinds of panel; a template panel also hides 2 and 3. They stay in
    // the row, so the other indices still match the value text.
    if (i == kNeverOffered || (isTemplate && i >= kFirstSelectionOnly)) {
      toggle(i).Show(false);
      toggle(i).Enable(false);
    }
  }
  SetPressed(0, true);
  SetText(value, true, false);
}

UICurveType::~UICurveType() { commands_.reset(); }

void UICurveType::OnToggle(int index) { SetText(std::to_string(index), true, true); }

void UICurveType::SetText(const std::string& text, bool final, bool notify) {
  Publish(PressOne(text, 0), final, notify);
}

void UICurveType::Enable(bool enable) {
  if (commands_) commands_->Enable(enable);
  UIToggleRow::Enable(enable);
}

UILayout UICurveType::CalcSize(int width) { return {{0, 0}, {width, UIButtonHeight() + RowTop()}}; }

// With a button height of 20 and a gap of 6, the toggles start at 26 and CalcSize asks for 46;
// without commands these are 0 and 20.
int UICurveType::RowTop() const { return commands_ ? UIButtonHeight() + UnitsY(3, 8) : 0; }

void UICurveType::OnSize(int width, int height) {
  if (width == 0 || height == 0) return;
  if (commands_) commands_->Move(platform::Rect::FromSize(0, 0, width, RowTop()));
  UIToggleRow::OnSize(width, height);
}

}  // namespace caldrix
