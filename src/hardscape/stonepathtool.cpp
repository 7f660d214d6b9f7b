/*
 * Configures the general outline tool for stone paths and turns the finished clicks into a path
 * object.
 */
#include "hardscape/stonepathtool.h"

#include "hardscape/stonepath.h"
#include "objects/proptemplates.h"

namespace caldrix {

namespace {

OutlineToolKind StonePathToolKind() {
  OutlineToolKind kind;
  kind.commandText = AddStonePathTool::kCommandText;
  kind.cursorEntry = AddStonePathTool::kCursorEntry;
  kind.pickMask = 0x20000;
  kind.typeId = StonePath::TypeId;
  kind.pointTypeRow = StonePath::kPointTypeRow;
  kind.fewestPoints = AddStonePathTool::kMinPoints;
  kind.previewMode = 2;
  return kind;
}

}  // namespace

AddStonePathTool::AddStonePathTool(int toolIndex)
    : AddOutlineTool(toolIndex, StonePathToolKind()) {}

std::vector<Prop>& AddStonePathTool::GetDefaultProps() { return KindTemplate<StonePath>(); }

// Returns false, leaving the object untouched, if it isn't a StonePath.
bool AddStonePathTool::FillFromPoints(Object& made, bool closed) {
  auto* path = dynamic_cast<StonePath*>(&made);
  if (!path) return false;
  // A closed path returns to its first point as an open curve.
  if (closed && !Point3::IsNear(points_.front(), points_.back(), 0.00001f)) {
    // Clicks A, B, C closed become A, B, C, A. Points and types grow together to stay paired, and
    // a last point already at the start isn't doubled.
    points_.push_back(points_.front());
    pointTypes_.push_back(GetPointType());
  }
  path->InitFromToolPoints(points_, pointTypes_, false, GetDefaultProps());
  return true;
}

}  // namespace caldrix
