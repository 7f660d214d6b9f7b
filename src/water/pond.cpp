#include "water/pond.h"

#include <cmath>

#include "foundation/polylines/polylinemeasure.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"
#include "water/waterfill.h"
#include "watersurfaces/watereffectlist.h"

namespace caldrix {

namespace {

constexpr int32_t kPondFillCaptionText = 5329;
constexpr int32_t kPondFillChooserText = 6343;
constexpr float kPondDefaultWaterLevel = 85.0f;
// "AddFish" was added in a later version; it is looked up beyond the usual window.
constexpr uint32_t kPondAddFishReadLevel = 102;

}  // namespace

Pond::Pond(const ObjectRef& handle)
    : DugWater(handle,
               {TypeId, kRockRows, kDefaultRockSize, kPondUpdatePriority, kPondFillCaptionText,
                kPondFillChooserText, kPondDefaultWaterLevel, kDepthRow, kWaterLevelRow}) {}

// The fish go before the water they swim in.
Pond::~Pond() { fish.reset(); }

// ---- Creation ---------------------------------------------------------------------------

void Pond::InitFromOutline(const std::vector<Point3>& points,
                           const std::vector<int32_t>& pointTypes,
                           const std::vector<Prop>& values, const SceneObjectList* objects) {
  if (objects) AssignPriorities(*objects);
  ApplyPondValues(values);
  rocks.ApplyValues(values, false);
  areaMaterial.ApplyPropValues(values);
  shape.SetFromPoints(Matrix::Identity, points, pointTypes, true);
  shape.SetPointData(RockEdging::kFlagSlot, 1.0f, true);
  updatePriority = kPondUpdatePriority;
  MarkDirty(kDirtyFull);
}

void Pond::TakeShape(const Shape& source, int32_t sourceTypeId, const std::vector<Prop>& values) {
  TakeOutline(source, sourceTypeId);
  if (!values.empty()) {
    areaMaterial.ApplyPropValues(values);
    // The border switch keeps its value: only the look and the sizes come along.
    rocks.ApplyValues(values, true);
    ApplyPondValues(values);
  }
  updatePriority = kPondUpdatePriority;
  MarkDirty(kDirtyFull);
}

// Depth, water level and look, fish and steam from a settings list (a missing row keeps the
// value).
void Pond::ApplyPondValues(const std::vector<Prop>& values) {
  const auto has = [&values](int32_t id) { return FindPropIndex(values, id) >= 0; };
  if (has(kDepthRow)) topologyHeight = -GetPropValueFloat(values, kDepthRow, kDefaultDepth);
  if (has(kWaterLevelRow)) waterLevel = GetPropValueFloat(values, kWaterLevelRow, waterLevel);
  if (has(kWaterEffectRow)) {
    waterEffect = WaterEffectFromListIndex(
        static_cast<int32_t>(GetPropValueFloat(values, kWaterEffectRow, 0.0f)));
  }
  if (has(kAddFishRow)) addFish = GetPropValueFloat(values, kAddFishRow, 0.0f) > 0.0f;
  if (has(kAddSteamRow)) addSteam = GetPropValueFloat(values, kAddSteamRow, 0.0f) > 0.0f;
}

// ---- Persistence ------------------------------------------------------------------------

void Pond::Save(PersistStream& stream) {
  stream.WriteInt("PondFileVersion", kVersion);
  SaveRocksAndLevel(stream);
  stream.WriteInt("WaterEffect", waterEffect);
  stream.WriteInt("AddFish", addFish ? 1 : 0);
  stream.WriteInt("AddSteam", addSteam ? 1 : 0);
  Region::Save(stream);
}

void Pond::Load(PersistStream& stream) {
  int32_t version = 0;
  stream.ReadInt("PondFileVersion", version);
  LoadRocksAndLevel(stream, rocks.enabled);
  // Older files without the key have no water look.
  waterEffect = 0;
  stream.ReadInt("WaterEffect", waterEffect);
  if (waterEffect < 0 || waterEffect > 5) waterEffect = 0;
  addFish = ReadWaterFlag(stream, "AddFish", addFish, kPondAddFishReadLevel);
  addSteam = ReadWaterFlag(stream, "AddSteam", addSteam);
  // Written by older versions: read and dropped.
  std::string ignored;
  stream.ReadString("AdvRefl", ignored);
  Region::Load(stream);
  updatePriority = kPondUpdatePriority;
  addGrass = false;
  MarkDirty(kDirtyFull);
}

// ---- Object -----------------------------------------------------------------------------

void Pond::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kNameText;
  name.clear();
}

float Pond::Area() const { return GetPolygonAreaXZ(shape.outline.points); }

float Pond::Volume() const { return Depth() * Area() * 0.75f; }

ControlCreator& GetCreatorPond() {
  static KindCreator<Pond> creator("Pond");
  return creator;
}

}  // namespace caldrix
