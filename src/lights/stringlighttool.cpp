#include "lights/stringlighttool.h"

#include "foundation/text/numbertext.h"
#include "lights/stringlight.h"
#include "objects/controlcreator.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"

namespace caldrix {

namespace {

double StringToolTemplateValue(const std::vector<Prop>& props, int32_t id, double fallback) {
  const int index = FindPropIndex(props, id);
  return index < 0 ? fallback : ParseCDouble(props[static_cast<size_t>(index)].value);
}

}  // namespace

int32_t AddStringLightTool::GetObjectTypeId() { return StringLight::TypeId; }

std::vector<Prop>& AddStringLightTool::GetDefaultProps() {
  GetCreatorStringLight().BuildPropTemplate();
  return GetPropTemplate(StringLight::TypeId);
}

int32_t AddStringLightTool::GetPointType() {
  return static_cast<int32_t>(
      StringToolTemplateValue(GetDefaultProps(), StringLight::kPointTypeRow, 0));
}

Object* AddStringLightTool::CreateFromPoints(bool closed) {
  if (points_.size() < 2) return nullptr;
  ObjectTable* table = GetObjectTable();
  auto* light =
      table ? dynamic_cast<StringLight*>(table->CreateObject(StringLight::TypeId)) : nullptr;
  if (!light) return nullptr;
  const float height =
      static_cast<float>(StringToolTemplateValue(GetDefaultProps(), StringLight::kHeightRow, 0));
  light->InitFromTool(points_, pointTypes_, closed && points_.size() >= 3, height);
  return light;
}

void AddStringLightTool::Finish(bool closed) {
  Object* made = CreateFromPoints(closed);
  if (!made) return;
  ClearPoints();
  Commit(made, GetCommandId());
}

void AddStringLightTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                           const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(2, 0);
}

}  // namespace caldrix
