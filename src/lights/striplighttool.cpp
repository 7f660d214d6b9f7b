#include "lights/striplighttool.h"

#include "foundation/text/numbertext.h"
#include "lights/striplight.h"
#include "objects/controlcreator.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"

namespace caldrix {

namespace {

double StripToolTemplateValue(const std::vector<Prop>& props, int32_t id, double fallback) {
  const int index = FindPropIndex(props, id);
  return index < 0 ? fallback : ParseCDouble(props[static_cast<size_t>(index)].value);
}

}  // namespace

int32_t AddStripLightTool::GetObjectTypeId() { return StripLight::TypeId; }

std::vector<Prop>& AddStripLightTool::GetDefaultProps() {
  GetCreatorStripLight().BuildPropTemplate();
  return GetPropTemplate(StripLight::TypeId);
}

int32_t AddStripLightTool::GetPointType() {
  return static_cast<int32_t>(
      StripToolTemplateValue(GetDefaultProps(), StripLight::kPointTypeRow, 0));
}

Object* AddStripLightTool::CreateFromPoints(bool closed) {
  if (points_.size() < 2) return nullptr;
  ObjectTable* table = GetObjectTable();
  auto* light =
      table ? dynamic_cast<StripLight*>(table->CreateObject(StripLight::TypeId)) : nullptr;
  if (!light) return nullptr;
  const float height =
      static_cast<float>(StripToolTemplateValue(GetDefaultProps(), StripLight::kHeightRow, 0));
  light->InitFromTool(points_, pointTypes_, closed && points_.size() >= 3, height);
  return light;
}

void AddStripLightTool::Finish(bool closed) {
  Object* made = CreateFromPoints(closed);
  if (!made) return;
  ClearPoints();
  Commit(made, GetCommandId());
}

void AddStripLightTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                          const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(2, 0);
}

}  // namespace caldrix
