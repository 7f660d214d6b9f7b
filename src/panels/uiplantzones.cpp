/*
 * Reuses the path row for a zone list, but edits the value in its own modal dialog instead of
 * handing the click to the owner.
 */
#include "panels/uiplantzones.h"

#include "foundation/text/stringtable.h"
#include "panels/editplantzonesdlg.h"
#include "platform/dialog.h"
#include "ui/static.h"

namespace caldrix {

UIPlantZones::UIPlantZones(UIControl* owner, int32_t propId, const std::string& value)
    : UIPath(owner, propId, value, GetResString(kCaptionString), kType, 0,
             "Error creating UIPlantZones group window") {}

void UIPlantZones::SetText(const std::string& text, bool final, bool notify) {
  // The base gets notify as false, or a non-empty text would be reported twice, once there and
  // once below.
  UIPath::SetText(text, final, false);
  if (notify && owner) owner->ReportValue(propId, text, final);
}

void UIPlantZones::OnEdit() {
  const std::string old = GetText();
  EditPlantZonesDlg dialog(old);
  if (dialog.DoModal(this) != platform::kIdOk) return;
  const std::string chosen = FormatPlantZones(dialog.zones);
  if (chosen != old) SetText(chosen, true, true);
}

// The browse button is caught before the base sees it, because UIPath would answer with the
// owner's OnButton.
void UIPlantZones::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kBrowseId) {
    if (IsEnabled()) OnEdit();
    return;
  }
  UIPath::OnCommand(event);
}

}  // namespace caldrix
