/*
 * Runs the guardrail's property page by adding a material part for the posts to the shape page.
 * Creation, refresh and control events go to the base page first and then to that part, and a
 * change in its rows asks for a new layout.
 */
#include "walls/guardrailpage.h"

#include "panels/materialsubpage.h"
#include "walls/guardrail.h"

namespace caldrix {

GuardrailPropDlg::GuardrailPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, Guardrail::kRailMaterialRow, Guardrail::kEditPointsRow,
                   Guardrail::kShapeOptionsRow, -1) {}

GuardrailPropDlg::GuardrailPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, Guardrail::kRailMaterialRow, Guardrail::kEditPointsRow,
                   Guardrail::kShapeOptionsRow, -1) {}

// Defined here because the header only declares MaterialSubPage, and the unique_ptr needs the full
// type to delete it.
GuardrailPropDlg::~GuardrailPropDlg() = default;

bool GuardrailPropDlg::Create(platform::Wnd* parent, const platform::Rect& rect) {
  if (!ShapePropDlg::Create(parent, rect)) return false;
  const MaterialSubPageMaker& maker = GetMaterialSubPageMaker();
  // Without a maker or the row's control the part stays null, which the other methods allow for.
  if (maker.objectMaterial && FindControl(Guardrail::kPostMaterialRow))
    postMaterialPage_ = maker.objectMaterial(Guardrail::kPostMaterialRow, *this);
  UpdateControls();
  if (layoutRequested) Layout();
  return true;
}

void GuardrailPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  if (postMaterialPage_ && postMaterialPage_->UpdateRows()) layoutRequested = true;
}

void GuardrailPropDlg::OnControlNotify(int32_t id) {
  ShapePropDlg::OnControlNotify(id);
  if (postMaterialPage_) postMaterialPage_->OnControl(id);
  UpdateControls();
  if (layoutRequested) Layout();
}

}  // namespace caldrix
