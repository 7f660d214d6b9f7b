/*
 * Extends the accessory page with a material part that is created after the base controls,
 * refreshed with them and offered each button first.
 */
#include "walls/rockpage.h"

#include "panels/materialsubpage.h"
#include "walls/rock.h"

namespace caldrix {

RockPropDlg::RockPropDlg(const std::vector<Object*>& selection) : AccessoryPropDlg(selection) {}

RockPropDlg::RockPropDlg(std::vector<Prop>* props, int32_t typeId)
    : AccessoryPropDlg(props, typeId) {}

RockPropDlg::~RockPropDlg() = default;

bool RockPropDlg::Create(platform::Wnd* parent, const platform::Rect& rect) {
  if (!AccessoryPropDlg::Create(parent, rect)) return false;
  const MaterialSubPageMaker& maker = GetMaterialSubPageMaker();
  // The part is optional: without a maker or a material row the pointer stays null, which the
  // other methods test.
  if (maker.objectMaterial && FindControl(Rock::kMaterialRow))
    materialPage_ = maker.objectMaterial(Rock::kMaterialRow, *this);
  // Fills the part just made; its rows may ask for the layout below.
  UpdateControls();
  if (layoutRequested) Layout();
  return true;
}

void RockPropDlg::UpdateControls() {
  AccessoryPropDlg::UpdateControls();
  if (materialPage_ && materialPage_->UpdateRows()) layoutRequested = true;
}

void RockPropDlg::OnButton(int32_t id) {
  if (materialPage_ && materialPage_->OnControl(id)) {
    UpdateControls();
    if (layoutRequested) Layout();
    return;
  }
  AccessoryPropDlg::OnButton(id);
}

}  // namespace caldrix
