#include "pools/poolparttool.h"

#include "objects/controlcreator.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "pools/poolpart.h"
#include "pools/poolpartkit.h"
#include "pools/poolpartpage.h"
#include "pools/poolseat.h"
#include "pools/poolstairs.h"

namespace caldrix {

AddPoolPartTool::AddPoolPartTool(int toolIndex, int32_t typeId, int32_t commandText, int helpTopic,
                                 int32_t pointTypeRow)
    : AddShapeTool(toolIndex),
      typeId_(typeId),
      commandText_(commandText),
      helpTopic_(helpTopic),
      pointTypeRow_(pointTypeRow) {}

std::vector<Prop>& AddPoolPartTool::GetDefaultProps() {
  if (typeId_ == PoolSeat::TypeId) {
    PoolSeat::BuildPropTemplate();
  } else {
    PoolStairs::BuildPropTemplate();
  }
  return GetPropTemplate(typeId_);
}

int32_t AddPoolPartTool::GetPointType() {
  return TemplatePointType(GetDefaultProps(), pointTypeRow_);
}

void AddPoolPartTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                        const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(2, 0.0f);
}

void AddPoolPartTool::Finish(bool /*closed*/) {
  if (points_.size() < kMinPoints) return;
  ObjectTable* table = GetObjectTable();
  auto* part = table ? dynamic_cast<PoolPart*>(table->CreateObject(typeId_)) : nullptr;
  if (!part) return;
  part->InitFromPoints(points_, pointTypes_, GetDefaultProps());
  ClearPoints();
  Commit(part, commandText_);
}

AddPoolSeatTool::AddPoolSeatTool(int toolIndex)
    : AddPoolPartTool(toolIndex, PoolSeat::TypeId, kCommandText, PoolSeatPropDlg::kToolHelpTopic,
                      PoolSeat::kPointTypeRow) {}

AddPoolStairsTool::AddPoolStairsTool(int toolIndex)
    : AddPoolPartTool(toolIndex, PoolStairs::TypeId, kCommandText,
                      PoolStairsPropDlg::kToolHelpTopic, PoolStairs::kPointTypeRow) {}

}  // namespace caldrix
