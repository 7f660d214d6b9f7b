/*
 * Keeps an integer, a slider and an edit box in step. A scroll event pulls the slider's rounded
 * position into value and rewrites the edit; when the edit loses the focus, its number goes the
 * other way. Both paths end in UpdateData(true), so the slider's position has the last word.
 */
#include "ui/slidervaluedlg.h"

#include <algorithm>
#include <cmath>

#include "platform/editbox.h"

namespace caldrix {

SliderValueDlg::SliderValueDlg(int templateId, int helpTopic, const Controls& controls, int initial)
    : BaseDialog(templateId, helpTopic), value(initial), controls_(controls) {}

bool SliderValueDlg::OnInitDialog() {
  slider_.CreateFromPlaceholder(*this, controls_.sliderId, static_cast<float>(controls_.minimum),
                                static_cast<float>(controls_.maximum));
  return BaseDialog::OnInitDialog();
}

void SliderValueDlg::DoDataExchange(bool save) {
  if (save)
    value = static_cast<int>(std::round(slider_.value));
  else
    slider_.SetPos(static_cast<float>(value));
  if (platform::EditBox* edit = Item<platform::EditBox>(controls_.editId))
    edit->SetText(ShownText(value));
}

void SliderValueDlg::OnEditKillFocus() {
  platform::EditBox* edit = Item<platform::EditBox>(controls_.editId);
  if (!edit) return;
  // Clamped as int64_t before narrowing, so a typed 5000000000 with maximum 100 becomes 100.
  value = static_cast<int>(
      std::clamp<int64_t>(ReadTyped(edit->Text()), controls_.minimum, controls_.maximum));
  edit->SetText(ShownText(value));
  // Must precede UpdateData(true), which reads value back from the slider.
  slider_.SetPos(static_cast<float>(value));
  UpdateData(true);
}

void SliderValueDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.id == controls_.editId && event.code == platform::EditBox::kKillFocus) {
    OnEditKillFocus();
    return;
  }
  BaseDialog::OnCommand(event);
}

void SliderValueDlg::OnScroll(const platform::ScrollEvent& /*event*/) { UpdateData(true); }

}  // namespace caldrix
