/*
 * Works out a pool's levels, builds its shell, regions, plan lines and water, and retextures walls
 * where pools overlap. Update sets the heights and box and, outside a drag, empties the model;
 * Build then rebuilds if the model has no meshes or the overlapping pools have changed. Pools
 * earlier in the sorted list count as higher: their coping regions clip this pool's lines and
 * water, so they need to be built before it in the pass. Sheets and splashes come last, because
 * they need the new water.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/log.h"
#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "foundation/polylines/polylinemeasure.h"
#include "materials/material.h"
#include "mesh/bsp2dclipoutline.h"
#include "mesh/meshbuilder.h"
#include "mesh/meshgeometry.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"
#include "objects/sceneservices.h"
#include "outline/bsp2d.h"
#include "pools/pool.h"
#include "pools/pooldecking.h"
#include "pools/poolmeasure.h"
#include "pools/poolpartkit.h"
#include "pools/poolshellbuilder.h"
#include "render/shaders/lines/wideline.h"
#include "scene/scene.h"
#include "watersurfaces/spasteam.h"
#include "watersurfaces/waterpool.h"

namespace caldrix {

namespace {

// Start value for the searches for the lowest and highest ground, meant to lie beyond real
// heights.
constexpr float kFar = 9999999.0f;
constexpr uint32_t kGroundPickMask = 0x10000;
constexpr float kRegionTolerance = 1e-5f;
constexpr float kRegionEdgeTolerance = 0.005f;

// Null when the scene services are not a Scene; the callers check for that.
Scene* PoolDesign() { return dynamic_cast<Scene*>(&GetSceneServices()); }

// Compares plans only, whatever the heights. Boxes that just touch count as overlapping.
bool OverlapsXZ(const Box3& a, const Box3& b) {
  return !a.IsEmpty() && !b.IsEmpty() && a.minX <= b.maxX && b.minX <= a.maxX && a.minZ <= b.maxZ &&
         b.minZ <= a.maxZ;
}

// Whether two materials look the same: texture, repeat, angle, offset, transparency and the
// surface values.
bool SameLook(const ObjectMaterial& a, const ObjectMaterial& b) {
  const auto near = [](float x, float y) { return std::fabs(x - y) < 1e-5f; };
  const std::array<float, 3> ea = a.GetEnvironment();
  const std::array<float, 3> eb = b.GetEnvironment();
  return a.colorTex.get() == b.colorTex.get() && a.TextureName() == b.TextureName() &&
         near(a.size, b.size) && near(a.angle, b.angle) && near(a.transparency, b.transparency) &&
         near(a.offsetX, b.offsetX) && near(a.offsetY, b.offsetY) && near(ea[0], eb[0]) &&
         near(ea[1], eb[1]) && near(ea[2], eb[2]);
}

// The decking that holds every point of `points` within its box and its closed outline,
// the highest first found; null for none.
const PoolDecking* FindHostDecking(const std::vector<Point3>& points) {
  Scene* scene = PoolDesign();
  if (!scene) return nullptr;
  Box3 bounds;
  for (const Point3& p : points) bounds.AddPoint(p);
  const PoolDecking* best = nullptr;
  for (Object* object : scene->Objects().UpdateOrder()) {
    auto* decking = dynamic_cast<PoolDecking*>(object);
    if (!decking || (decking->flags & Object::kRemovedFromScene)) continue;
    // The box tests are a cheap way to drop deckings before the polygon test. Their 0.01 margin
    // keeps rounding at the box edge from rejecting a point before the polygon test has its say.
    const Box3 box = decking->GetBox3();
    if (!OverlapsXZ(box, bounds) || !decking->outline.outline.closed) continue;
    const bool holds = std::all_of(points.begin(), points.end(), [&](const Point3& p) {
      return p.x >= box.minX - 0.01f && p.x <= box.maxX + 0.01f && p.z >= box.minZ - 0.01f &&
             p.z <= box.maxZ + 0.01f && IsPointInPolygonXZ(decking->outline.outline, {p.x, p.z});
    });
    if (holds && (!best || decking->GetTopHeight() > best->GetTopHeight())) best = decking;
  }
  return best;
}

}  // namespace

// ---- Update -----------------------------------------------------------------------------

// A pool being dragged keeps its water and meshes: it is rebuilt when the drag ends.
void Pool::Update() {
  accentSurface_.Clear();
  DropMeasure();
  // Laid out at height 0 first, because the perimeter and the base level need the outline's
  // points; it is laid out again once topY is known.
  outline.UpdatePolyline(0, 0.0f);
  perimeter = outline.outline.GetPlanLength();
  float lowest = kFar;
  ObjectRef host;
  // When a decking is the host, `lowest` keeps its huge start value and so has no effect on the
  // minimum taken for outerBottomY below.
  const float base = FindBaseLevel(lowest, host);
  topY = base + height;
  // The water stands 2 below the underside of the coping: with topY 10 and coping 3 high it is at
  // 5, and without coping at 8.
  waterY = topY - 2.0f - (copingType != 0 ? copingHeight : 0.0f);
  outline.UpdatePolyline(0, topY);
  depthShape.UpdatePolyline(0, topY);
  // The levels and both shapes have moved by now, while the host, the box and the built meshes
  // stay as they were until an update outside the drag.
  if (IsInChange()) return;
  hostRef = host;
  float depth = 0.0f;
  // Depth is measured from the top down to the lowest floor point, and is never negative.
  for (const Point3& p : depthShape.outline.points) depth = std::max(depth, topY - p.y);
  floorBottomY = topY - depth - 1.0f;
  // The outer walls reach the lowest of the base, the floor's underside and the lowest ground
  // found, so that no gap shows on a slope.
  outerBottomY = std::min({base, floorBottomY, lowest});
  // Keeps the water from lying under the floor of a shallow pool: with topY 10, coping 3 and depth
  // 3, the 5 found above is raised to 7.
  waterY = std::max(waterY, topY - depth);
  terrainMeshes.clear();
  waterMeshes.clear();
  box = outline.outline.GetBounds();
  if (!box.IsEmpty()) {
    // The outline is the inner edge, so the box is widened to take in walls and coping; the
    // overlap tests in Build rely on this box.
    const float grow = copingOverhang + wallWidth + 2.0f;
    box.minX -= grow;
    box.maxX += grow;
    box.minZ -= grow;
    box.maxZ += grow;
    box.minY = outerBottomY - 0.5f;
    box.maxY = topY + 0.5f;
  }
  // An empty model is the signal on which Build makes the shell again.
  model_->ResetRoot();
}

// A pool wholly inside a decking stands on the decking's top (the highest of such deckings);
// otherwise on the highest ground under its outline.
float Pool::FindBaseLevel(float& lowest, ObjectRef& host) {
  host = ObjectRef{};
  const std::vector<Point3>& points = outline.outline.points;
  // A pool without points gets level 0, and `lowest` is set as well, so that its huge start value
  // does not leave this function.
  if (points.empty()) {
    lowest = 0.0f;
    return 0.0f;
  }
  if (const PoolDecking* decking = FindHostDecking(points)) {
    host = decking->handle;
    return decking->GetTopHeight();
  }
  Scene* scene = PoolDesign();
  float highest = -kFar;
  for (const Point3& p : points) {
    float h = 0.0f;
    // No scene, or no ground under the point, counts as ground at height 0.
    if (!scene || !scene->PickSurfaceHeight(p.x, p.z, kGroundPickMask, &h)) h = 0.0f;
    highest = std::max(highest, h);
    lowest = std::min(lowest, h);
  }
  return highest;
}

// ---- The pool pass ----------------------------------------------------------------------

void Pool::Build(const std::vector<Object*>& sorted) {
  const auto self = std::find(sorted.begin(), sorted.end(), static_cast<Object*>(this));
  // A pool missing from the list gets place -1, and then no other pool counts as higher.
  const std::ptrdiff_t place = self == sorted.end() ? -1 : self - sorted.begin();
  std::vector<PoolOverlap> found;
  std::vector<Pool*> others;
  std::vector<const Bsp2D*> context;
  for (size_t j = 0; j < sorted.size(); ++j) {
    auto* other = dynamic_cast<Pool*>(sorted[j]);
    if (!other || other == this || !OverlapsXZ(other->GetBox3(), box)) continue;
    const bool higher = static_cast<std::ptrdiff_t>(j) < place;
    // The neighbour's update frame is kept as a stamp, so that a neighbour updated since the last
    // pass shows up as a change even if the set of neighbours is the same.
    found.push_back({other->handle, static_cast<int32_t>(other->lastUpdateFrame), higher});
    others.push_back(other);
    // These are borrowed pointers into the other pools, for use within this pass only; rebuilding
    // such a pool frees its region.
    if (higher && other->copingRegion) context.push_back(other->copingRegion.get());
  }
  // References and stamps are compared pair by pair in list order, so a neighbour that comes,
  // goes, updates or changes places with another one forces a rebuild.
  bool same = found.size() == overlaps.size();
  for (size_t k = 0; same && k < found.size(); ++k)
    same = found[k].ref == overlaps[k].ref && found[k].stamp == overlaps[k].stamp;
  if (!same) model_->ResetRoot();
  overlaps = std::move(found);
  // Meshes still present mean that neither Update nor a change among the neighbours has emptied
  // the model, so the shell stands.
  if (model_->Root()->CountMeshes() != 0) return;
  for (size_t k = 0; k < others.size(); ++k) {
    // `overlaps` and `others` were filled together, so one index serves both. Beside a lower pool
    // the outer wall goes down to that pool's floor: a bottom of -20 next to a floor bottom of -60
    // becomes -60.
    if (!overlaps[k].higher) outerBottomY = std::min(outerBottomY, others[k]->floorBottomY);
  }
  box.minY = std::min(box.minY, outerBottomY);
  BuildShell(context);
  // Done after BuildShell, since cutting the higher pool's walls takes this pool's new
  // innerRegion.
  for (size_t k = 0; k < others.size(); ++k) {
    Pool& other = *others[k];
    if (overlaps[k].higher && (other.useOverlapTile || other.useOverlapFinish))
      ApplyOverlapMaterials(other, *this);
  }
}

void Pool::BuildShell(const std::vector<const Bsp2D*>& context) {
  // Everything derived from the last build is dropped first, so a step below that makes nothing
  // leaves nothing old behind.
  finishLine.reset();
  copingLine.reset();
  innerRegion.reset();
  copingRegion.reset();
  outerRegion.reset();
  terrainMeshes.clear();
  waterMeshes.clear();
  waters.SetOwner(handle);
  waters.Clear();
  glassMeshes.clear();
  PoolShellSettings s;
  s.wallWidth = wallWidth;
  s.tileSize = tileSize;
  // The settings hold pointers to the depth shape and the context, not copies, so both have to
  // outlive the builder.
  s.depthShape = &depthShape;
  s.floorBottomY = floorBottomY;
  s.outerBottomY = outerBottomY;
  s.topY = topY;
  s.addTile = addTile;
  s.copingType = copingType;
  s.copingHeight = copingHeight;
  s.copingOverhang = copingOverhang;
  s.waterY = waterY;
  s.negEdgeWater = negEdgeWater;
  s.copingFlush = CopingFlush();
  s.singleTile = singleTile;
  s.glassHeight = glassHeight;
  s.glassThickness = glassThickness;
  s.numTiers = numTiers;
  // Using the wall material on the negative edge implies treating its entire surface.
  s.negEdgeSurface = negEdgeUseWall ? true : negEdgeEntireSurf;
  s.context = &context;
  s.waterColor = waterColor;
  PoolShellBuilder shell(*this, s);
  MeshList meshes;
  // The order matters: the loft fills outlinePaths and offsetPaths, BuildRegions turns these into
  // regions, and EmitMeshes takes the regions.
  shell.LoftOutline(outline, meshes, outlinePaths, offsetPaths);
  BuildRegions();
  shell.EmitMeshes(meshes, glassMeshes, terrainMeshes, innerRegion.get(), outerRegion.get());
  // Needs the mesh list while it is still filled, as the list is moved into the model further
  // down.
  BuildFloorPlan(meshes);
  BuildPlanLines(context);
  BuildWater(context);
  splashes.clear();
  splashPoints.clear();
  // Sheets and their splashes need both a water effect and a negative edge.
  if (waterEffect != 0 && negEdgeWater != 0) {
    shell.BuildWaterSheets(waters, splashPoints);
    CreateSplashes(splashPoints, splashes, this, true);
  }
  // Runs even for a pool without sheets of its own, because sheets of other pools may land on the
  // water just made.
  SplashOntoNewWater();
  if (!meshes.empty()) {
    model_->Root()->AppendMeshes(std::move(meshes));
    model_->MarkDirty();
  }
  const Box3& built = model_->GetBounds();
  // Flat in both x and z counts as empty too. Such a pool gets a placeholder box at its first
  // outline point, so that there is still something in the model for it.
  const bool empty =
      built.IsEmpty() || (built.maxX - built.minX < 1e-5f && built.maxZ - built.minZ < 1e-5f);
  if (empty && !outline.outline.points.empty()) {
    if (Scene* scene = PoolDesign()) {
      AddPlaceholderBox(*model_, *scene, outline.outline.points.front());
      model_->MarkDirty();
    }
  }
}

// With its own plan look the finish lies over the floor as one plan shape, at the meshes' own
// heights, instead of mesh by mesh.
void Pool::BuildFloorPlan(const MeshList& meshes) {
  // Reset before the early return, so that switching the custom view off also removes the old plan
  // shape.
  floorPlanGeom = {};
  floorPlanRender_.reset();
  if (!finish.customView) return;
  MeshList floors;
  for (const auto& mesh : meshes) {
    // Only floor meshes go in, and they share their geometry with the originals, which are still
    // to be moved into the model.
    if (mesh && PoolMeshTag(*mesh) == kFloorTag)
      floors.push_back(Mesh::ShareGeometry(*mesh, mesh->GetMaterial()));
  }
  floorPlanGeom = BuildPlanShapeGeomFromMesh(floors, kKeepHeight);
}

// Pool deckings, whose surface the seamless coping would run flush with, are not built yet.
// Seamless coping meets the decking the pool stands in flush when the pool is not raised and
// its walls wear the decking's own top material.
bool Pool::CopingFlush() {
  // Only coping type 3 can be flush, and only at a height of 0 within rounding.
  if (std::fabs(height) >= 1e-5f || copingType != 3) return false;
  ObjectTable* table = GetObjectTable();
  // The host found by Update is looked up again by its reference; a host that no longer resolves
  // to a decking means not flush.
  const auto* decking = table ? dynamic_cast<PoolDecking*>(table->ResolveObject(hostRef)) : nullptr;
  return decking && SameLook(decking->surfaceLook.perspective, wallMaterial);
}

void Pool::BuildRegions() {
  const double bottom = outerBottomY;
  // The regions end 0.5 above the pool's top, as the box does.
  const double top = topY + 0.5;
  // Without a usable path the region pointers stay null, which their users have to check.
  if (!outlinePaths.empty() && !outlinePaths.front().empty()) {
    innerRegion = std::make_unique<Bsp2D>();
    innerRegion->SetTolerance(kRegionTolerance);
    innerRegion->BuildFromPolylines(outlinePaths, bottom, top, kRegionEdgeTolerance);
  }
  if (!offsetPaths.empty() && !offsetPaths.front().empty()) {
    copingRegion = std::make_unique<Bsp2D>();
    copingRegion->SetTolerance(kRegionTolerance);
    // The coping region is made from the first offset path alone, while the outer region takes all
    // of them.
    copingRegion->BuildFromPoints(offsetPaths.front(), bottom, top, true, kRegionEdgeTolerance);
    outerRegion = std::make_unique<Bsp2D>();
    outerRegion->SetTolerance(kRegionTolerance);
    outerRegion->BuildFromPolylines(offsetPaths, bottom, top, kRegionEdgeTolerance);
  }
}

std::vector<std::vector<Point3>> ClipPlanPaths(const std::vector<std::vector<Point3>>& paths,
                                               const std::vector<const Bsp2D*>& context,
                                               bool& closed) {
  std::vector<std::vector<Point3>> result;
  for (const std::vector<Point3>& path : paths) {
    if (path.empty()) continue;
    // The first point is repeated at the end, so that the closing edge is clipped like the others.
    std::vector<Point3> loop = path;
    loop.push_back(path.front());
    result.push_back(std::move(loop));
  }
  for (const Bsp2D* region : context) {
    if (!region) continue;
    std::vector<std::vector<Point3>> kept;
    // Each region cuts what the one before it left, so a stretch has to survive all of them to be
    // kept.
    for (const std::vector<Point3>& path : result) region->ClipPolylineXZ(path, kept);
    result = std::move(kept);
  }
  closed = false;
  // Closed means one single piece whose ends still meet. An uncut square arrives as five points
  // and leaves as four with `closed` set; a cut one stays open with all its points.
  if (result.size() == 1 && result.front().size() > 2) {
    const Point3 d = result.front().back() - result.front().front();
    if (std::fabs(d.x) < 1e-5f && std::fabs(d.y) < 1e-5f && std::fabs(d.z) < 1e-5f) {
      closed = true;
      result.front().pop_back();
    }
  }
  return result;
}

void Pool::BuildPlanLines(const std::vector<const Bsp2D*>& context) {
  // The paths are stored whatever the look; the drawn lines below are made only for a custom view
  // with a line style.
  finishLinePaths = ClipPlanPaths(outlinePaths, context, finishLineClosed);
  copingLinePaths = ClipPlanPaths(offsetPaths, context, copingLineClosed);
  if (finish.customView && finish.planLineStyle.style != 0 && !finishLinePaths.empty()) {
    finishLine = std::make_unique<WideLine>(finish.planLineStyle, finishLinePaths, finishLineClosed,
                                            kFar, 0.0f, false, false);
  }
  if (coping.customView && coping.planLineStyle.style != 0 && copingType != 0 &&
      !copingLinePaths.empty()) {
    copingLine = std::make_unique<WideLine>(coping.planLineStyle, copingLinePaths, copingLineClosed,
                                            kFar, 0.0f, false, false);
  }
}

void Pool::BuildWater(const std::vector<const Bsp2D*>& context) {
  const std::vector<Point3>& points = outline.outline.points;
  if (points.size() < 3) return;
  // The whole water surface is made first, and the higher pools' outlines are then cut out of it
  // into `water`.
  MeshBuilder flat(true);
  flat.warnUnwelded = false;
  Matrix mapping;
  const Point3 centre{(box.minX + box.maxX) * 0.5f, 0.0f, (box.minZ + box.maxZ) * 0.5f};
  mapping.SetTextureMapping(centre, 36.0f, 36.0f, 0.0f);
  flat.AddTessellatedPolygon(&points, 1, {0.0f, 1.0f, 0.0f}, mapping);
  MeshBuilder water(true);
  water.warnUnwelded = false;
  const Bsp2DClipOutlines outlines(&context);
  const std::vector<const MeshClipOutline*>* list = outlines.List();
  flat.AddClipped(water, list, ClipOutlineMode::kOutlineChoice, nullptr);
  // Less than one triangle left means the higher pools cover this one, so it has no water of its
  // own.
  if (water.indices.size() < 3) return;
  water.Finish();
  if (!water.welded) {
    LogError("Pool: attempt to use unwelded verts; the water is left out");
    return;
  }
  const std::vector<MeshVertex>& vertices = water.ActiveList();
  auto material = std::make_shared<Material>(
      Material::FromColor(Float4{1.0f, 1.0f, 1.0f, 1.0f}, nullptr, kWaterTag, -1, false));
  // A copy is emitted, because `vertices` refers into `water`, and its indices are read again
  // below.
  MeshBuilder copy(true);
  copy.Append(water);
  copy.EmitMesh(waterMeshes, material, true);
  // The flat water mesh exists by now even for a pool with no water effect; only the WaterPool
  // surface is left out.
  if (waterEffect == 0 || vertices.empty()) return;
  std::vector<WaterPoolVertex> surface;
  surface.reserve(vertices.size());
  for (const MeshVertex& v : vertices)
    surface.push_back({v.position.x, waterY, v.position.z, v.u, v.v});
  std::vector<uint32_t> indices(water.indices.begin(), water.indices.end());
  Box3 waterBox;
  // The box spans the whole outline at water level, including parts that were clipped away.
  for (const Point3& p : points) waterBox.AddPoint({p.x, waterY, p.z});
  Water* added = waters.Add(std::make_unique<WaterPool>(
      surface.data(), static_cast<int32_t>(surface.size()), indices.data(),
      static_cast<int32_t>(indices.size()), waterBox, waterEffect, waterColor, true));
  // The cast holds because the object just added was made as a WaterPool.
  if (addSteam && added) AddSpaSteam(static_cast<WaterPool&>(*added), this);
}

// ---- Overlapping pools ------------------------------------------------------------------

namespace {

void EmitPiece(MeshBuilder& piece, Model& model, const MaterialRef& material) {
  MeshList out;
  EmitPoolMesh(piece, out, material, nullptr);
  // A piece that came out empty adds no mesh to the model.
  if (!out.empty()) model.Root()->AppendMeshes(std::move(out));
}

// Splits `source` by the horizontal plane at `y` into the parts above and below.
void SplitAt(const MeshBuilder& source, float y, MeshBuilder& above, MeshBuilder& below) {
  // Clipping changes a builder in place, so each half starts from its own full copy.
  above.Append(source);
  below.Append(source);
  // With y at 8, a point at height 10 gives 10 - 8 = 2 on this plane and -2 on the next, so it
  // stays in `above` and leaves `below`.
  above.ClipByPlanes({Plane{0.0f, 1.0f, 0.0f, -y}});
  below.ClipByPlanes({Plane{0.0f, -1.0f, 0.0f, y}});
}

// One wall mesh of a higher pool, cut where it stands inside the lower pool: the part inside
// below the lower pool's coping wears its tile band and then its finish.
void RetextureOverlapMesh(Pool& higher, const Pool& lower, const Mesh& mesh,
                          const MaterialRef& tile, const MaterialRef& finish) {
  if (!lower.innerRegion) return;
  MeshBuilder source(false);
  const MeshGeometry& geometry = mesh.Geometry();
  source.AddMesh(geometry.vertices.data(), geometry.VertexCount(), geometry.indices.data(),
                 geometry.IndexCount(), nullptr, nullptr);
  std::vector<std::vector<MeshVertex>> triangles;
  source.GetTriangles(triangles);
  MeshBuilder outside(true);
  MeshBuilder inside(true);
  for (const std::vector<MeshVertex>& triangle : triangles) {
    std::vector<std::vector<MeshVertex>> kept;
    std::vector<std::vector<MeshVertex>> removed;
    // Triangles that cross the region's edge are split, with the inside pieces in `kept` and the
    // rest in `removed`, so no part of the wall is lost here.
    lower.innerRegion->ClipPolygons(triangle, kept, &removed, Bsp2D::Keep::kInside);
    for (const auto& polygon : kept) inside.AddConvexPolygon(polygon);
    for (const auto& polygon : removed) outside.AddConvexPolygon(polygon);
  }
  const MaterialRef& own = mesh.GetMaterial();
  EmitPiece(outside, higher.model(), own);
  // Height of the underside of the lower pool's coping. With topY 10, coping 3 and tile size 6 the
  // cut is at 7, the tile band runs from 7 down to 1, and the finish starts below 1.
  const float c = lower.topY - lower.copingHeight;
  MeshBuilder above(true);
  MeshBuilder below(true);
  SplitAt(inside, c, above, below);
  EmitPiece(above, higher.model(), own);
  if (tile) {
    MeshBuilder band(true);
    MeshBuilder rest(true);
    SplitAt(below, c - lower.tileSize, band, rest);
    EmitPiece(band, higher.model(), tile);
    // `below` is narrowed to what lies under the band, so that the last line serves walls with and
    // without tile.
    below.Clear();
    below.Append(rest);
  }
  // Without a finish from the lower pool, this part keeps the wall's own material.
  EmitPiece(below, higher.model(), finish ? finish : own);
}

}  // namespace

void Pool::ApplyOverlapMaterials(Pool& higher, Pool& lower) {
  // Applies only if the higher pool's box reaches at least as high as the lower one's; being
  // earlier in the list is not enough.
  if (lower.GetBox3().maxY > higher.GetBox3().maxY) return;
  MeshList& meshes = higher.model().Root()->MutableMeshes();
  // The wall and negative edge meshes are taken out before cutting, because the cut pieces are
  // appended to this same list and would otherwise be visited again or invalidate the iterator.
  MeshList taken;
  for (auto it = meshes.begin(); it != meshes.end();) {
    const int32_t tag = *it ? PoolMeshTag(**it) : -1;
    if (tag == kWallTag || tag == kNegEdgeTag) {
      taken.push_back(std::move(*it));
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  MaterialRef finishMaterial;
  // The finish and the tile are separate choices of the higher pool, and one that is off leaves
  // its material null.
  if (higher.useOverlapFinish) {
    finishMaterial = std::make_shared<Material>(
        Material::FromObjectMaterial(lower.finish.perspective, kWallTag, -1));
  }
  MaterialRef tileMaterialRef;
  if (higher.useOverlapTile && lower.addTile) {
    auto tile =
        std::make_shared<Material>(Material::FromObjectMaterial(lower.tileMaterial, kTileTag, -1));
    // The band shows one tile height of the lower pool, from its lowest point up.
    const float size = lower.singleTile ? std::max(lower.tileSize, 0.1f) : lower.tileMaterial.size;
    if (size > 0.0f) {
      // Here s / 36 is just 1 / size, so the second row comes to (c - y) / size, with c the
      // coping's underside. With c at 7 and size 6, height 7 gives 0 and height 1 gives 1.
      const float s = 36.0f / size;
      tile->uvMat0 = {s / 36.0f, 0.0f, 0.0f, 0.0f};
      tile->uvMat1 = {0.0f, -s / 36.0f, 0.0f, (lower.topY - lower.copingHeight) * s / 36.0f};
    }
    tileMaterialRef = std::move(tile);
  }
  for (const auto& mesh : taken) {
    if (mesh) RetextureOverlapMesh(higher, lower, *mesh, tileMaterialRef, finishMaterial);
  }
  higher.model().MarkDirty();
}

// The sheets of other pools that land on this pool splash on its water: a pool built after
// them had none when they looked, and a rebuilt pool has new water, so their splashes on this
// pool are made again on it.
void Pool::SplashOntoNewWater() {
  Scene* scene = PoolDesign();
  // Without a pool surface on this pool there is nothing to splash on.
  Water* surface = waters.FindFirstPool();
  if (!scene || !surface) return;
  const ObjectRef self = handle;
  for (Object* object : scene->Pools()) {
    auto* other = dynamic_cast<Pool*>(object);
    if (!other || other == this) continue;
    // The old splashes on this pool go first; otherwise each rebuild would add another set to the
    // ones already there.
    std::erase_if(other->splashes, [&](const std::unique_ptr<WaterSplash>& splash) {
      return splash->hitObject() == self;
    });
    for (SplashPoint& landing : other->splashPoints) {
      if (landing.hitObject != this) continue;
      // The stored landing point is also turned to the new surface, since BuildShell cleared the
      // water it pointed to before.
      landing.surface = surface;
      // The splash is kept in the list of the pool whose sheet falls, not in that of the pool it
      // lands on.
      CreateSplash(other->splashes, other, landing.point, this, surface, true);
    }
  }
}

}  // namespace caldrix
