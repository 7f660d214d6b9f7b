#include "trees/designerobject.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/curves/range.h"
#include "foundation/math/clamp.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "objects/pivotmoves.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/typeids.h"
#include "trees/hdtreeplacement.h"

namespace caldrix {

namespace {

constexpr uint32_t kBarkGroupText = 9476;
constexpr uint32_t kMaterialText = 6321;
constexpr uint32_t kBarkChooserText = 9431;
constexpr uint32_t kSizeText = 6323;
constexpr uint32_t kAngleText = 6322;
constexpr uint32_t kOffsetXText = 6332;
constexpr uint32_t kOffsetYText = 6333;
constexpr const char* kBarkFolder = "data\\hdplant\\bark\\";

// The bark's number rows, counted from the group row: size, angle, x and y offset.
float* BarkNumber(const DesignerBark& bark, int32_t step) {
  switch (step) {
    case 2:
      return &bark.size;
    case 3:
      return &bark.angle;
    case 4:
      return &bark.offset[0];
    case 5:
      return &bark.offset[1];
    default:
      return nullptr;
  }
}

}  // namespace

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

void PutDesignerBarkRows(std::vector<Prop>& props, int32_t groupRow, const DesignerBark& bark,
                         int32_t typeId, const char* typeName) {
  auto number = [](int32_t id, float value, uint32_t caption, int unit, int decimals, float minimum,
                   float maximum, float sliderMin = Prop::kNoSelection,
                   float sliderMax = Prop::kNoValue) {
    return Prop::MakeFloat(id, unit, value, decimals, minimum, maximum, GetResString(caption),
                           sliderMin, sliderMax);
  };
  PutProp(props, Prop(groupRow, GetResString(kBarkGroupText), Prop::kGroup, "0", typeName));
  PutProp(props, Prop(groupRow + 1, bark.path, Prop::kTexture, GetResString(kMaterialText),
                      kBarkFolder, GetResString(kBarkChooserText), typeId, 1));
  PutProp(props, number(groupRow + 2, bark.size, kSizeText, 1, 0, 1, 360, 2, 360));
  PutProp(props, number(groupRow + 3, bark.angle, kAngleText, 3, 0, 0, 360));
  PutProp(props, number(groupRow + 4, bark.offset[0], kOffsetXText, 0, 1, 0, 100));
  PutProp(props, number(groupRow + 5, bark.offset[1], kOffsetYText, 0, 1, 0, 100));
}

bool GetDesignerBarkRow(int32_t id, int32_t groupRow, const DesignerBark& bark,
                        std::string& value) {
  const float* number = BarkNumber(bark, id - groupRow);
  if (!number) return false;
  value = FormatFixed(*number, 6);
  return true;
}

bool SetDesignerBarkRow(int32_t id, int32_t groupRow, const DesignerBark& bark, double typed) {
  const int32_t step = id - groupRow;
  float* number = BarkNumber(bark, step);
  if (!number) return false;
  // The size within 1..360, the angle within 0..360, the offsets within 0..100 (percent).
  const float maximum = step == 2 || step == 3 ? 360.0f : 100.0f;
  *number = ClampFiniteToFloat(typed, step == 2 ? 1.0f : 0.0f, maximum);
  return true;
}

void BuildDesignerTemplate(int32_t typeId, int32_t titleRow, uint32_t titleText) {
  std::vector<Prop>& props = GetPropTemplate(typeId);
  if (!props.empty()) return;
  props.emplace_back(titleRow, GetResString(titleText), Prop::kTitle);
  AppendObjectTemplate(props);
  RegisterPropTemplate(typeId, &props);
}

}  // namespace caldrix
