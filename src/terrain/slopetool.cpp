#include "terrain/slopetool.h"

#include "foundation/log.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "terrain/slope.h"
#include "view/snap/snappasscanvas.h"

namespace caldrix {

int32_t AddSlopeTool::GetObjectTypeId() { return Slope::TypeId; }

std::vector<Prop>& AddSlopeTool::GetDefaultProps() {
  GetCreatorSlope().BuildPropTemplate();
  return GetPropTemplate(Slope::TypeId);
}

Slope* AddSlopeTool::CreateFromPoints(const Point3& first, const Point3& second) {
  if (!Slope::IsLongEnough(first, second)) return nullptr;
  GetCreatorSlope().BuildPropTemplate();
  ObjectTable* table = GetObjectTable();
  auto* slope = table ? dynamic_cast<Slope*>(table->CreateObject(Slope::TypeId)) : nullptr;
  if (!slope) return nullptr;
  slope->Setup(first, second);
  return slope;
}

bool AddSlopeTool::Activate() {
  entry_.Reset();
  return CreateTool::Activate();
}

void AddSlopeTool::Deactivate() {
  entry_.Reset();
  CreateTool::Deactivate();
}

void AddSlopeTool::Render() {
  SnapPassCanvas canvas;
  entry_.Render(canvas);
  CreateTool::Render();
}

bool AddSlopeTool::OnMouseMove(WindowPoint point) {
  if (!Tool::OnMouseMove(point)) entry_.Track(point, snap_, kPickMask);
  return true;
}

bool AddSlopeTool::OnLButtonDown(WindowPoint point) {
  if (CreateTool::OnLButtonDown(point)) return true;
  if (!entry_.Click(point, snap_, kPickMask)) return true;
  Slope* made = CreateFromPoints(entry_.first(), entry_.current());
  if (!made) {
    // Too short a run has no direction to rise in: the foot stays for another try.
    LogMessage("Slope: the two points are closer than the shortest run; pick the second again");
    return true;
  }
  entry_.Reset();
  Commit(made, GetCommandId());
  return true;
}

}  // namespace caldrix
