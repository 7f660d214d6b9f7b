/*
 * Maps a time value to a list entry: a whole number is the entry's index itself, and a fraction
 * falls on the last entry, which then shows the time as its own text. SetText and OnSelChange
 * share ShowValue for this, so a value from outside and a cancelled dialog are displayed by the
 * same rule. count_ has to be set before the first SetText, because the last entry is found from
 * it.
 */
#include "panels/uitime.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/timetext.h"
#include "objects/prop.h"
#include "panels/panelhost.h"
#include "ui/combobox.h"
#include "ui/dpiscale.h"

namespace caldrix {

namespace {

constexpr uint32_t kCurrentTimeId = 10065;
constexpr uint32_t kCustomTimeId = 10814;

}  // namespace

UITime::UITime(UIControl* owner, int32_t propId, const std::string& value,
               const std::string& caption)
    : UIComboRow(owner, propId, Prop::kTime, caption, 200) {
  std::vector<std::string> items{GetResString(kCurrentTimeId)};
  FillHourList(items);
  items.push_back(GetResString(kCustomTimeId));
  count_ = static_cast<int>(items.size());
  AttachCombo(std::make_unique<ComboBox>());
  combo_->SetDroppedWidth(WidestItemWidth(items) + 4 * DpiScale(kEdgeWidth) +
                          DpiScale(kScrollBarWidth));
  for (const std::string& item : items) combo_->AddItem(item);
  SetText(value, true, false);
}

int UITime::ShowValue(float value) {
  std::string custom;
  int index = count_ - 1;
  // 14.5 gives the last entry and shows the time for 13.5 hours; 9 gives entry 9 and clears the
  // custom text.
  if (std::fabs(value - std::trunc(value)) < 1e-5f)
    index = static_cast<int>(value);
  else
    custom = FormatTimeOfDay(value - 1.0f);
  if (combo_->displayText != custom) {
    combo_->displayText = custom;
    combo_->Invalidate();
  }
  return index;
}

void UITime::SetText(const std::string& text, bool final, bool notify) {
  if (text.empty()) {
    combo_->displayText.clear();
    combo_->SetCurSel(-1);
    combo_->Invalidate();
    // Lies outside the range 0 to 25, so the next number counts as a change.
    value_ = -1.0f;
    return;
  }
  const float v = std::clamp(static_cast<float>(ParseCDouble(text)), 0.0f, 25.0f);
  const int index = ShowValue(v);
  if (v == value_) return;
  // Stored before the report, so an owner that sets the same value back returns at the test above.
  value_ = v;
  if (notify && owner) owner->ReportValue(propId, FormatFixed(v, 6), final);
  combo_->SetCurSel(index);
}

void UITime::OnSelChange() {
  const int index = combo_->CurSel();
  if (index != count_ - 1) return SetText(std::to_string(index), true, true);
  PanelHost* host = GetPanelHost();
  std::optional<float> hours;
  if (host && host->HasCustomTimeDialog()) {
    hours = host->AskCustomTime(this, value_ - 1.0f);
  } else {
    static bool said = false;
    if (!said) {
      said = true;
      LogMessage("The custom time dialog is not available in this build");
    }
  }
  // The dialog works in hours, the value in hours plus one: 13.5 comes back as "14.500000".
  if (hours) return SetText(FormatFixed(*hours + 1.0f, 6), true, true);
  // Cancelled: the list shows the stored value again.
  combo_->SetCurSel(value_ < 0 ? -1 : ShowValue(value_));
}

}  // namespace caldrix
