// What an accent lies on and how its triangles become meshes: the host search under the main
// polyline (two vertical passes), the border band split off the area, and the triangles laid
// on the terrain as the accent's own meshes or clipped to each host and handed over.

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/polylines/polylineoffset.h"
#include "materials/material.h"
#include "mesh/bsp2dclipoutline.h"
#include "mesh/meshbuilder.h"
#include "objects/objecttable.h"
#include "outline/bsp2d.h"
#include "render/shaders/shadertable.h"
#include "scene/scene.h"
#include "terrain/terrain.h"
#include "terrain/terraingrid.h"
#include "walls/accent.h"

namespace caldrix {

namespace {

// Starting value for running maxima: it lies far below real heights, so the first height found
// replaces it.
constexpr float kNoHeight = -9999999.0f;
constexpr float kDepthBelowGround = 7200.0f;
constexpr float kSecondPassDepth = 3600.0f;
constexpr float kGridCell = 24.0f;
constexpr double kBspRange = 3600.0;
constexpr float kBspSimplify = 0.005f;
constexpr double kBspTolerance = 1e-5;
constexpr float kYMargin = 2.0f;

float GroundHeight(const Terrain* terrain, float x, float z) {
  return terrain ? terrain->Grid().GetHeightAt(x, z) : 0.0f;
}

// Compares the plan footprints only. Boxes that just touch count as overlapping, and an empty box
// overlaps nothing.
bool OverlapsXZ(const Box3& a, const Box3& b) {
  return !a.IsEmpty() && !b.IsEmpty() && a.minX <= b.maxX && b.minX <= a.maxX &&
         a.minZ <= b.maxZ && b.minZ <= a.maxZ;
}

// The height `candidate` offers under the vertical segment from `top` to `bottom` (mode 2).
bool HitHeight(Object& candidate, const Point3& top, const Point3& bottom, float& height) {
  PickRecord pick(top, bottom, 0, nullptr, nullptr, nullptr, 2);
  candidate.Pick(pick);
  if (!pick.hit) return false;
  height = pick.hitPoint.y;
  return true;
}

void AddOnce(std::vector<Object*>& list, Object* object) {
  if (std::find(list.begin(), list.end(), object) == list.end()) list.push_back(object);
}

void ExtendY(const MeshList& list, float& minY, float& maxY) {
  for (const auto& mesh : list) {
    const Box3& b = mesh->Bounds();
    if (b.IsEmpty()) continue;
    minY = std::min(minY, b.minY);
    maxY = std::max(maxY, b.maxY);
  }
}

float PolygonArea(const std::vector<Point3>& points) { return std::fabs(GetPolygonAreaXZ(points)); }

// The closed outline moved by `width` towards its inside (`inward`) or away from it.
std::vector<Point3> BorderOffsetOutline(const std::vector<Point3>& points, float width, bool inward) {
  PolylineOffset offset(32.0);
  std::vector<Point3> moved;
  offset.Compute(points, width, true);
  offset.GetOffsetPoints(moved);
  // Which sign of the offset moves inward depends on the turning sense of the points, so the areas
  // decide. A 10 by 10 square at width 1 gives either 8 by 8 (64, shrunk) or 12 by 12 (144,
  // grown); if that is not the side asked for, the offset is computed again with the opposite
  // sign.
  const bool shrank = PolygonArea(moved) < PolygonArea(points);
  if (shrank != inward) {
    offset.Compute(points, -width, true);
    moved.clear();
    offset.GetOffsetPoints(moved);
  }
  return moved;
}

// Replaces the builder's triangles by `polygons` (each convex).
void Refill(MeshBuilder& builder, const MeshPolygons& polygons) {
  for (const MeshPolygon& polygon : polygons) builder.AddConvexPolygon(polygon);
}

std::shared_ptr<const Material> BorderMaterial(uint32_t color) {
  const Float4 rgba = ColourFloats(color);
  return std::make_shared<Material>(
      Material::FromColor(rgba, nullptr, Accent::kBorderKind, kShaderMeshAccent, false));
}

// The triangles of `builder` (welded) cut to the host's top into a mesh of `material`.
void ClipToHost(MeshBuilder& builder, const AccentSurfaceInfo& info, bool flatten,
                const MaterialRef& material, MeshList& pieces) {
  if (builder.indices.size() < 3) return;
  // A host without a surface has a flat top, so the vertices are set to its height. Moving them
  // makes the earlier welding stale, hence the cleared flag before Finish.
  if (!info.surface && flatten) {
    for (MeshVertex& v : builder.ActiveList()) v.position.y = info.height;
    builder.welded = false;
  }
  builder.Finish();
  MeshBuilder clipped(true);
  if (info.surface) {
    ClipToHostSurface(clipped, builder.ActiveList(), builder.indices, *info.surface);
  } else {
    const Bsp2DClipOutline tree(*info.clipper);
    const std::vector<const MeshClipOutline*> outlines{&tree};
    builder.AddClipped(clipped, &outlines, ClipOutlineMode::kOutlineChoice, nullptr);
  }
  // Fewer than three indices hold no triangle, so a host that the accent misses adds no piece.
  if (clipped.indices.size() > 2) clipped.EmitMesh(pieces, material, true);
}

}  // namespace

// Works in two passes over the points of the main polyline. The first finds the highest surface
// under any point, the second keeps the candidates met from just above that height downwards. With
// ground at 0 and a deck top at 30, hostHeight becomes 30; both pass the second test, and the
// terrain is then dropped in favour of the deck.
void Accent::FindHosts() {
  auto* scene = dynamic_cast<Scene*>(&GetSceneServices());
  std::vector<Object*> candidates;
  const Box3 bounds = outline.outline.GetBounds();
  auto* terrain = scene ? dynamic_cast<Terrain*>(scene->TerrainObject()) : nullptr;
  if (scene) {
    ObjectListBatch batch(scene->Objects());
    for (Object* object : scene->Objects().UpdateOrder()) {
      if (object == this || !(object->flags & kAccentHost) || object->IsInChange() ||
          (object->flags & kRemovedFromScene))
        continue;
      // Heights play no part here; they come from the vertical picks below, which are made only on
      // objects whose footprint can matter.
      if (OverlapsXZ(object->GetBox3(), bounds))
        candidates.push_back(object);
    }
  }
  const std::vector<Point3>& points = outline.outline.points;
  float highest = kNoHeight;
  std::vector<Object*> found;
  for (const Point3& p : points) {
    // The segment is measured from the ground at this point: with maxElev 600 and ground at 0 it
    // runs from 600 down to -7200. The terrain is not picked, as its grid already gives the
    // height.
    const float g = GroundHeight(terrain, p.x, p.z);
    for (Object* candidate : candidates) {
      float height = g;
      if (!candidate->IsTerrain() &&
          !HitHeight(*candidate, {p.x, g + maxElev, p.z}, {p.x, g - kDepthBelowGround, p.z},
                     height))
        continue;
      highest = std::max(highest, height);
      AddOnce(found, candidate);
    }
  }
  // Nothing under the outline: it stays at ground level.
  hostHeight = found.empty() ? 0.0f : highest;
  // The second pass starts one unit above hostHeight, so that the highest surface itself lies
  // inside the segment. The terrain is held to the same window by comparing its height.
  std::vector<Object*> kept;
  for (const Point3& p : points) {
    const float g = GroundHeight(terrain, p.x, p.z);
    for (Object* candidate : found) {
      float height = 0.0f;
      const bool hit = candidate->IsTerrain()
                           ? g >= hostHeight - kSecondPassDepth && g <= hostHeight + 1.0f
                           : HitHeight(*candidate, {p.x, hostHeight + 1.0f, p.z},
                                       {p.x, hostHeight - kSecondPassDepth, p.z}, height);
      if (hit) AddOnce(kept, candidate);
    }
  }
  // The terrain stays only when it is the sole host; BuildGeometry relies on this when it looks
  // for terrain in a list of exactly one.
  if (kept.size() > 1) std::erase_if(kept, [](Object* o) { return o->IsTerrain(); });
  // During a live change only hostHeight is renewed; the recorded hosts and the pieces they hold
  // stay as they were.
  if (IsInChange()) return;
  // The old pieces are taken back before the new hosts are recorded. The loop below only appends,
  // so the list has to be empty by then.
  DetachFromHosts();
  for (Object* host : kept) hosts.push_back(host->handle);
}

void Accent::SplitBorder(MeshBuilder& builder, MeshBuilder& border) {
  // A border of zero or negative width is raised to the minimum, so the offset outline always
  // differs from the original.
  const float width = std::max(GetBorderWidth(), kMinBorderWidth);
  std::vector<std::unique_ptr<Bsp2D>> trees;
  for (size_t i = 0; i < outlinePolylines.size(); ++i) {
    const std::vector<Point3>& points = outlinePolylines[i].points;
    if (points.size() < 3) continue;
    auto tree = std::make_unique<Bsp2D>();
    tree->SetTolerance(kBspTolerance);
    // The first polyline is the outer edge and moves inward; the others are holes and move outward
    // into the area. The same test on the index sets the tree's side, so that the band falls
    // between each edge and its moved copy.
    tree->BuildFromPoints(BorderOffsetOutline(points, width, i == 0), -kBspRange, kBspRange, i == 0,
                          kBspSimplify);
    trees.push_back(std::move(tree));
  }
  builder.Finish();
  MeshPolygons current;
  builder.GetTriangles(current);
  MeshPolygons band;
  for (const auto& tree : trees) {
    // Each tree sees only what the trees before it left over, so where the bands of two edges
    // meet, no part lands in the border twice. On a 10 by 10 square with width 0.5, the 9 by 9
    // middle (81) remains and 19 goes to the band.
    MeshPolygons rest;
    for (const MeshPolygon& polygon : current)
      tree->ClipPolygons(polygon, band, &rest, Bsp2D::Keep::kTreeSetting);
    current.swap(rest);
  }
  if (current.empty() && band.empty()) return;
  builder.Clear();
  Refill(builder, current);
  Refill(border, band);
}

void Accent::BuildGeometry(MeshBuilder& builder) {
  MeshBuilder border(true);
  // The split comes before any mesh is made, because it takes the band out of the builder;
  // otherwise area and border would cover the same ground.
  if (addBorder) SplitBorder(builder, border);
  const auto surface = std::make_shared<Material>(
      Material::FromObjectMaterial(material.perspective, kSurfaceKind, kShaderMeshAccent));
  const auto borderLook = BorderMaterial(borderColor);
  float minY = 9999999.0f;
  float maxY = kNoHeight;
  ObjectTable* table = GetObjectTable();
  Object* first = hosts.size() == 1 && table ? table->ResolveObject(hosts[0]) : nullptr;
  if (first && first->IsTerrain()) {
    auto* terrain = dynamic_cast<Terrain*>(first);
    builder.EmitMesh(meshes, surface, true);
    if (addBorder && border.indices.size() > 2) border.EmitMesh(meshes, borderLook, true);
    // Draping changes the heights of the finished meshes, so the vertical extent is taken only
    // afterwards.
    if (terrain && !meshes.empty()) terrain->DrapeMeshes(meshes, false);
    ExtendY(meshes, minY, maxY);
    outline.UpdatePolyline(1, 0.0f, Curve::kNoValue, false, Curve::kNoValue, 0x10000);
    for (Polyline& polyline : outlinePolylines) {
      for (Point3& p : polyline.points) p.y = GroundHeight(terrain, p.x, p.z);
      // Both stored boxes were taken at the former heights and are emptied now that the points lie
      // on the ground.
      polyline.bounds = Box3{};
      polyline.exactBounds = Box3{};
    }
  } else {
    for (const ObjectRef& ref : hosts) {
      Object* host = table ? table->ResolveObject(ref) : nullptr;
      AccentSurfaceInfo info;
      // A host must offer either a surface to follow or an outline to clip against; one with
      // neither is passed over.
      if (!host || !host->GetAccentSurface(info) || (!info.surface && !info.clipper)) continue;
      builder.Finish();
      builder.DiceGrid(kGridCell);
      MeshList pieces;
      ClipToHost(builder, info, true, surface, pieces);
      if (addBorder && !border.indices.empty()) ClipToHost(border, info, false, borderLook, pieces);
      // No entry is attached for a host on which nothing is left after clipping.
      if (pieces.empty()) continue;
      ExtendY(pieces, minY, maxY);
      auto entry = std::make_unique<AccentRef>();
      // The handle marks whose pieces these are among the accents a host may carry.
      entry->accent = handle;
      entry->pieces = std::move(pieces);
      host->AttachAccent(entry);
    }
  }
  // The main polyline counts too, so the box gets a height even when no mesh came out.
  const Box3& line = outline.outline.GetBounds();
  if (!line.IsEmpty()) {
    minY = std::min(minY, line.minY);
    maxY = std::max(maxY, line.maxY);
  }
  // Without meshes or a polyline, minY still exceeds maxY and the box keeps its old heights.
  // Otherwise a flat accent at 30 gets a box from 28 to 32.
  if (maxY >= minY) {
    box.minY = minY - kYMargin;
    box.maxY = maxY + kYMargin;
  }
}

}  // namespace caldrix
