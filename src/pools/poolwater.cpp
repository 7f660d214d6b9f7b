/*
 * Turns a closed outline into a flat water surface, a plan fill and pick hits. Creation, Load,
 * SetXform and property edits change the saved settings and mark the object dirty; Update then
 * derives groundY, surfaceY, the outline's points and bounds, and BuildSurface makes the water
 * mesh and plan geometry from them. Draw, Pick and GetPlanBounds read those derived values, so
 * they show the state of the last update. The heights must be settled before BuildSurface runs,
 * because it copies surfaceY into every vertex.
 */
#include "pools/poolwater.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/rays.h"
#include "foundation/math/screenrect.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "mesh/meshbuilder.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/storedvalues.h"
#include "persist/persiststream.h"
#include "pools/poolpartkit.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"
#include "view/outlinedrawing.h"
#include "watersurfaces/spasteam.h"
#include "watersurfaces/water.h"
#include "watersurfaces/waterpool.h"

namespace caldrix {

namespace {

constexpr int32_t kWaterNameText = 9996;
constexpr uint32_t kWaterClearedFlags = 0x2u | 0x4u;
constexpr uint32_t kWaterSetFlags = 0x800000u;
constexpr uint32_t kWaterDropPickMask = 0x70000u;
constexpr uint32_t kWaterPickBit = 0x8u;
// Starting value for the search for the lowest point. Heights are clamped to 3600 at most, so a
// value still this large means there were no points.
constexpr float kWaterNoGround = 9999999.0f;
constexpr int kWaterPlanShapeShader = 95;
constexpr uint32_t kWaterUntintedPlanColor = 0xC8FFDC8Cu;

}  // namespace

PoolWater::PoolWater(const ObjectRef& handle) : Object(handle) {
  outline.allowHoles = true;
  outline.minPoints = 3;
  flags &= ~kWaterClearedFlags;
  flags |= kWaterSetFlags;
  waters.SetOwner(handle);
}

PoolWater::~PoolWater() { waters.Clear(); }

// ---- Creation ---------------------------------------------------------------------------

void PoolWater::InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                               const std::vector<Prop>& values) {
  outline.SetFromPoints(Matrix::Identity, points, types, true);
  // An empty list falls back to the type's template, whose effect index 1 becomes effect 2.
  ApplyPropValues(values.empty() ? GetPropTemplate(TypeId) : values);
  MarkDirty(kDirtyFull);
}

void PoolWater::TakeShape(const Shape& source, int32_t /*sourceTypeId*/,
                          const std::vector<Prop>& values) {
  outline.CopyFrom(source, 0);
  outline.allowHoles = true;
  outline.segmentData = false;
  outline.SetFirstCurveClosed(true);
  // Unlike InitFromPoints, an empty list keeps the current settings and does not apply the
  // template.
  if (!values.empty()) ApplyPropValues(values);
  MarkDirty(kDirtyFull);
}

void PoolWater::ApplyPropValues(const std::vector<Prop>& values) {
  elevation = GetPropValueFloat(values, kElevationRow, 0.0f);
  // The row holds a list index counted from 0, so index 1 gives effect 2 and a missing row gives
  // effect 1.
  waterEffect = static_cast<int32_t>(GetPropValueFloat(values, kWaterEffectRow, 0.0f)) + 1;
  const int index = FindPropIndex(values, kWaterColorRow);
  waterColor = index < 0
                   ? 0xFFFFFFFFu
                   : static_cast<uint32_t>(ParseCInteger(values[static_cast<size_t>(index)].value));
  addSteam = GetPropValueFloat(values, kAddSteamRow, 0.0f) > 0.0f;
}

// ---- Persistence ------------------------------------------------------------------------

void PoolWater::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  stream.WriteFloat("Elevation", elevation);
  // The stream holds the colour with red and blue exchanged, and Load swaps them back: 0xFF112233
  // is written as 0xFF332211. Both sides must change together.
  stream.WriteUInt("WaterColor", SwapRedBlue(waterColor));
  stream.WriteInt("WaterEffect", waterEffect);
  stream.WriteInt("AddSteam", addSteam ? 1 : 0);
  outline.SaveCurves(stream);
}

void PoolWater::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  elevation = FiniteOr(ReadPoolFloat(stream, "Elevation", 0.0f), 0.0f);
  uint32_t color = 0;
  waterColor = stream.ReadUInt("WaterColor", color) ? SwapRedBlue(color) : 0u;
  // Out-of-range values are pulled into 0 to 5, so a stored 9 loads as 5.
  waterEffect = std::clamp(ReadPoolInt(stream, "WaterEffect", 0), 0, kMaxWaterEffect);
  addSteam = ReadPoolFlag(stream, "AddSteam", false);
  // Written by older versions after the steam switch: read and ignored.
  std::string ignored;
  stream.ReadString("AdvRefl", ignored);
  outline.curves.Clear();
  outline.LoadCurves(stream);
  MarkDirty(kDirtyFull);
}

// ---- Update -----------------------------------------------------------------------------

void PoolWater::Update() {
  const bool absolute = IsAbsoluteHeight();
  // This first pass is there for its point heights, which the loop below searches for the lowest
  // one; a second pass places the outline once surfaceY is known.
  outline.UpdatePolyline(absolute ? 5 : 1, 0.0f, Curve::kNoValue, false, Curve::kNoValue,
                         kWaterDropPickMask);
  float lowest = kWaterNoGround;
  for (const Point3& p : outline.outline.points)
    lowest = std::min(lowest, std::clamp(p.y, -kMaxElevation, kMaxElevation));
  groundY = absolute ? 0.0f : lowest;
  // Without points there is no ground: the surface and bounds stay empty.
  const bool hasGround = absolute || lowest < kWaterNoGround;
  // With the lowest ground at 12 and an elevation of 3 the surface lies at 15; with an absolute
  // height the ground counts as 0 and it lies at 3.
  surfaceY = hasGround ? groundY + elevation : 0.0f;
  outline.UpdatePolyline(0, surfaceY);
  // Makes the outline exactly level, whatever heights the pass above produced, so bounds, picking
  // and plan geometry share one height.
  for (Point3& p : outline.outline.points) p.y = surfaceY;
  bounds = hasGround && !outline.outline.points.empty() ? outline.outline.GetBounds() : Box3{};
  // During a change only the outline, heights and bounds follow; the water mesh and plan fill stay
  // as last built until an update outside the change.
  if (IsInChange()) return;
  BuildSurface();
}

void PoolWater::BuildSurface() {
  std::vector<Point3> points = outline.outline.points;
  if (points.size() >= 2) {
    Plane plane;
    ComputePolygonPlane(plane, points.data(), static_cast<int>(points.size()));
    // The polygon is meant to face up. A normal with b at or below 0 means the points run the
    // other way round; only the local copy is reversed, so the object's outline keeps its order.
    if (!(plane.b > 0.0f)) std::reverse(points.begin(), points.end());
  }
  waters.SetOwner(handle);
  // Cleared ahead of the early returns, so an outline with too few points leaves no old water or
  // plan fill behind.
  waters.Clear();
  planFill_ = {};
  planFillRender_.reset();
  if (points.size() < 3 || bounds.IsEmpty()) return;
  Matrix mapping;
  const Point3 centre{(bounds.minX + bounds.maxX) * 0.5f, 0.0f, (bounds.minZ + bounds.maxZ) * 0.5f};
  mapping.SetTextureMapping(centre, 36.0f, 36.0f, 0.0f);
  MeshBuilder builder(true);
  builder.warnUnwelded = false;
  builder.AddTessellatedPolygon(&points, 1, {0.0f, 1.0f, 0.0f}, mapping);
  builder.Finish();
  // Built before the mesh check, so the plan can show a fill even when tessellation yields no
  // triangles.
  planFill_ = BuildPlanShapeGeom(points, mapping, surfaceY);
  const std::vector<MeshVertex>& vertices = builder.ActiveList();
  if (vertices.empty() || builder.indices.size() < 3) return;
  std::vector<WaterPoolVertex> surface;
  surface.reserve(vertices.size());
  for (const MeshVertex& v : vertices)
    surface.push_back({v.position.x, surfaceY, v.position.z, v.u, v.v});
  std::vector<uint32_t> indices(builder.indices.begin(), builder.indices.end());
  Water* added = waters.Add(std::make_unique<WaterPool>(
      surface.data(), static_cast<int32_t>(surface.size()), indices.data(),
      static_cast<int32_t>(indices.size()), bounds, waterEffect, waterColor, true));
  // The cast holds because the Water just added was created as a WaterPool; a null result skips
  // the steam.
  if (addSteam && added) AddSpaSteam(static_cast<WaterPool&>(*added), this);
}

// ---- Drawing ----------------------------------------------------------------------------

void PoolWater::Draw() {
  const RenderPass* pass = CurrentPass();
  if (pass && pass->kind == kPassPlan) {
    DrawPlanFill();
  } else {
    waters.DrawAll();
  }
  if (ShowsEditMarkers()) DrawOutline(*this, outline, true);
}

// A tinted fill; the untinted default shows a light water blue.
void PoolWater::DrawPlanFill() {
  auto* shapes = dynamic_cast<PlanGeomShader*>(GetShader(kWaterPlanShapeShader));
  if (planFill_.IsEmpty() || !shapes) return;
  // Created on the first plan draw after a rebuild and kept until BuildSurface resets it.
  if (!planFillRender_) {
    planFillRender_ = std::make_shared<PlanShapeRenderGeom>(
        planFill_.vertices.data(), static_cast<int>(planFill_.vertices.size()),
        planFill_.indices.data(), static_cast<int>(planFill_.indices.size()));
  }
  // The tint keeps its own colour but gets a fixed alpha: 0xFF336699 becomes 0xC8336699.
  uint32_t color = (waterColor & 0x00FFFFFFu) | 0xC8000000u;
  if ((waterColor & 0x00FFFFFFu) == 0x00FFFFFFu) color = kWaterUntintedPlanColor;
  const Float4 tint = ColourFloats(color);
  Texture* white = GetTexture("data\\default\\default_white.dds", 0);
  shapes->AddItem(planFillRender_, ReadyTextureView(white), tint, Matrix::Identity, kPlanDepthTest,
                  surfaceY);
}

Box2 PoolWater::GetPlanBounds(RenderPass& pass) {
  const ScreenView view = ScreenViewOf(pass);
  return outline.outline.GetScreenRect(static_cast<int32_t>(pass.passNumber), view);
}

// ---- Picking ----------------------------------------------------------------------------

bool PoolWater::AcceptsPick(PickRecord& pick) {
  return (pick.flags & kWaterPickBit) != 0 || pick.mode == 1;
}

void PoolWater::Pick(PickRecord& pick) {
  if (bounds.IsEmpty() ||
      !IntersectRayBox(bounds, pick.start, pick.direction, pick.length, nullptr, 0.01f))
    return;
  // Mode 1 offers the outline itself; the surface test that follows is separate and needs the pick
  // bit, so one call can do both.
  if (pick.mode == 1 && CurrentPass()) PickNearOutline(pick, *this, outline.outline);
  if ((pick.flags & kWaterPickBit) == 0) return;
  const float dy = pick.end.y - pick.start.y;
  if (std::fabs(dy) < 1e-9f) return;
  // Share of the ray at which it meets the surface: from y 100 down to y -100 with the surface at
  // 15, t is -85 / -200 = 0.425. Almost level rays were turned away above, since dy is the
  // divisor.
  const float t = (surfaceY - pick.start.y) / dy;
  if (t < 0.0f || t > 1.0f) return;
  const Point3 hit = pick.start + (pick.end - pick.start) * t;
  if (outline.outline.points.size() < 3 || !outline.outline.closed ||
      !IsPointInPolygonXZ(outline.outline, {hit.x, hit.z}))
    return;
  const Point3 ray = hit - pick.start;
  const float d = std::sqrt(Dot(ray, ray));
  const int32_t kind = waters.Empty() ? 0 : kWaterHitValue;
  // hitExtra is written only when AddHit returns true and there is water, so a refused hit leaves
  // the record's earlier value alone.
  if (pick.AddHit(this, {hit.x, surfaceY, hit.z}, {0.0f, 1.0f, 0.0f}, d, -1, kind) && kind != 0)
    pick.hitExtra = waters.FindFirstPool();
}

// ---- Object -----------------------------------------------------------------------------

void PoolWater::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kWaterNameText;
  name = GetResString(kWaterNameText);
}

void PoolWater::SetXform(const Matrix& xform) {
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

Point3 PoolWater::GetPivot() { return BoxPivot(bounds, outline.matrix, elevation); }

void PoolWater::TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                              bool vertical, bool snap) {
  // Computes from the matrix at the start of the drag, not the current one, so repeated calls do
  // not add up.
  SetXform(MoveByElevation(start, startPosition.y, delta, vertical, snap, kPoolElevationDrag,
                           elevation));
}

ControlCreator& GetCreatorPoolWater() {
  static KindCreator<PoolWater> creator("PoolWater");
  return creator;
}

}  // namespace caldrix
