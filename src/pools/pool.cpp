/*
 * Keeps a pool's settings, its two shapes and their saved form, and answers moves and picks on it.
 * A pool starts from points or from another object's shape, or is loaded; each way ends in
 * ClampValues, so that the build sees values within limits. Edits here don't touch the meshes:
 * they change the shapes or the height and mark the pool dirty. Picking uses what the last update
 * and build left behind, namely the bounds, the water level and the model, and tries the water
 * before the solid parts.
 */
#include "pools/pool.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/curves/subobjectid.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/rays.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/stringtable.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/storedvalues.h"
#include "outline/bsp2d.h"
#include "persist/persiststream.h"
#include "pools/poolmeasure.h"
#include "pools/poolpartkit.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "render/textures/texture.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr int32_t kPoolNameText = 6496;
constexpr int32_t kMaterialCaptionText = 6227;
constexpr int32_t kMaterialsTitleText = 5336;
// Larger than real distances in a scene, so a miss loses when the nearest hit is sought.
constexpr float kNoHit = 9999999.0f;
// Serves both as the depth of a pool made from another shape and as the stand-by for a depth that
// is not finite.
constexpr float kNewDepth = 36.0f;
constexpr uint32_t kPoolFlags = 0x2105400u;
constexpr uint32_t kWaterPickBit = 0x8;

}  // namespace

Pool::Pool(const ObjectRef& handle)
    : SurfaceAccentHost(handle), model_(std::make_unique<Model>("Pool")) {
  model_->AddRef();
  model_->ResetRoot();
  const std::string caption = GetResString(kMaterialCaptionText);
  // Each part gets the first id of its own block of property rows; the blocks must not overlap, so
  // a new row inside one moves the bases after it.
  SetUpPoolPartView(
      finish, TypeId, kFinishBase,
      "#material,data\\pool\\finish\\,data\\pool\\tile\\,data\\retwall\\,data\\region\\,"
      "data\\washes\\,data\\hatch\\",
      caption, "Pool Finishes", "data\\pool\\finish\\plaster.jpg");
  SetUpPoolPartView(
      coping, TypeId, kCopingBase,
      "#material,data\\pool\\tile\\,data\\pool\\coping\\,data\\retwall\\,data\\region\\,"
      "data\\washes\\,data\\hatch\\",
      caption, "Pool Coping", "data\\pool\\coping\\Rust.jpg");
  SetUpPoolPartSlot(
      wallMaterial, TypeId, kWallMaterialBase,
      "#material,data\\pool\\tile\\,data\\pool\\finish\\,data\\retwall\\,data\\region\\", caption,
      GetResString(kMaterialsTitleText), 2, 0, "data\\retwall\\stone772.jpg");
  SetUpPoolPartSlot(
      negEdgeMaterial, TypeId, kNegEdgeBase,
      "#material,data\\pool\\tile\\,data\\pool\\finish\\,data\\retwall\\,data\\region\\,"
      "data\\pool\\coping\\,data\\washes\\,data\\hatch\\",
      caption, GetResString(kMaterialsTitleText), 2, 0, "data\\pool\\tile\\Tile347.jpg");
  SetUpPoolPartSlot(tileMaterial, TypeId, kTileBase, "#material,data\\pool\\tile\\", caption,
                    "Pool Tile", 2, 0, "data\\pool\\tile\\Tile208.jpg");
  outline.allowHoles = true;
  outline.autoOrient = true;
  outline.minPoints = 3;
  depthShape.heightSlot = kDepthSlot;
  // The profile's slot 0 counts downward from the top: a greater value is a deeper floor, within 0
  // to kMaxDepth.
  depthShape.heightsAreDepths = true;
  depthShape.minHeight = 0.0f;
  depthShape.maxHeight = kMaxDepth;
  depthShape.minPoints = 2;
  flags |= kPoolFlags;
  waters.SetOwner(handle);
}

// Cleared in the body, while the model and the other members still exist.
Pool::~Pool() { waters.Clear(); }

// ---- Creation ---------------------------------------------------------------------------

void Pool::InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                          const std::vector<Prop>& values) {
  // The same list gives the depth further down, so a template pool also gets the template's depth.
  const std::vector<Prop>& settings = values.empty() ? GetPropTemplate(TypeId) : values;
  ApplyPropValues(settings);
  outline.SetFromPoints(Matrix::Identity, points, types, true);
  outline.SetPointData(kEdgeKindSlot, 1.0f, true);
  // The order matters: the bounds come from the updated polyline, the depth profile is laid across
  // the bounds, and ClampValues then limits the profile's new points too.
  outline.UpdatePolyline(0, 0.0f);
  box = outline.outline.GetBounds();
  ResetDepthShape(GetPropValueFloat(settings, kDepthRow, 0.0f));
  ClampValues();
  MarkDirty(kDirtyFull);
}

// Takes over an existing outline, whatever object it comes from. The depth profile is not carried
// over: the pool gets a fresh straight one at kNewDepth, even when the source is a pool or
// `values` holds a depth.
void Pool::TakeShape(const Shape& source, int32_t sourceTypeId, const std::vector<Prop>& values) {
  outline.CopyFrom(source, 0);
  // Set again after the copy, so that the pool's own rules for outlines hold whatever the source
  // shape used.
  outline.allowHoles = true;
  outline.autoOrient = true;
  outline.minPoints = 3;
  if (!outline.curves.empty()) {
    Curve& first = *outline.curves[0];
    // An outline drawn open may end on its starting point. Closing it as it is would add an edge
    // of no length, so the last point goes: a rectangle of five points keeps four.
    if (!first.closed && first.points.size() > 2) {
      const Point3 d = first.points.back().position - first.points.front().position;
      if (std::fabs(d.x) < 1e-5f && std::fabs(d.y) < 1e-5f && std::fabs(d.z) < 1e-5f)
        first.points.pop_back();
    }
    first.closed = true;
  }
  // Slot 1 holds edge kinds only in a pool's outline. Shapes of other types get coping on every
  // edge, while another pool's kinds are kept.
  if (sourceTypeId != TypeId) outline.SetPointData(kEdgeKindSlot, 1.0f, true);
  if (!values.empty()) ApplyPropValues(values);
  // Baked before the polyline and bounds are made, so that the profile laid across the bounds,
  // which has no matrix of its own, fits the outline.
  outline.BakeMatrix();
  outline.UpdatePolyline(0, 0.0f);
  box = outline.outline.GetBounds();
  ResetDepthShape(kNewDepth);
  ClampValues();
}

void Pool::ResetDepthShape(float depth) {
  depthShape.curves.Clear();
  // The line runs along x at the middle of the bounds: for x from 0 to 240 and z from 0 to 120 it
  // goes from (0, 60) to (240, 60) in plan. Empty bounds put both points at the origin, so the
  // profile still has its two points.
  const float z = box.IsEmpty() ? 0.0f : (box.minZ + box.maxZ) * 0.5f;
  const Point3 a = box.IsEmpty() ? Point3{} : Point3{box.minX, box.minY, z};
  const Point3 b = box.IsEmpty() ? Point3{} : Point3{box.maxX, box.maxY, z};
  depthShape.SetFromPoints(Matrix::Identity, {a, b},
                           {CurvePoint::kAutoSmooth, CurvePoint::kAutoSmooth}, false);
  depthShape.SetPointData(kDepthSlot, depth, true);
  MarkDirty(kDirtyFull);
}

// A design may hold any number: the pool keeps within the rows' limits, so that it builds in
// reasonable time and its meshes stay finite.
void Pool::ClampValues() {
  // FiniteOr comes first because std::clamp lets a NaN through. A wall width of NaN becomes 9, one
  // of 40 becomes 24.
  height = std::clamp(FiniteOr(height, 0.0f), 0.0f, kMaxHeight);
  wallWidth = std::clamp(FiniteOr(wallWidth, 9.0f), kMinWallWidth, kMaxWallWidth);
  copingHeight = std::clamp(FiniteOr(copingHeight, 2.0f), 0.0f, kMaxCopingSize);
  copingOverhang = std::clamp(FiniteOr(copingOverhang, 0.0f), 0.0f, kMaxCopingSize);
  tileSize = std::clamp(FiniteOr(tileSize, 0.0f), 0.0f, kMaxTileSize);
  glassHeight = std::clamp(FiniteOr(glassHeight, 36.0f), 0.0f, kMaxDepth);
  glassThickness = std::clamp(FiniteOr(glassThickness, 3.0f), 0.1f, kMaxWallWidth);
  // An unknown type falls back to 0 instead of the nearest valid one, since the numbers name kinds
  // and not amounts.
  if (copingType < 0 || copingType > 4) copingType = 0;
  waterEffect = std::clamp(waterEffect, 0, kMaxWaterEffect);
  negEdgeWater = std::clamp(negEdgeWater, 0, 3);
  numTiers = std::clamp(numTiers, 1, kMaxTiers);
  for (size_t c = 0; c < depthShape.curves.size(); ++c) {
    for (CurvePoint& point : depthShape.curves[c]->points) {
      float& depth = point.data[kDepthSlot];
      depth = std::clamp(FiniteOr(depth, kNewDepth), 0.0f, kMaxDepth);
    }
  }
  for (size_t c = 0; c < outline.curves.size(); ++c) {
    for (CurvePoint& point : outline.curves[c]->points) {
      float& kind = point.data[kEdgeKindSlot];
      // Kinds are whole numbers kept in a float slot: 2.6 becomes 3, and 9 becomes 6, the last
      // kind.
      kind = std::clamp(std::round(FiniteOr(kind, 1.0f)), 0.0f, kEdgeKindCount - 1.0f);
    }
  }
}

// ---- Persistence ------------------------------------------------------------------------

void Pool::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("PFVersion", kVersion);
  finish.Save(stream);
  SaveCopingTile(stream, {coping, tileMaterial, copingType, addTile, tileSize});
  // Red and blue change places in the file; Load swaps them back, so the two calls must stay a
  // pair.
  stream.WriteUInt("WaterColor", SwapRedBlue(waterColor));
  depthShape.SaveCurves(stream);
  outline.SaveCurves(stream);
  wallMaterial.Save(stream);
  stream.WriteFloat("Height", height);
  stream.WriteInt("NegEdgeWater", negEdgeWater);
  stream.WriteFloat("WallWidth", wallWidth);
  stream.WriteInt("WaterEffect", waterEffect);
  stream.WriteInt("NegEdgeUseWall", negEdgeUseWall ? 1 : 0);
  stream.WriteInt("NegEdgeEntireSurf", negEdgeEntireSurf ? 1 : 0);
  negEdgeMaterial.Save(stream);
  stream.WriteFloat("CopingHeight", copingHeight);
  stream.WriteFloat("CopingOverhang", copingOverhang);
  stream.WriteInt("SingleTile", singleTile ? 1 : 0);
  stream.WriteInt("AddSteam", addSteam ? 1 : 0);
  stream.WriteFloat("GlassHeight", glassHeight);
  stream.WriteFloat("GlassThickness", glassThickness);
  stream.WriteInt("NumTiers", numTiers);
  stream.WriteInt("UseOverlapTile", useOverlapTile ? 1 : 0);
  stream.WriteInt("UseOverlapFinish", useOverlapFinish ? 1 : 0);
}

// Missing keys take the values old files were written with, not a new pool's.
void Pool::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("PFVersion", version);
  finish.Load(stream);
  LoadCopingTile(stream, {coping, tileMaterial, copingType, addTile, tileSize});
  uint32_t color = 0;
  // A missing colour gives 0, not the white of a new pool.
  waterColor = stream.ReadUInt("WaterColor", color) ? SwapRedBlue(color) : 0u;
  // Emptied first, so that no curve from before the load remains beside the loaded ones.
  depthShape.curves.Clear();
  depthShape.LoadCurves(stream);
  outline.curves.Clear();
  outline.LoadCurves(stream);
  wallMaterial.Load(stream);
  height = ReadPoolFloat(stream, "Height", 0.0f);
  negEdgeWater = ReadPoolInt(stream, "NegEdgeWater", 1);
  wallWidth = ReadPoolFloat(stream, "WallWidth", 9.0f);
  waterEffect = ReadPoolInt(stream, "WaterEffect", 0);
  // The fallback is the member's present value, so a missing key leaves it as it was; the glass
  // sizes below work the same way.
  negEdgeUseWall = ReadPoolFlag(stream, "NegEdgeUseWall", negEdgeUseWall);
  negEdgeEntireSurf = ReadPoolFlag(stream, "NegEdgeEntireSurf", negEdgeEntireSurf);
  negEdgeMaterial.Load(stream);
  copingHeight = ReadPoolFloat(stream, "CopingHeight", 2.0f);
  copingOverhang = ReadPoolFloat(stream, "CopingOverhang", 0.0f);
  singleTile = ReadPoolFlag(stream, "SingleTile", true);
  addSteam = ReadPoolFlag(stream, "AddSteam", false);
  glassHeight = ReadPoolFloat(stream, "GlassHeight", glassHeight);
  glassThickness = ReadPoolFloat(stream, "GlassThickness", glassThickness);
  numTiers = ReadPoolInt(stream, "NumTiers", 1);
  useOverlapTile = ReadPoolFlag(stream, "UseOverlapTile", false);
  useOverlapFinish = ReadPoolFlag(stream, "UseOverlapFinish", false);
  // Runs after all values and both shapes are read, as it also limits the data of their points.
  ClampValues();
  MarkDirty(kDirtyFull);
}

// ---- Object -----------------------------------------------------------------------------

void Pool::PostUpdate() { waters.UpdateAll(); }

void Pool::GetMeshes(std::vector<Mesh*>& meshes, int32_t, int32_t) {
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void Pool::CollectModels(std::vector<Model*>& models) { models.push_back(model_.get()); }

void Pool::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kPoolNameText;
  name.clear();
}

Shape* Pool::GetShapeOf(int32_t id) {
  // An id that does not name the depth profile goes to the outline, so the result is never null.
  return SubObjectId::ShapeIndex(id) == depthShape.shapeIndex ? &depthShape : &outline;
}

void Pool::SetXform(const Matrix& xform) {
  // Both shapes share one matrix, else the depth profile would drift away from the outline it
  // belongs to.
  outline.matrix = xform;
  depthShape.matrix = xform;
  MarkDirty(kDirtyFull);
}

void Pool::TransformShape(const Matrix& matrix) {
  depthShape.Transform(matrix);
  outline.Transform(matrix);
  MarkDirty(kDirtyFull);
}

// A vertical move starts from the pool's own height above its base.
Point3 Pool::GetPivot() {
  const Point3 centre = Object::GetPivot();
  return {centre.x, height, centre.z};
}

// `delta` is the whole way from the start of the move, not the last step, so both branches reckon
// from the start values and repeated calls don't add up.
void Pool::TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                         bool vertical, bool snap) {
  if (!vertical) {
    Matrix m = start;
    m.Translate(delta);
    SetXform(m);
    return;
  }
  const float before = height;
  // The start position's y is taken as a height, which is why GetPivot puts the height there.
  height = std::clamp(startPosition.y + delta.y, 0.0f, kMaxHeight);
  const float extent =
      box.IsEmpty() ? 0.0f
                    : std::max({box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ});
  // Near the base the pool snaps down to 0. The reach is a tenth of the largest extent, kept
  // between 2 and 6: a pool 400 long snaps below 6, one 30 long below 3, one 10 long below 2.
  if (snap && std::fabs(height) < std::max(2.0f, std::min(6.0f, 0.1f * extent))) height = 0.0f;
  // A move held at a limit or at the snapped 0 changes nothing and so costs no rebuild.
  if (height != before) MarkDirty(kDirtyFull);
}

void Pool::StepSubObjectData(int32_t id, int32_t dataSlot) { StepShapePointValue(dataSlot, id); }

void Pool::StepShapePointValue(int32_t slot, int32_t id) {
  if (editMode == kEditCoping) {
    outline.StepPointData(slot, id, 0, 1);
  } else {
    outline.StepPointData(slot, id, 1, 6);
  }
  MarkDirty(kDirtyFull);
}

void Pool::RefreshLinkedWater() {}

// ---- Picking ----------------------------------------------------------------------------

namespace {

// Steps shared by the pool-top test and the water pick: the point where the ray, carried on
// past its end, crosses the water plane; false when it does not.
bool WaterCrossing(const PickRecord& pick, float copingHeight, float waterY, Point3& hit,
                   float& lift) {
  const Point3& s = pick.start;
  const Point3& d = pick.direction;
  const float k = std::max(-d.y, 0.01f);
  // The extra length along the ray that goes down by the coping height plus 2, and 1 more. With
  // coping of 2, a ray straight down gets 5 and a slope of -0.5 gets 9. The floor of 0.01 on the
  // slope keeps level and rising rays finite, at 401.
  lift = (copingHeight + 2.0f) / k + 1.0f;
  const Point3 p = pick.end + d * lift;
  const float den = p.y - s.y;
  // A level ray has no single crossing, and the division below would be by zero.
  if (den == 0.0f) return false;
  // The share of the lengthened ray at which it meets the water level; outside 0 to 1 the plane
  // lies behind the start or beyond the end.
  const float t = (waterY - s.y) / den;
  if (t < 0.0f || t > 1.0f) return false;
  hit = s + (p - s) * t;
  return true;
}

float Length(const Point3& v) { return std::sqrt(Dot(v, v)); }

}  // namespace

// The pick's ray meets the pool's bounds, grown to hold everything its model built.
bool Pool::RayMeetsBox(const PickRecord& pick) {
  // A copy is grown, since `box` itself must stay the outline's bounds for the pivot, the snapping
  // and the depth profile.
  Box3 test = box;
  const Box3& modelBox = model_->GetBounds();
  if (!modelBox.IsEmpty()) {
    test.AddPoint({modelBox.minX, modelBox.minY, modelBox.minZ});
    test.AddPoint({modelBox.maxX, modelBox.maxY, modelBox.maxZ});
  }
  return !test.IsEmpty() &&
         IntersectRayBox(test, pick.start, pick.direction, pick.length, nullptr, 0.01f);
}

float Pool::RayPickTop(const PickRecord& pick) {
  if (!RayMeetsBox(pick)) return kNoHit;
  Point3 hit;
  float lift = 0.0f;
  if (!WaterCrossing(pick, copingHeight, waterY, hit, lift)) return kNoHit;
  if (outline.outline.points.size() < 3 || !IsPointInPolygonXZ(outline.outline, {hit.x, hit.z}))
    return kNoHit;
  // Taking the lift off brings the distance back to a point above the water. Straight down from
  // 100 above it, with coping of 2, the hit is at 100 and the result is 95.
  return Length(hit - pick.start) - lift;
}

void Pool::Pick(PickRecord& pick) {
  if (!RayMeetsBox(pick)) return;
  const bool waterBit = (pick.flags & kWaterPickBit) != 0;
  // With the water bit set, water answers in every mode but 1, 7 and 8; without it only in mode 2.
  // A water effect of 0 leaves the water out altogether.
  const bool waterAllowed =
      waterEffect != 0 &&
      (waterBit ? (pick.mode != 1 && pick.mode != 7 && pick.mode != 8) : pick.mode == 2);
  if (waterAllowed) {
    Point3 hit;
    float lift = 0.0f;
    if (WaterCrossing(pick, copingHeight, waterY, hit, lift) &&
        outline.outline.points.size() >= 3 && IsPointInPolygonXZ(outline.outline, {hit.x, hit.z})) {
      const float d = Length(hit - pick.start);
      // The crossing may lie beyond the pick's present length, as the ray was carried on, so it
      // counts only up to that length with a small margin. If it is too far or AddHit refuses it,
      // the solid parts are tried below.
      if (d <= pick.length + 0.01f &&
          pick.AddHit(this, hit, {0.0f, 1.0f, 0.0f}, d, -1, waterBit ? 5 : 0)) {
        if (waterBit) pick.hitExtra = waters.FindFirstPool();
        // An accepted water hit ends the pick, so the floor and walls under the water are not
        // tried.
        return;
      }
    }
  }
  if (pick.mode == 1 && CurrentPass()) PickNearOutline(pick, *this, outline.outline);
  model_->Pick(pick, this);
  // Accents are tried after the model on which they lie, and only in mode 1.
  if (pick.mode == 1) accents_.HitTest(pick);
}

// ---- Accents ----------------------------------------------------------------------------

bool Pool::GetAccentSurface(AccentSurfaceInfo& info) {
  // The model and topY are results of the last update and build; until then topY is still 0.
  return DescribeAccentSurface(info, *model_, 6, topY);
}

ControlCreator& GetCreatorPool() {
  // Made on the first call and then shared, so registration does not depend on the order in which
  // static objects are set up.
  static KindCreator<Pool> creator("Pool");
  return creator;
}

}  // namespace caldrix
