/*
 * Binds the stone edging's row numbers to the shared shape page and adds one reaction of its own,
 * to the materials command.
 */
#include "hardscape/stoneedgingpage.h"

#include "hardscape/stoneedging.h"
#include "materials/custommaterialdlg.h"

namespace caldrix {

StoneEdgingPropDlg::StoneEdgingPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, StoneEdging::kEditPointsRow, StoneEdging::kShapeOptionsRow,
                   -1) {}

StoneEdgingPropDlg::StoneEdgingPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, StoneEdging::kEditPointsRow,
                   StoneEdging::kShapeOptionsRow, -1) {}

void StoneEdgingPropDlg::OnControlNotify(int32_t id) {
  ShapePropDlg::OnControlNotify(id);
  // The editor works on placed edgings, so the command does nothing for the tool's settings or an
  // empty selection.
  if (id == StoneEdging::kMaterialsCommand && !isTemplate && !selection().empty())
    EditCustomMaterials(kCustomMaterialDialog, selection());
}

}  // namespace caldrix
