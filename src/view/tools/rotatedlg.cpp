/*
 * Lets the user type a rotation angle and hands it out in radians. The text is the only state kept
 * here: OnCommand tidies it when the field loses focus, and GetAngle parses it afresh.
 */
#include "view/tools/rotatedlg.h"

#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "panels/settingspage.h"
#include "platform/editbox.h"

namespace caldrix {

namespace {

constexpr unsigned kAngleDecimals = 3;

float ReadDegrees(std::string text) {
  NormalizeNumberText(text);
  return ParseAngle(text);
}

}  // namespace

RotateDlg::RotateDlg()
    : BaseDialog(kTemplateId), angleText(FormatUnitValue(kUnitAngle, 0.0f, kAngleDecimals)) {}

// Wrapped in degrees before the conversion: a typed 270 becomes -90, so about -1.571 radians.
float RotateDlg::GetAngle() const { return WrapDegrees(ReadDegrees(angleText)) * kPiF / 180.0f; }

void RotateDlg::DoDataExchange(bool save) { ExchangeTextItem(*this, save, kAngleId, angleText); }

void RotateDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kAngleId && event.code == platform::EditBox::kKillFocus) {
    if (auto* edit = Item<platform::EditBox>(kAngleId)) {
      edit->SetText(FormatUnitValue(kUnitAngle, ReadDegrees(edit->Text()), kAngleDecimals));
      // Reads the tidied text back into angleText, so GetAngle sees what the field shows.
      UpdateData(true);
    }
    return;
  }
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
