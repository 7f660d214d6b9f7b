/*
 * Gives the outline tool the lot boundary's kind, its template and the step that turns collected
 * points into an object.
 */
#include "drawing/lotboundarytool.h"

#include "drawing/lotboundary.h"
#include "objects/proptemplates.h"

namespace caldrix {

AddLotBoundaryTool::AddLotBoundaryTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, LotBoundary::TypeId,
                                 LotBoundary::kCurveTypeProp, 2, 1}) {}

std::vector<Prop>& AddLotBoundaryTool::GetDefaultProps() { return KindTemplate<LotBoundary>(); }

// False means `made` is no LotBoundary and was left untouched.
bool AddLotBoundaryTool::FillFromPoints(Object& made, bool closed) {
  auto* lot = dynamic_cast<LotBoundary*>(&made);
  if (!lot) return false;
  lot->InitFromPoints(points_, pointTypes_, closed, GetDefaultProps());
  return true;
}

}  // namespace caldrix
