#include "trees/designerobject.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/curves/range.h"
#include "foundation/text/stringtable.h"
#include "objects/pivotmoves.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/typeids.h"
#include "trees/hdtreeplacement.h"

namespace caldrix {

void DesignerObject::TranslateFrom(const Matrix& /*start*/, const Point3& startPosition,
                                   const Point3& delta, bool /*flag*/, bool /*snap*/) {
  Pos = {startPosition.x + delta.x, 0, startPosition.z + delta.z};
  PlacementChanged();
}

void DesignerObject::RotateAbout(const Matrix& /*start*/, const Point3& center, const Point3& pivot,
                                 float baseAngle, float deltaAngle) {
  const Point3 p = TurnedAboutY(center, pivot, deltaAngle);
  Pos = {p.x, 0, p.z};
  Angle = baseAngle - deltaAngle;
  PlacementChanged();
}

void DesignerObject::ScaleAbout(const Matrix& /*start*/, const Point3& center, const Point3& pivot,
                                const Point3& /*baseScale*/, const Point3& deltaScale) {
  const Point3 p =
      ScaledAbout(center, pivot, {1 + deltaScale.x, 1 + deltaScale.y, 1 + deltaScale.z});
  Pos = {p.x, pivot.y, p.z};
  PlacementChanged();
}

int32_t ClampDesignerInt(int64_t value, int32_t minimum, int32_t maximum) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, minimum, maximum));
}

void SetDesignerRangeText(Range& target, const std::string& text) {
  Range read = target;
  if (!read.FromString(text)) return;
  read.minimum = target.minimum;
  read.maximum = target.maximum;
  ClampTreeRange(read);
  read.MarkDirty();
  target = std::move(read);
}

void BuildDesignerTemplate(int32_t typeId, int32_t titleRow, uint32_t titleText) {
  std::vector<Prop>& props = GetPropTemplate(typeId);
  if (!props.empty()) return;
  props.emplace_back(titleRow, GetResString(titleText), Prop::kTitle);
  AppendObjectTemplate(props);
  RegisterPropTemplate(typeId, &props);
}

}  // namespace caldrix
