#include "view/tools/offsetdlg.h"

#include <algorithm>

#include "foundation/text/unitformat.h"
#include "panels/lengthrange.h"
#include "panels/settingspage.h"

namespace caldrix {

namespace {

constexpr LengthRange kDistanceRange{kUnitLength, OffsetDlg::kDecimals, -OffsetDlg::kMaxDistance,
                                     OffsetDlg::kMaxDistance};

}  // namespace

OffsetDlg::OffsetDlg() : BaseDialog(kTemplateId), distanceText(kDistanceRange.Format(0.0f)) {}

std::string OffsetDlg::CorrectText(const std::string& typed) {
  return kDistanceRange.Correct(typed);
}

float OffsetDlg::GetDistance() const {
  // The field is corrected when it loses the focus; text set without a focus change is
  // kept inside the same range here.
  return std::clamp(ReadLengthText(distanceText), -kMaxDistance, kMaxDistance);
}

void OffsetDlg::DoDataExchange(bool save) {
  ExchangeTextItem(*this, save, kDistanceId, distanceText);
}

void OffsetDlg::OnCommand(const platform::CommandEvent& event) {
  if (CorrectItemOnKillFocus(*this, event, kDistanceId, CorrectText)) return;
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
