/*
 * Lets the user type a scale in percent and hands it out as a factor. When the field loses focus,
 * OnCommand replaces its text with CorrectText's result and then reads it into percentText, which
 * GetFactor parses.
 */
#include "view/tools/scaledlg.h"

#include <algorithm>

#include "foundation/text/numbertext.h"
#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "panels/settingspage.h"
#include "platform/editbox.h"

namespace caldrix {

namespace {

constexpr unsigned kPercentDecimals = 3;

// The number a text reads as; false when no number starts it.
bool ReadPercent(std::string text, float& out) {
  NormalizeNumberText(text);
  size_t consumed = 0;
  const double value = ParseCDouble(text, &consumed);
  // A value that differs from itself is NaN, which is refused like text without a number.
  if (consumed == 0 || value != value) return false;
  out = static_cast<float>(value);
  return true;
}

}  // namespace

ScaleDlg::ScaleDlg() : BaseDialog(kTemplateId) {}

std::string ScaleDlg::CorrectText(const std::string& typed, const std::string& previous) {
  float value = 0.0f;
  // Unreadable text must not become the 0.1 % minimum: the field keeps what it showed.
  if (!ReadPercent(typed, value) && !ReadPercent(previous, value)) value = 100.0f;
  return FormatUnitValue(kUnitNumber, std::clamp(value, kMinPercent, kMaxPercent),
                         kPercentDecimals);
}

float ScaleDlg::GetFactor() const {
  float value = 100.0f;
  // A failed read leaves value at 100, so unreadable text gives factor 1; a text of 150 gives 1.5.
  ReadPercent(percentText, value);
  return value / 100.0f;
}

void ScaleDlg::DoDataExchange(bool save) { ExchangeTextItem(*this, save, kPercentId, percentText); }

void ScaleDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kPercentId && event.code == platform::EditBox::kKillFocus) {
    if (auto* edit = Item<platform::EditBox>(kPercentId)) {
      // percentText still holds the earlier text here, so it must be overwritten only after
      // CorrectText has used it as the fallback.
      edit->SetText(CorrectText(edit->Text(), percentText));
      UpdateData(true);
    }
    return;
  }
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
