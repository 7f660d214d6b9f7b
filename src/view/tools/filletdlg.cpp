#include "view/tools/filletdlg.h"

#include <algorithm>

#include "foundation/text/unitformat.h"
#include "panels/lengthrange.h"
#include "panels/settingspage.h"

namespace caldrix {

namespace {

constexpr LengthRange kRadiusRange{kUnitLength, 2, 0.0f, FilletDlg::kMaxRadius};

}  // namespace

FilletDlg::FilletDlg(float radius)
    : BaseDialog(kTemplateId), radiusText(radius < kNoRadius ? kRadiusRange.Format(radius) : "") {}

std::string FilletDlg::CorrectText(const std::string& typed) { return kRadiusRange.Correct(typed); }

float FilletDlg::GetRadius() const {
  // The field is corrected when it loses the focus; text set without a focus change is kept
  // inside the same range here.
  return std::clamp(ReadLengthText(radiusText), 0.0f, kMaxRadius);
}

void FilletDlg::DoDataExchange(bool save) { ExchangeTextItem(*this, save, kRadiusId, radiusText); }

void FilletDlg::OnCommand(const platform::CommandEvent& event) {
  if (CorrectItemOnKillFocus(*this, event, kRadiusId, CorrectText)) return;
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
