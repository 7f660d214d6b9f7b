#include "terrain/heightpainteraddtool.h"

#include "foundation/log.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "terrain/heightpainter.h"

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

bool AddHeightPainterTool::FinishTwoPoints(const Point3& a, const Point3& b) {
  HeightPainter* made = CreateFromPoints(a, b);
  if (!made) {
    LogMessage("HeightPainter: the rectangle is too small; pick the second corner again");
    return false;
  }
  entry_.Reset();
  Commit(made, GetCommandId());
  return true;
}

}  // namespace caldrix
