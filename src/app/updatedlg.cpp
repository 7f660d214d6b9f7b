/*
 * Shows the update dialog and carries its check box between the control, `autoCheck` and the
 * stored setting. The constructor loads the setting, DoDataExchange moves the value to or from the
 * control, and both buttons store it before they end the dialog.
 */
#include "app/updatedlg.h"

#include <algorithm>

#include "persist/appservices.h"
#include "persist/settings.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/profile.h"
#include "ui/checkbox.h"

namespace caldrix {

UpdateDlg::UpdateDlg() : BaseDialog(kTemplateId) {
  if (const Settings* settings = Settings::Global()) autoCheck = settings->UpdateCheckEnabled;
}

void UpdateDlg::DoDataExchange(bool save) {
  Checkbox* box = Item<Checkbox>(kAutoCheckId);
  if (!box) return;
  if (save)
    autoCheck = box->IsChecked();
  else
    box->SetChecked(autoCheck);
}

void UpdateDlg::StoreAutoCheck() {
  // Settings and profile are written independently: when one is missing, the other still gets the
  // value.
  if (Settings* settings = Settings::Global()) settings->UpdateCheckEnabled = autoCheck;
  if (platform::Profile* profile = GetAppProfile())
    profile->WriteInt("Settings", "UpdateCheckEnabled", autoCheck ? 1 : 0);
}

void UpdateDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kVisitId) {
    SetFocus();
    // StoreAutoCheck writes `autoCheck`, so the box has to be read into it first.
    UpdateData(true);
    StoreAutoCheck();
    EndDialog(platform::kIdOk);
    return;
  }
  if (event.id == kPostponeId) {
    postponed = true;
    UpdateData(true);
    StoreAutoCheck();
    EndDialog(platform::kIdCancel);
    return;
  }
  BaseDialog::OnCommand(event);
}

void UpdateDlg::OnPaint(platform::Canvas& canvas) {
  BaseDialog::OnPaint(canvas);
  // The information sign: a white "i" on a blue disc.
  const platform::Rect icon = ItemRect(kIconId);
  if (icon.IsEmpty()) return;
  canvas.ClearPen();
  canvas.SetBrush({40, 110, 200, 255});
  canvas.Ellipse(icon);
  platform::FontDesc desc;
  desc.face = "Arial";
  desc.weight = 700;
  // Three quarters of the icon's height, 24 for 32; max keeps a tiny icon from giving a height of
  // 0.
  desc.pixelHeight = std::max(1, icon.Height() * 3 / 4);
  canvas.DrawText("i", icon, platform::Font(desc), {255, 255, 255, 255},
                  platform::kTextCenter | platform::kTextVCenter | platform::kTextSingleLine);
}

}  // namespace caldrix
