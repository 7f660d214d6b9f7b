#include "annotation/cadplantlegendtool.h"

#include "annotation/cadplantlegend.h"
#include "objects/proptemplates.h"

namespace caldrix {

namespace {

// The ground only, snapped.
constexpr uint32_t kLegendToolGroundOnly = 0;
constexpr int kLegendToolPickMode = 2;

}  // namespace

AddCadPlantLegendTool::~AddCadPlantLegendTool() = default;

int32_t AddCadPlantLegendTool::GetObjectTypeId() { return CadPlantLegend::TypeId; }

std::vector<Prop>& AddCadPlantLegendTool::GetDefaultProps() {
  return KindTemplate<CadPlantLegend>();
}

void AddCadPlantLegendTool::FollowCursor() {
  Point3 point;
  if (!PickCursorPoint(point, kLegendToolGroundOnly, kLegendToolPickMode)) return;
  if (auto* legend = dynamic_cast<CadPlantLegend*>(preview_)) {
    legend->ApplyToolSettings(point);
    return;
  }
  auto* legend = dynamic_cast<CadPlantLegend*>(NewPreviewObject(preview_, GetObjectTypeId()));
  if (!legend) return;
  legend->ApplyToolSettings(point);
  legend->AssignRenderPriority();
  ShowPreview(*legend);
}

}  // namespace caldrix
