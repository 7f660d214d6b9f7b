/*
 * Lays the pond's still water over its outline, steps and draws it together with the rocks and
 * fish, and answers picks on it. BuildWaterSurface fills waters and waterHeight, which the
 * drawing, picking and fish calls then read. A grading run lays the water and raises
 * splashesPending; the next PostUpdate outside a change uses that flag to find the edge splashes
 * once. Fish are made at the walkthrough start and are stepped and drawn only while it runs.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/math/pickrecord.h"
#include "foundation/math/point2.h"
#include "foundation/math/rays.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylinemeasure.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/sceneservices.h"
#include "render/device/renderpass.h"
#include "scene/scene.h"
#include "terrain/terrain.h"
#include "water/pond.h"
#include "watersurfaces/ripplebelow.h"
#include "watersurfaces/water.h"
#include "watersurfaces/spasteam.h"
#include "watersurfaces/waterpool.h"

namespace caldrix {

namespace {

// The water stands this much above the lowest rim point when the pond is full.
constexpr float kPondBuildFullRise = 2.0f;
constexpr float kPondBuildTextureTile = 36.0f;

}  // namespace

void Pond::Update() {
  Region::Update();
  // During a change the rocks and water stay as they are; the first Update after it rebuilds them.
  if (!IsInChange()) BuildRocksAndWater();
}

void Pond::PrepareGradingRun() {
  // Must come first, as BuildWaterSurface reads the outline points this refreshes.
  shape.UpdatePolyline(1, 0.0f);
  BuildWaterSurface();
  // The splashes have just been cleared, so PostUpdate is asked to find them again.
  splashesPending = true;
}

void Pond::BuildWaterSurface() {
  waters.SetOwner(handle);
  waters.Clear();
  splashes.clear();
  std::vector<Point3> points = shape.outline.points;
  if (points.size() < 3) return;
  const Box3 rim = shape.outline.GetBounds();
  // Full water stands 2 above the lowest rim point, and each missing percent lowers it by that
  // share of the depth: rim 0, depth 24 and level 85 give 0 + 2 - 24 * 0.15 = -1.6. It is set
  // before the next return, so the height is current even when no water is laid.
  waterHeight = rim.minY + kPondBuildFullRise - Depth() * (1.0f - waterLevel / 100.0f);
  if (!(waterLevel > 0.0f) || DugWaterOnFlatGround()) return;
  // The tessellation wants the polygon facing up.
  Plane plane;
  ComputePolygonPlane(plane, points.data(), static_cast<int>(points.size()));
  // Only the local copy is turned; the outline keeps its own winding.
  if (!(plane.b > 0.0f)) std::reverse(points.begin(), points.end());
  Matrix mapping;
  const Point3 centre{(bounds.minX + bounds.maxX) * 0.5f, 0.0f, (bounds.minZ + bounds.maxZ) * 0.5f};
  mapping.SetTextureMapping(centre, kPondBuildTextureTile, kPondBuildTextureTile, 0.0f);
  MeshBuilder builder(true);
  builder.warnUnwelded = false;
  builder.AddTessellatedPolygon(&points, 1, {0.0f, 1.0f, 0.0f}, mapping);
  builder.Finish();
  const std::vector<MeshVertex>& vertices = builder.ActiveList();
  if (vertices.empty() || builder.indices.size() < 3) return;
  std::vector<WaterPoolVertex> surface;
  surface.reserve(vertices.size());
  // The tessellated heights are dropped for waterHeight, so an uneven rim still gets a level
  // sheet.
  for (const MeshVertex& v : vertices)
    surface.push_back({v.position.x, waterHeight, v.position.z, v.u, v.v});
  const std::vector<uint32_t> indices(builder.indices.begin(), builder.indices.end());
  Box3 box = rim;
  box.minY = box.maxY = waterHeight;
  Water* added = waters.Add(std::make_unique<WaterPool>(
      surface.data(), static_cast<int32_t>(surface.size()), indices.data(),
      static_cast<int32_t>(indices.size()), box, waterEffect, 0xFFFFFFFFu, true));
  if (addSteam && added) AddSpaSteam(static_cast<WaterPool&>(*added), this);
  GrowDugWaterBox(bounds, box);
}

void Pond::PostUpdate() {
  if (IsInChange()) return;
  waters.UpdateAll();
  if (fish && GetSceneServices().IsWalkthrough()) fish->Update();
  if (!splashesPending) return;
  // Lowered before the checks, so a pond without water or scene does not try again every frame.
  splashesPending = false;
  const auto* scene = dynamic_cast<const Scene*>(&GetSceneServices());
  if (waters.Empty() || !scene) return;
  FindEdgeSplashes(*this, shape.outline.points, true, waters.At(0), splashes, *scene);
}

// ---- Fish -------------------------------------------------------------------------------

namespace {
PondFishMaker pondFishMaker = nullptr;
}  // namespace

void SetPondFishMaker(PondFishMaker maker) { pondFishMaker = maker; }
PondFishMaker GetPondFishMaker() { return pondFishMaker; }

void Pond::OnWalkthroughStart() {
  Region::OnWalkthroughStart();
  // The old fish go first, so with "AddFish" off none are left from an earlier walkthrough.
  fish.reset();
  if (addFish && pondFishMaker) fish = pondFishMaker(*this);
}

bool Pond::FishOutlineContains(float x, float z) const {
  return shape.outline.closed && IsPointInPolygonXZ(shape.outline, Point2{x, z});
}

Box3 Pond::FishOutlineBounds() const {
  Box3 box;
  for (const Point3& point : shape.outline.points) box.AddPoint(point);
  return box;
}

void Pond::FishRayTest(PickRecord& pick) const {
  if (const auto* scene = dynamic_cast<const Scene*>(&GetSceneServices())) scene->RayTest(pick);
}

void Pond::AddFishRipple(const Point3& point, float span, float offset) {
  if (const auto* scene = dynamic_cast<const Scene*>(&GetSceneServices()))
    AddRippleBelow(*scene, point, span, offset);
}

// ---- Drawing ----------------------------------------------------------------------------

void Pond::Draw() {
  Region::Draw();
  if (rocks.enabled) rocks.model().Draw(this);
  const RenderPass* pass = CurrentPass();
  // Water and fish are skipped in plan passes and when no pass is current; the rocks do not depend
  // on the pass here.
  if (pass && pass->kind != kPassPlan) waters.DrawAll();
  if (fish && pass && pass->kind != kPassPlan && GetSceneServices().IsWalkthrough()) fish->Draw();
}

// ---- Picking ----------------------------------------------------------------------------

void Pond::PickWater(PickRecord& pick) {
  if (waters.Empty()) return;
  const Point3 d = pick.end - pick.start;
  // Never from below the water.
  if (!(d.y != 0.0f && pick.start.y - waterHeight > -1e-5f)) return;
  // The test above rules out d.y being zero. A pick from y 60 to y -40 over water at 0 gives t =
  // -60 / -100 = 0.6; a t outside 0 to 1 means the segment does not reach the surface.
  const float t = (waterHeight - pick.start.y) / d.y;
  const Point3 hit = pick.start + d * t;
  if (t >= 0.0f && t <= 1.0f && shape.outline.points.size() >= 3 &&
      IsPointInPolygonXZ(shape.outline, {hit.x, hit.z})) {
    const Point3 ray = hit - pick.start;
    if (pick.AddHit(this, hit, {0.0f, 1.0f, 0.0f}, std::sqrt(Dot(ray, ray)), -1, kWaterHitValue))
      pick.hitExtra = waters.At(0);
  }
}

}  // namespace caldrix
