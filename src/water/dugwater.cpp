/*
 * Holds what dug water areas have in common: settings rows, drawing, picking, saving and the final
 * build step. The base area does the digging through a negative height, the rock edging follows
 * flagged edges of the same shape, and the derived kind supplies the water. Changes to settings
 * only mark the area dirty; the rocks and bounds are renewed when the update reaches
 * BuildRocksAndWater.
 */
#include "water/dugwater.h"

#include <cmath>

#include "foundation/math/pickrecord.h"
#include "foundation/math/rays.h"
#include "foundation/text/numbertext.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "persist/persiststream.h"
#include "terrain/terrain.h"
#include "water/waterfill.h"

namespace caldrix {

namespace {

constexpr uint32_t kWaterPickBit = 0x8u;
constexpr uint32_t kModelPickBit = 0x80000u;
constexpr uint32_t kGroundPickBit = 0x10000u;

}  // namespace

DugWater::DugWater(const ObjectRef& handle, const DugWaterKind& kind)
    : Region(handle),
      rocks(kind.typeId, kind.rockRows, kind.rockSize),
      waterLevel(kind.waterLevel),
      depthRow_(kind.depthRow),
      waterLevelRow_(kind.waterLevelRow) {
  updatePriority = kind.updatePriority;
  // Stored as a height, so a depth of 24 is -24 here and Depth() turns the sign back.
  topologyHeight = -kDefaultDepth;
  // The ground area's border strip would lie along the very edges the rocks take.
  addBorder = false;
  addGrass = false;
  SetUpWaterBedMaterial(areaMaterial, kind.typeId, kind.fillCaptionText, kind.fillChooserText);
  waters.SetOwner(handle);
}

DugWater::~DugWater() {
  splashes.clear();
  waters.Clear();
}

bool DugWater::SetDugWaterRow(int32_t id, const std::string& value, PropExtra* extra) {
  // The rock rows get the first chance; the result tells whether the row belongs here, not whether
  // a value changed.
  if (rocks.SetProp(id, value, extra)) {
    MarkDirty(kDirtyFull);
    return true;
  }
  if (id != depthRow_ && id != waterLevelRow_) return false;
  const double number = ParseCDouble(value);
  // Still true, because the row is known even though its text is not usable.
  if (!std::isfinite(number)) return true;
  if (id == depthRow_) {
    // Rows show six decimals, so a stored 10.1f comes back as 10.100000, off by about 4e-7. The
    // tolerance keeps such an unchanged text from causing a rebuild.
    if (std::fabs(number - Depth()) <= 1e-5) return true;
    topologyHeight = -static_cast<float>(number);
  } else {
    waterLevel = static_cast<float>(number);
  }
  MarkDirty(kDirtyFull);
  return true;
}

bool DugWater::GetDugWaterRow(int32_t id, std::string& value, PropExtra* extra) {
  if (rocks.GetProp(id, value, extra)) return true;
  if (id == depthRow_)
    value = FormatFixed(Depth(), 6);
  else if (id == waterLevelRow_)
    value = FormatFixed(waterLevel, 6);
  else
    return false;
  return true;
}

void DugWater::DrawSorted() {
  if (rocks.enabled) rocks.model().DrawSorted(this);
}

void DugWater::QueueGrassBlocker() {
  if (rocks.enabled) rocks.model().Draw(this);
}

void DugWater::GetMeshes(std::vector<Mesh*>& meshes, int32_t, int32_t) {
  if (rocks.enabled) rocks.model().Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void DugWater::CollectModels(std::vector<Model*>& models) {
  if (rocks.enabled) models.push_back(&rocks.model());
}

bool DugWater::RefreshTexture(std::string_view textureName) {
  const bool bed = areaMaterial.RefreshTexture(textureName);
  // Runs even when the bed already matched; joining both calls with || would skip the rocks.
  const bool stone = rocks.RefreshTexture(textureName);
  if (bed || stone) MarkDirty(kDirtyFull);
  return bed || stone;
}

bool DugWater::AcceptsPick(PickRecord& pick) {
  if (pick.flags & kWaterPickBit) return true;
  if (pick.mode == 1 || pick.mode == 5) return true;
  // In mode 8 the rocks are the only reason to accept, unless the water flag was already set.
  return pick.mode == 8 && rocks.enabled;
}

void DugWater::Pick(PickRecord& pick) {
  // The box test spares the costlier picks, so the bounds must already cover the rocks and the
  // water.
  if (bounds.IsEmpty() ||
      !IntersectRayBox(bounds, pick.start, pick.direction, pick.length, nullptr, 0.01f))
    return;
  if (rocks.enabled && (pick.flags & kModelPickBit) &&
      (pick.mode == 1 || pick.mode == 4 || pick.mode == 5))
    rocks.model().Pick(pick, this);
  // Water and ground exclude each other: mode 1 goes to the ground area, other modes to the water,
  // each only if its flag is set.
  if ((pick.flags & kWaterPickBit) && pick.mode != 1) PickWater(pick);
  if ((pick.flags & kGroundPickBit) && pick.mode == 1) Region::Pick(pick);
}

void DugWater::TakeOutline(const Shape& source, int32_t sourceTypeId) {
  shape.CopyFrom(source, 0);
  shape.allowHoles = true;
  shape.segmentData = true;
  if (!shape.curves.empty()) shape.curves[0]->SetClosed(true, false);
  if (sourceTypeId != GetTypeId()) shape.SetPointData(RockEdging::kFlagSlot, 1.0f, true);
}

void DugWater::SaveRocksAndLevel(PersistStream& stream) const {
  rocks.SaveMaterial(stream);
  stream.WriteFloat("RockSize", rocks.size);
  stream.WriteInt("RockSmooth", rocks.smooth ? 1 : 0);
  stream.WriteFloat("WaterLevel", waterLevel);
  stream.WriteInt("RockBorder", rocks.enabled ? 1 : 0);
}

// Current values stand in for missing keys, except for the border switch, whose default the caller
// chooses.
void DugWater::LoadRocksAndLevel(PersistStream& stream, bool borderDefault) {
  rocks.LoadMaterial(stream);
  rocks.size = ReadWaterFinite(stream, "RockSize", rocks.size);
  rocks.smooth = ReadWaterFlag(stream, "RockSmooth", rocks.smooth);
  waterLevel = ReadWaterFinite(stream, "WaterLevel", waterLevel);
  rocks.enabled = ReadWaterFlag(stream, "RockBorder", borderDefault);
}

// The rocks must be built before their box is read, and the bounds grow by rocks and then water
// because Pick rejects anything outside them.
void DugWater::BuildRocksAndWater() {
  rocks.Build(shape);
  GrowDugWaterBox(bounds, rocks.Bounds());
  waters.AddBounds(bounds);
  splashesPending = true;
  // The negated comparison also treats a level that is not a number as 0.
  if (!(waterLevel > 0.0f) || !Terrain::Current() || DugWaterOnFlatGround()) BuildWaterSurface();
}

bool DugWaterOnFlatGround() {
  const Terrain* terrain = Terrain::Current();
  return terrain && terrain->IsFlatGround();
}

void GrowDugWaterBox(Box3& box, const Box3& by) {
  if (by.IsEmpty()) return;
  // An empty box has no corners worth keeping, so it is replaced, not extended.
  if (box.IsEmpty()) {
    box = by;
    return;
  }
  // Two opposite corners suffice: 0 to 10 grown by 8 to 14 gives 0 to 14 on each axis.
  box.AddPoint({by.minX, by.minY, by.minZ});
  box.AddPoint({by.maxX, by.maxY, by.maxZ});
}

bool ReadWaterFlag(PersistStream& stream, const char* key, bool current, uint32_t level) {
  int32_t value = current ? 1 : 0;
  if (!stream.ReadInt(key, value, level)) return current;
  // Any positive number counts as set, so 2 is true while 0 and -1 are false.
  return value > 0;
}

float ReadWaterFinite(PersistStream& stream, const char* key, float current) {
  float value = current;
  if (!stream.ReadFloat(key, value) || !std::isfinite(value)) return current;
  return value;
}

}  // namespace caldrix
