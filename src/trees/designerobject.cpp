/*
 * Shared behaviour of the tree designers: it places a designer on the ground, passes drawing,
 * bounds and picking on to the models the kind shows, and reads and writes the property rows the
 * kinds have in common. A move, turn or scale sets the position and then calls PlacementChanged,
 * where the kind rebuilds its models. Row functions take a row id and return false for one they do
 * not own, so a kind can try them in turn. Text and numbers entered by the user are cut or clamped
 * before they are stored.
 */
#include "trees/designerobject.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/curves/range.h"
#include "foundation/math/clamp.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "models/model.h"
#include "objects/pivotmoves.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "objects/typeids.h"
#include "scene/scene.h"
#include "trees/hdtreeplacement.h"

namespace caldrix {

namespace {

// The captions of the bark rows, counted from the group row: the group, the texture, its
// size, angle, x and y offset.
constexpr uint32_t kBarkCaptions[] = {9476, 6321, 6323, 6322, 6332, 6333};
constexpr uint32_t kBarkChooserText = 9431;
constexpr const char* kBarkFolder = "data\\hdplant\\bark\\";

// The bark's number rows, counted from the group row: size, angle, x and y offset.
float* BarkNumber(const DesignerBark& bark, int32_t step) {
  // Reading and writing a row both go through this mapping. The bark's members are references, so
  // the pointer reaches the designer's own value even through a const bark; the group row (0) and
  // the texture row (1) give null.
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

// Whatever the ground is made of, below a designer.
constexpr float kDesignerProbeHeight = 7200.0f;
constexpr int32_t kDesignerGroundPickMask = 0x30000;

}  // namespace

DesignerObject::DesignerObject(const ObjectRef& handle, const DesignerNameRowIds& nameRows)
    : Object(handle), nameRows_(nameRows) {
  flags |= kCapReceiveShadows | kCapCastShadows;
  flags &= ~(kCapMaterialsList | kCapPlanShadow);
}

float DesignerObject::GroundHeightBelow(float x, float z) const {
  // The cast is made on a pointer, so services that are no Scene give null, and height 0, instead
  // of an exception.
  auto* scene = dynamic_cast<Scene*>(&GetSceneServices());
  if (!scene) return 0.0f;
  // The ray runs straight down from 7200 to -7200; a surface outside that span is not found.
  PickRecord pick({x, kDesignerProbeHeight, z}, {x, -kDesignerProbeHeight, z},
                  kDesignerGroundPickMask);
  scene->RayTest(pick);
  return pick.hit ? pick.hitPoint.y : 0.0f;
}

std::vector<float> ScanDesignerFloats(std::string_view text, size_t count) {
  std::vector<float> values(count, 0.0f);
  // Slots not reached keep their 0: "4,x,6" with a count of 3 gives 4, 0, 0, because the scan
  // stops at the x.
  for (size_t i = 0; i < count && !text.empty(); ++i) {
    size_t used = 0;
    const double value = ParseCDouble(text, &used);
    if (used == 0) break;
    if (std::isfinite(value) && std::fabs(value) < 1e9) values[i] = static_cast<float>(value);
    text.remove_prefix(used);
    if (!text.empty() && text.front() == ',') text.remove_prefix(1);
  }
  return values;
}

void DesignerObject::TranslateFrom(const Matrix& /*start*/, const Point3& startPosition,
                                   const Point3& delta, bool /*flag*/, bool /*snap*/) {
  // Counted from the start position, not the current one, so repeated calls in one drag do not add
  // up: from x = 10, deltas of 3 and then 5 give 13 and then 15.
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
  // The deltas are changes to a factor of 1, so a delta of 0 leaves that axis unscaled.
  const Point3 p =
      ScaledAbout(center, pivot, {1 + deltaScale.x, 1 + deltaScale.y, 1 + deltaScale.z});
  Pos = {p.x, pivot.y, p.z};
  PlacementChanged();
}

int32_t ClampDesignerInt(int64_t value, int32_t minimum, int32_t maximum) {
  // Clamped while still 64 bits wide: 5000000000 with a maximum of 100 gives 100 rather than a
  // wrapped number. `minimum` must not exceed `maximum`.
  return static_cast<int32_t>(std::clamp<int64_t>(value, minimum, maximum));
}

void SetDesignerRangeText(Range& target, const std::string& text) {
  // Parsed into a copy, so a failed read leaves the target untouched. The row's limits go back in
  // before the clamp, which would otherwise use those from the text.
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
  auto caption = [](int32_t step) { return GetResString(kBarkCaptions[step]); };
  PutProp(props, Prop(groupRow, caption(0), Prop::kGroup, "0", typeName));
  PutProp(props, Prop(groupRow + 1, bark.path, Prop::kTexture, caption(1), kBarkFolder,
                      GetResString(kBarkChooserText), typeId, 1));
  // These limits are repeated in SetDesignerBarkRow and must change together with it.
  PutProp(props, Prop::MakeFloat(groupRow + 2, 1, bark.size, 0, 1, 360, caption(2), 2, 360));
  PutProp(props, Prop::MakeFloat(groupRow + 3, 3, bark.angle, 0, 0, 360, caption(3)));
  PutProp(props, Prop::MakeFloat(groupRow + 4, 0, bark.offset[0], 1, 0, 100, caption(4)));
  PutProp(props, Prop::MakeFloat(groupRow + 5, 0, bark.offset[1], 1, 0, 100, caption(5)));
}

bool GetDesignerBarkRow(int32_t id, int32_t groupRow, const DesignerBark& bark,
                        std::string& value) {
  const float* number = BarkNumber(bark, id - groupRow);
  if (!number) return false;
  value = FormatFixed(*number, 6);
  return true;
}

// Out-of-range entries move to the nearest limit: a size of 0 becomes 1, an offset of 150 becomes
// 100.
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
  if (std::vector<Prop>* props =
          StartKindTemplate(typeId, Prop(titleRow, GetResString(titleText), Prop::kTitle)))
    RegisterPropTemplate(typeId, props);
}

std::string OneLineEntry(std::string text) {
  constexpr size_t kMaxChars = 32668;
  const size_t end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  if (text.size() > kMaxChars) {
    // text[cut] is the first byte dropped. If it continues a character, the cut moves back to that
    // character's first byte, so the whole character goes.
    size_t cut = kMaxChars;
    // Never split a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
  }
  return text;
}

bool DesignerObject::GetNameRow(int32_t id, std::string& value) const {
  if (id == nameRows_.botName) {
    value = BotName;
  } else if (id == nameRows_.zones) {
    value = Zones;
  } else if (id == nameRows_.showStats) {
    value = ShowStats ? "1" : "0";
  } else {
    return false;
  }
  return true;
}

bool DesignerObject::SetNameRow(int32_t id, const std::string& value) {
  if (id == nameRows_.botName) {
    BotName = OneLineEntry(value);
  } else if (id == nameRows_.zones) {
    Zones = OneLineEntry(value);
  } else if (id == nameRows_.showStats) {
    // Any number above 0 switches it on; GetNameRow's "1" and "0" read back unchanged.
    ShowStats = ParseCInteger(value) > 0;
  } else {
    return false;
  }
  return true;
}

void DesignerObject::DrawSorted() {
  // The pointers are used unchecked, so ShownModels must hold no null; an empty span draws
  // nothing.
  for (const auto& model : ShownModels()) model->DrawSorted(this);
}

void DesignerObject::DrawSelectionGlow() {
  for (const auto& model : ShownModels()) model->QueueSelectionGlow(this);
}

Box2 DesignerObject::GetPlanBounds(RenderPass& pass) {
  Box2 bounds;
  for (const auto& model : ShownModels()) {
    const Box2& box = model->GetPlanBounds(pass);
    // An empty box has no real corners, and adding them could stretch the union. With no models,
    // or only empty boxes, the result stays a default Box2.
    if (box.IsEmpty()) continue;
    bounds.AddPoint(box.minX, box.minY);
    bounds.AddPoint(box.maxX, box.maxY);
  }
  return bounds;
}

void DesignerObject::Pick(PickRecord& pick) {
  for (const auto& model : ShownModels()) model->Pick(pick, this, true);
}

}  // namespace caldrix
