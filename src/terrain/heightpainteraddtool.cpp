#include "terrain/heightpainteraddtool.h"

#include "foundation/log.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "terrain/heightpainter.h"
#include "view/snap/snappasscanvas.h"

namespace caldrix {

int32_t AddHeightPainterTool::GetObjectTypeId() { return HeightPainter::TypeId; }

std::vector<Prop>& AddHeightPainterTool::GetDefaultProps() {
  GetCreatorHeightPainter().BuildPropTemplate();
  return GetPropTemplate(HeightPainter::TypeId);
}

HeightPainter* AddHeightPainterTool::CreateFromPoints(const Point3& a, const Point3& b) {
  if (!HeightPainter::IsLargeEnough(a, b)) return nullptr;
  ObjectTable* table = GetObjectTable();
  auto* painter =
      table ? dynamic_cast<HeightPainter*>(table->CreateObject(HeightPainter::TypeId)) : nullptr;
  if (!painter) return nullptr;
  painter->Setup(a, b);
  return painter;
}

bool AddHeightPainterTool::Activate() {
  entry_.Reset();
  return CreateTool::Activate();
}

void AddHeightPainterTool::Deactivate() {
  entry_.Reset();
  CreateTool::Deactivate();
}

void AddHeightPainterTool::Render() {
  SnapPassCanvas canvas;
  entry_.Render(canvas);
  CreateTool::Render();
}

bool AddHeightPainterTool::OnMouseMove(WindowPoint point) {
  if (!Tool::OnMouseMove(point)) entry_.Track(point, snap_, kPickMask);
  return true;
}

bool AddHeightPainterTool::OnLButtonDown(WindowPoint point) {
  if (CreateTool::OnLButtonDown(point)) return true;
  if (!entry_.Click(point, snap_, kPickMask)) return true;
  HeightPainter* made = CreateFromPoints(entry_.first(), entry_.current());
  if (!made) {
    LogMessage("HeightPainter: the rectangle is too small; pick the second corner again");
    return true;
  }
  entry_.Reset();
  Commit(made, GetCommandId());
  return true;
}

}  // namespace caldrix
