/*
 * Connects the shared outline drawing to patio stairs: the base tool gathers the points, and this
 * one supplies the settings and fills the new object from both.
 */
#include "hardscape/patiostairstool.h"

#include "hardscape/patiostairs.h"
#include "objects/proptemplates.h"

namespace caldrix {

AddPatioStairsTool::AddPatioStairsTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, PatioStairs::TypeId,
                                 PatioStairs::kPointTypeRow, kMinPoints, 1}) {}

std::vector<Prop>& AddPatioStairsTool::GetDefaultProps() { return KindTemplate<PatioStairs>(); }

// False means the object is not patio stairs and was left untouched.
bool AddPatioStairsTool::FillFromPoints(Object& made, bool closed) {
  auto* stairs = dynamic_cast<PatioStairs*>(&made);
  if (!stairs) return false;
  stairs->InitFromPoints(points_, pointTypes_, closed, GetDefaultProps());
  return true;
}

}  // namespace caldrix
