/*
 * Offers the editor of a library model's materials on the pages of panel fences and their gates. A
 * refresh of a page's controls compares the models of the selected objects and enables or disables
 * the model row's button; a press of the button then opens the editor over the current selection.
 * Both steps are skipped on a page over a tool's settings, where there is no placed object to
 * edit.
 */
#include "walls/panelfencepage.h"

#include <string>

#include "library/uimodel.h"
#include "materials/custommaterialdlg.h"
#include "platform/text.h"
#include "walls/panelfence.h"
#include "walls/panelfencegate.h"

namespace caldrix {

namespace {

constexpr int kCustomMaterialDialog = 4010;

// Whether every selected object of `Kind` shows the same library model (case ignored).
template <class Kind>
bool ShowsOneModel(const std::vector<Object*>& selection) {
  // The first object of the kind is the measure for the rest and other kinds are passed over, so a
  // selection with none or one of the kind answers true.
  const Kind* first = nullptr;
  for (Object* object : selection) {
    const auto* kind = dynamic_cast<const Kind*>(object);
    if (!kind) continue;
    if (!first)
      first = kind;
    else if (!platform::EqualsNoCase(first->ModelPath(), kind->ModelPath()))
      return false;
  }
  return true;
}

template <class Kind>
void MarkModelRow(PropDlg& page, int32_t row, const std::vector<Object*>& selection) {
  // A row that is missing or held by another control fails the cast and is left alone.
  if (auto* model = dynamic_cast<UIModel*>(page.FindControl(row)); model && !selection.empty())
    model->options().EnableEditMaterials(ShowsOneModel<Kind>(selection));
}

}  // namespace

PanelFencePropDlg::PanelFencePropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, PanelFence::kEditPointsRow, -1,
                   PanelFence::kCurveCommandsRow) {}

PanelFencePropDlg::PanelFencePropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, PanelFence::kEditPointsRow, -1,
                   PanelFence::kCurveCommandsRow) {}

void PanelFencePropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  if (!isTemplate) MarkModelRow<PanelFence>(*this, PanelFence::kModelRow, selection());
}

void PanelFencePropDlg::OnControlNotify(int32_t id) {
  ShapePropDlg::OnControlNotify(id);
  if (id == PanelFence::kMaterialsCommand && !isTemplate && !selection().empty())
    EditCustomMaterials(kCustomMaterialDialog, selection());
}

void PanelFenceGatePropDlg::RefreshControls() {
  FenceGatePropDlg::RefreshControls();
  if (!isTemplate) MarkModelRow<PanelFenceGate>(*this, PanelFenceGate::kModelRow, selection());
}

void PanelFenceGatePropDlg::OnButton(int32_t id) {
  FenceGatePropDlg::OnButton(id);
  if (id == PanelFenceGate::kMaterialsCommand && !isTemplate && !selection().empty())
    EditCustomMaterials(kCustomMaterialDialog, selection());
}

}  // namespace caldrix
