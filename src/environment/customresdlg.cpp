#include "environment/customresdlg.h"

#include <cmath>

#include "foundation/text/numbertext.h"
#include "panels/settingspage.h"
#include "platform/editbox.h"

namespace caldrix {

CustomResDlg::CustomResDlg(int pictureKind_, int width, int height, float aspect)
    : BaseDialog(kTemplateId),
      widthText(std::to_string(width)),
      heightText(std::to_string(height)),
      pictureKind(pictureKind_),
      aspect_(aspect) {}

void CustomResDlg::DoDataExchange(bool save) {
  ExchangeTextItem(*this, save, kWidthId, widthText);
  ExchangeTextItem(*this, save, kHeightId, heightText);
  bool panorama = pictureKind == 1;
  ExchangeCheckItem(*this, save, kPanoramaId, panorama);
  if (save) pictureKind = panorama ? 1 : 0;
  if (aspect_ > 0.0f) {
    // The height keeps the picture's shape.
    const double width = static_cast<double>(ParseCInteger(widthText));
    heightText = std::to_string(std::lround(width / aspect_));
    ExchangeTextItem(*this, false, kHeightId, heightText);
    if (platform::Wnd* height = ItemWnd(kHeightId)) height->Enable(false);
  }
}

void CustomResDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.code == platform::EditBox::kKillFocus && event.id == kWidthId) {
    UpdateData(true);
    return;
  }
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
