/*
 * Turns a part's outline and sizes into the visible meshes of a seat block or a flight of stairs,
 * plus a plain closed solid kept outside the model for cutting. Both builders sample the outline,
 * choose the pool under it, gather the regions that cut the part, settle the heights, build the
 * meshes and lastly clip the outline and edge lines. Without a pool the heights come from the
 * ground and no solid is kept. Regions are passed as borrowed pointers, so their owners must
 * outlive the build. The returned elevation is the level the depth is measured from, not always
 * the top of the block.
 */
#include "pools/poolpartbuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "foundation/curves/curve.h"
#include "foundation/log.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/polylines/polylineoffset.h"
#include "foundation/polylines/resample.h"
#include "materials/material.h"
#include "mesh/copingbuilder.h"
#include "mesh/csgsolid.h"
#include "mesh/mesh.h"
#include "mesh/meshattributes.h"
#include "mesh/meshbuilder.h"
#include "mesh/meshgeometry.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "outline/bsp2d.h"
#include "outline/shape.h"
#include "pools/pool.h"
#include "scene/groundheight.h"

namespace caldrix {

namespace {

constexpr float kPartSampleStep = 12.0f;
constexpr int kPartMaxSamples = 500;
// Pool tops closer than this count as level when pools are compared.
constexpr float kPartTopTolerance = 0.1f;
// A step is laid only while its top is at least this far above the lower end.
constexpr float kPartStepClearance = 0.5f;
constexpr float kPartEdgeDrop = 0.5f;
constexpr float kPartPlainStripWidth = 2.0f;
constexpr float kPartUvScale = 1.0f / 36.0f;
constexpr uint32_t kPartShadowPartFlag = 0x20;

// True when the polygon's normal points up. Fewer than 2 points count as up, so callers do not try
// to reverse them.
bool PartWindsUp(const std::vector<Point3>& points) {
  if (points.size() < 2) return true;
  Plane plane;
  ComputePolygonPlane(plane, points.data(), static_cast<int>(points.size()));
  return plane.b > 0.0f;
}

std::vector<Point3> PartSampleOutline(Shape& outline) {
  std::vector<Point3> samples;
  ResamplePolylineEven(outline.outline.points, samples, kPartSampleStep, kPartMaxSamples,
                       outline.outline.closed, &outline.outline.vertexInfo);
  // If resampling gives nothing, the outline's own points still let the pool be found.
  if (samples.empty()) samples = outline.outline.points;
  return samples;
}

// The host's regions: what lies inside a higher pool is cut away, what lies outside the host
// too.
std::vector<const Bsp2D*> PartHostRegions(const Pool& host, const std::vector<Object*>& pools) {
  std::vector<const Bsp2D*> regions;
  for (const PoolOverlap& overlap : host.overlaps) {
    if (!overlap.higher) continue;
    for (Object* object : pools) {
      auto* other = dynamic_cast<Pool*>(object);
      // The higher pool is cut by its coping region and not its inner one, so the part stops at
      // the outside of that pool's coping.
      if (other && other->handle == overlap.ref && other->copingRegion)
        regions.push_back(other->copingRegion.get());
    }
  }
  // The host's inner region goes last and is skipped if the pool has none. The pointers belong to
  // the pools.
  if (host.innerRegion) regions.push_back(host.innerRegion.get());
  return regions;
}

MaterialRef PartFromPoolFinish(const Pool& host, const MaterialRef& slot, bool flatAngle) {
  ObjectMaterial look = host.finish.perspective;
  if (flatAngle) {
    look.angle = 0.0f;
    look.UpdateUVTransform();
  }
  // Keeps the kind and shader of the slot being replaced. The kind is how meshes are recognised
  // later, so the pool's finish must not bring a different one.
  const int32_t type = slot ? slot->type : 0;
  const int32_t shader = slot ? slot->shader : -1;
  return std::make_shared<Material>(Material::FromObjectMaterial(look, type, shader));
}

// Changes the slots in place and must run before any mesh is built from them. Coping and tile stay
// the part's own.
void PartTakePoolMaterials(PoolPartEdges& edges, const Pool& host) {
  edges.surface = PartFromPoolFinish(host, edges.surface, false);
  edges.sides = PartFromPoolFinish(host, edges.sides, true);
}

// A finished builder's triangles as one mesh; none when it holds nothing or would not weld.
std::unique_ptr<Mesh> PartFinishMesh(MeshBuilder& builder, const MaterialRef& material) {
  // Two indices or fewer cannot make a triangle.
  if (builder.indices.size() <= 2) return nullptr;
  builder.Finish();
  // The welded state is checked after Finish. A welding builder that did not weld yields no mesh,
  // and callers treat the null as nothing to add.
  if (builder.Welds() && !builder.welded) {
    LogError("Pool part: attempt to use unwelded verts; the mesh is left out");
    return nullptr;
  }
  MeshList out;
  builder.EmitMesh(out, material, true);
  return out.empty() ? nullptr : std::move(out.front());
}

// The block between `top` (its ring at the top height) and its copy at `bottom` into the
// solid: top face up, bottom face down, sides between.
void PartAddBlockToSolid(MeshBuilder& solid, const std::vector<Point3>& top, float bottom,
                         const MaterialRef& sideMaterial) {
  std::vector<Point3> base = top;
  for (Point3& p : base) p.y = bottom;
  // The sides go through a builder of their own and are then added as a finished mesh, so that the
  // solid ends up with caps and sides together.
  MeshBuilder sides(true);
  sides.warnUnwelded = false;
  BuildStripBetweenPolylines(sides, base, top, kPartUvScale, true, false, false, bottom, false,
                             0.0f);
  const std::unique_ptr<Mesh> sideMesh = PartFinishMesh(sides, sideMaterial);
  const Matrix flat;
  solid.AddTessellatedPolygon(&top, 1, {0.0f, 1.0f, 0.0f}, flat);
  // The bottom face looks down, so its ring has to run the other way from the top's.
  std::vector<Point3> reversed(base.rbegin(), base.rend());
  solid.AddTessellatedPolygon(&reversed, 1, {0.0f, -1.0f, 0.0f}, flat);
  if (sideMesh) {
    const MeshGeometry& g = sideMesh->Geometry();
    solid.AddMesh(g.vertices.data(), static_cast<int>(g.vertices.size()), g.indices.data(),
                  static_cast<int>(g.indices.size()), nullptr, nullptr);
  }
}

// The visible block: the edge builder's top, sides, coping or plain strip and tile band along
// each path, cut by the regions.
void PartBuildEdges(const PoolPartEdges& edges, const std::vector<std::vector<Point3>>& paths,
                    const std::vector<std::vector<uint8_t>>& corners, float upper, float lower,
                    const std::vector<const Bsp2D*>& regions, MeshList& meshes,
                    std::vector<std::vector<Point3>>& edgeLines) {
  CopingBuilder builder;
  builder.surfaceMaterial = edges.surface;
  // Without coping a 2 inch strip still runs along the edge, but it wears the surface material and
  // reads as part of the top.
  builder.copingMaterial = edges.copingFlag ? edges.coping : edges.surface;
  builder.tileMaterial = edges.tile;
  builder.wallMaterial = edges.sides;
  CopingOptions options;
  // The sides cover the block's full height: from 78 down to 36 is a thickness of 42.
  options.thickness = upper - lower;
  options.top = upper;
  options.kind = edges.copingFlag ? StripKind::kFlat : StripKind::kSeamless;
  options.copingWidth = edges.copingFlag ? edges.copingWidth : kPartPlainStripWidth;
  options.copingHeight = kPartEdgeDrop;
  // The options hold a pointer to the caller's list, which must stay unchanged until Build
  // returns.
  options.clipOutlines = &regions;
  options.noLift = true;
  options.addTile = edges.tileFlag;
  options.tileHeight = edges.tileSize;
  options.tileUvFromHeight = edges.singleTile;
  std::vector<std::vector<uint8_t>> flags;
  // One flag for each point, all set, so the whole path gets its edge.
  for (const std::vector<Point3>& path : paths) flags.emplace_back(path.size(), 1);
  std::vector<std::vector<Point3>> outer;
  std::vector<std::vector<Point3>> inner;
  // All four kinds of output go into one list; the kind on each mesh's material still tells them
  // apart.
  builder.Build(meshes, meshes, meshes, meshes, paths, flags, corners, options, outer, inner);
  for (std::vector<Point3>& line : inner)
    if (!line.empty()) edgeLines.push_back(std::move(line));
}

void PartMakeSolid(MeshBuilder& solid, Pool* host, PoolPartResult& result) {
  // Cleared before the early returns, so a part that has left its pool does not keep an old solid.
  result.solidMesh.reset();
  result.clipOperation.reset();
  if (!host || solid.ActiveList().empty()) return;
  result.solidMesh = PartFinishMesh(solid, std::make_shared<Material>());
  if (!result.solidMesh) return;
  result.clipOperation = std::make_unique<CsgSolid>();
  // The operation is handed a plain pointer; the mesh itself stays owned by `result` beside it.
  result.clipOperation->SetSecondOperand({result.solidMesh.get()});
}

void PartGroundRange(const std::vector<Point3>& samples, float& high, float& low) {
  high = -9999999.0f;
  low = 9999999.0f;
  for (const Point3& p : samples) {
    const float h = ProbeGroundHeight(p);
    high = std::max(high, h);
    low = std::min(low, h);
  }
  // With no samples the loop leaves its extreme starting values, which would make a block millions
  // of inches high; 0 replaces them.
  if (samples.empty()) high = low = 0.0f;
}

// The seat's paths: every curve placed, tessellated, at the top height, the first winding up
// and every later one not.
void PartSeatPaths(const Shape& outline, float upper, std::vector<std::vector<Point3>>& paths,
                   std::vector<std::vector<uint8_t>>& corners) {
  for (size_t k = 0; k < outline.curves.size(); ++k) {
    // Works on a copy, so placing and tessellating do not alter the shape's own curve.
    Curve copy = *outline.curves[k];
    copy.Transform(outline.matrix);
    std::vector<Point3> p;
    std::vector<PolylineVertexInfo> infos;
    copy.Tessellate(p, false, &infos);
    // A closed curve may come back with its first point repeated at the end. Both lists are
    // shortened together, since each info belongs to the point with the same index.
    if (p.size() >= 2 && copy.closed && Point3::IsNear(p.front(), p.back(), 1e-5f)) {
      p.pop_back();
      infos.resize(p.size());
    }
    std::vector<uint8_t> c;
    GetCornerFlags(infos, c);
    // Guarantees one corner flag per point, whatever number came back; added ones mean no corner.
    c.resize(p.size(), 0);
    for (Point3& q : p) q.y = upper;
    // Reverses a path when its winding is not the wanted one: the first curve must wind up, later
    // ones down. A second curve that winds up gives true != false and is turned. The flags turn
    // with the points, so each stays on its own vertex.
    if (PartWindsUp(p) != (k == 0)) {
      std::reverse(p.begin(), p.end());
      std::reverse(c.begin(), c.end());
    }
    paths.push_back(std::move(p));
    corners.push_back(std::move(c));
  }
}

}  // namespace

// Destroying the unique_ptr members needs the complete Mesh and CsgSolid types, which are included
// here.
PoolPartResult::PoolPartResult() = default;
PoolPartResult::~PoolPartResult() = default;
PoolPartResult::PoolPartResult(PoolPartResult&&) noexcept = default;
PoolPartResult& PoolPartResult::operator=(PoolPartResult&&) noexcept = default;

// Chooses by three rules in turn: a pool holding all points beats one holding some, then the
// higher top wins, then among level tops the shorter perimeter. A small spa inside a larger pool
// of the same height is therefore the host. Null when no pool holds a point.
Pool* FindHostPool(const std::vector<Object*>& pools, const std::vector<Point3>& points) {
  Pool* best = nullptr;
  bool bestFull = false;
  float bestTop = -9999999.0f;
  float bestPerimeter = -9999999.0f;
  for (Object* object : pools) {
    auto* pool = dynamic_cast<Pool*>(object);
    // A pool without an inner region cannot be tested for points and is passed over.
    if (!pool || !pool->innerRegion) continue;
    size_t inside = 0;
    for (const Point3& p : points)
      if (pool->innerRegion->Contains(p.x, p.z)) ++inside;
    // Also catches an empty point list, which would otherwise count as fully inside, since 0
    // equals 0.
    if (inside == 0) continue;
    const bool full = inside == points.size();
    bool take = false;
    // When just one of the two holds all the points, that alone decides: a full pool at 96 beats a
    // partial one at 120.
    if (best && full != bestFull) {
      take = full;
    } else if (!best || pool->topY - bestTop >= kPartTopTolerance) {
      // Taken when it is the first candidate or at least 0.1 higher. A top of 96.05 against 96 is
      // level and goes on to the perimeter test.
      take = true;
    } else if (std::fabs(pool->topY - bestTop) < kPartTopTolerance) {
      take = pool->perimeter < bestPerimeter;
    }
    if (!take) continue;
    best = pool;
    bestFull = full;
    bestTop = pool->topY;
    bestPerimeter = pool->perimeter;
  }
  return best;
}

PoolSeatHeights ComputeSeatHeights(const Pool* host, float depth, float groundHigh,
                                   float groundLow) {
  PoolSeatHeights h;
  if (host) {
    h.top = host->topY - depth;
    // Keeps the block at least 1 inch thick. For a pool top of 96 and floor bottom of 36, a depth
    // of 18 gives 78 down to 36, and a depth of 80 gives 16 down to 15.
    h.bottom = std::min(h.top - 1.0f, host->floorBottomY);
    h.elevation = host->topY;
    return h;
  }
  h.top = groundHigh - depth;
  // On the ground a depth cannot sink the top below the lowest ground plus 1: with ground from 4
  // to 10 and a depth of 18, -8 becomes 5. A negative depth raises the block instead; -18 gives
  // 28.
  if (depth >= 0.0f) h.top = std::max(h.top, groundLow + 1.0f);
  h.bottom = groundLow;
  h.elevation = groundHigh;
  // Applies to parts lying in or near the ground. The extra inch matches the lift BuildPoolSeat
  // gives the model, so in the example above the elevation is 6, the lifted height of the top at
  // 5.
  if (depth > -1.0f) {
    h.lifted = true;
    h.elevation = std::max(h.top, h.bottom) + 1.0f;
  }
  return h;
}

// Lays steps downward from `upper`, each one `rise` lower and `run` further out. From 78 to 37
// with rise and run 12 and 3 steps, the tops are 78, 66 and 54 with insets 0, 12 and 24. A count
// of 0 or less gives no steps.
std::vector<PoolStep> LayoutPoolSteps(float upper, float lower, float rise, float run,
                                      int32_t numSteps) {
  std::vector<PoolStep> steps;
  float top = upper;
  float inset = 0.0f;
  for (int32_t i = 0; i < numSteps; ++i) {
    // Stops early when the height runs out. The step before then already ends below the lower
    // level or less than half an inch above it.
    if (top - kPartStepClearance < lower) break;
    PoolStep step{top, top - rise, inset};
    // The last permitted step is stretched to 1 inch below the lower level, so that no gap stays
    // under it; in the example its bottom is 36 and not 42.
    if (i == numSteps - 1) step.bottom = std::min(top - rise, lower) - 1.0f;
    steps.push_back(step);
    top -= rise;
    inset += run;
  }
  return steps;
}

bool ClipOutlinesToRegions(std::vector<std::vector<Point3>>& lines,
                           const std::vector<const Bsp2D*>& regions) {
  std::vector<std::vector<Point3>> result;
  for (const std::vector<Point3>& line : lines) {
    if (line.empty()) continue;
    std::vector<Point3> loop = line;
    // Repeats the first point, so that the closing edge is clipped like the others.
    loop.push_back(line.front());
    result.push_back(std::move(loop));
  }
  for (const Bsp2D* region : regions) {
    if (!region) continue;
    std::vector<std::vector<Point3>> kept;
    // Each region clips what the previous ones left, so the result is what survives them all.
    for (const std::vector<Point3>& line : result) region->ClipPolylineXZ(line, kept);
    result = std::move(kept);
  }
  bool closed = false;
  // Reports closed for a single loop whose ends still meet, and drops its repeated point: a square
  // of 4 points goes in as 5 and comes out as 4. With several lines the answer is false, and an
  // uncut loop keeps its repeated point so that it still draws all the way round.
  if (result.size() == 1 && result.front().size() > 2 &&
      Point3::IsNear(result.front().back(), result.front().front(), 1e-5f)) {
    closed = true;
    result.front().pop_back();
  }
  lines = std::move(result);
  return closed;
}

float BuildPoolSeat(PoolPartEdges& edges, Shape& outline, Model& model, bool usePoolMaterial,
                    float depth, const std::vector<Object*>& pools, PoolPartResult& result) {
  result.outlineLines.clear();
  result.edgeLines.clear();
  const std::vector<Point3> samples = PartSampleOutline(outline);
  Pool* host = FindHostPool(pools, samples);
  std::vector<const Bsp2D*> regions;
  float high = 0.0f;
  float low = 0.0f;
  if (host) {
    regions = PartHostRegions(*host, pools);
    // Has to come before the solid and the edges are built, because both read the slots it
    // replaces.
    if (usePoolMaterial) PartTakePoolMaterials(edges, *host);
  } else {
    PartGroundRange(samples, high, low);
  }
  const PoolSeatHeights h = ComputeSeatHeights(host, depth, high, low);
  result.upper = std::max(h.top, h.bottom);
  result.lower = std::min(h.top, h.bottom);

  MeshBuilder solid(true);
  solid.warnUnwelded = false;
  // The cutting solid follows the single outline polyline, while the visible block below is built
  // from all the curves.
  std::vector<Point3> top = outline.outline.points;
  for (Point3& p : top) p.y = result.upper;
  // PartAddBlockToSolid expects a ring that winds up for its top face.
  if (!PartWindsUp(top)) std::reverse(top.begin(), top.end());
  if (top.size() >= 3) PartAddBlockToSolid(solid, top, result.lower, edges.sides);
  std::vector<std::vector<uint8_t>> corners;
  PartSeatPaths(outline, result.upper, result.outlineLines, corners);
  MeshList meshes;
  // Uses outlineLines as whole paths, with one corner list for each. The clipping below replaces
  // those lines with cut pieces, so it must come afterwards.
  PartBuildEdges(edges, result.outlineLines, corners, result.upper, result.lower, regions, meshes,
                 result.edgeLines);
  result.outlineClosed = ClipOutlinesToRegions(result.outlineLines, regions);
  result.edgeClosed = ClipOutlinesToRegions(result.edgeLines, regions);
  model.Root()->AppendMeshes(std::move(meshes));
  // Raises the meshes 1 inch through the root's transform; the heights in `result` do not include
  // this lift.
  if (h.lifted && !host) {
    Matrix lift;
    lift.Translate({0.0f, 1.0f, 0.0f});
    model.Root()->SetLocalTransform(lift);
  }
  model.MarkDirty();
  PartMakeSolid(solid, host, result);
  result.host = host;
  return h.elevation;
}

namespace {

// The step outline: `outline` grown outward by `inset`, with its corner flags.
void PartGrowOutline(const std::vector<Point3>& outline, const std::vector<uint8_t>& corners,
                     float inset, std::vector<Point3>& grown, std::vector<uint8_t>& grownCorners) {
  // The unchanged outline is the answer for an inset of 0, for fewer than 3 points, and when
  // neither side gives a larger shape.
  grown = outline;
  grownCorners = corners;
  if (std::fabs(inset) < 1e-5f || outline.size() < 3) return;
  const float area = std::fabs(GetPolygonAreaXZ(outline));
  // Which sign means outward depends on the winding, so both are tried and the larger area wins. A
  // 48 inch square, area 2304, grown by 12 becomes 72 by 72, area 5184; the other side gives 576
  // and is refused.
  for (const float side : {1.0f, -1.0f}) {
    PolylineOffset offset(32.0);
    offset.Compute(outline, side * inset, true);
    std::vector<Point3> source;
    std::vector<Point3> result;
    // Taken afresh for each try, because GetResult changes the flags to fit its own points.
    std::vector<uint8_t> flags = corners;
    std::vector<int32_t> removed;
    std::vector<int32_t> inserted;
    offset.GetResult(source, result, flags, removed, inserted, true, 0.98f, -0.94f);
    if (result.size() >= 3 && std::fabs(GetPolygonAreaXZ(result)) > area) {
      grown = std::move(result);
      grownCorners = std::move(flags);
      return;
    }
  }
}

}  // namespace

float BuildPoolStairs(PoolPartEdges& edges, Shape& outline, Model& model, bool usePoolMaterial,
                      float rise, float run, int32_t numSteps, float depth,
                      const std::vector<Object*>& pools, PoolPartResult& result) {
  // Written back to the caller's edges, so each step gets an edge at least 2 inches wide.
  edges.copingWidth = std::max(edges.copingWidth, 2.0f);
  result.outlineLines.clear();
  result.edgeLines.clear();
  const std::vector<Point3> samples = PartSampleOutline(outline);
  Pool* host = FindHostPool(pools, samples);
  std::vector<const Bsp2D*> regions;
  if (host) {
    regions = PartHostRegions(*host, pools);
    if (usePoolMaterial) PartTakePoolMaterials(edges, *host);
  }
  // Copied before the steps add their own regions, so the plan lines are cut by the pools and not
  // by the steps.
  const std::vector<const Bsp2D*> planRegions = regions;
  std::vector<Point3> ring = outline.outline.points;
  std::vector<uint8_t> ringCorners;
  GetCornerFlags(outline.outline.vertexInfo, ringCorners);
  // Flags and points must be equal in number before they are reversed together.
  ringCorners.resize(ring.size(), 0);
  if (!PartWindsUp(ring)) {
    std::reverse(ring.begin(), ring.end());
    std::reverse(ringCorners.begin(), ringCorners.end());
  }
  float base = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  if (host) {
    base = host->topY;
    top = host->topY - depth;
    // The extra inch is taken back by the last step, which ends 1 inch below this level and so
    // reaches the floor's bottom.
    bottom = host->floorBottomY + 1.0f;
  } else {
    float high = 0.0f;
    float low = 0.0f;
    PartGroundRange(samples, high, low);
    base = high;
    // On the ground the top step stands at least 1 inch above the highest ground. A depth of 18
    // gives just that inch, while -18 raises it by 18.
    top = std::max(high + 1.0f, high - depth);
    bottom = low;
  }
  result.upper = std::max(top, bottom);
  result.lower = std::min(top, bottom);
  for (Point3& p : ring) p.y = base;

  MeshBuilder solid(true);
  solid.warnUnwelded = false;
  // Owns the step regions whose pointers go into `regions`, and must therefore live as long as the
  // loop uses them. Growing the vector does not move the regions themselves.
  std::vector<std::unique_ptr<Bsp2D>> stepRegions;
  const std::vector<PoolStep> steps =
      LayoutPoolSteps(result.upper, result.lower, rise, run, numSteps);
  // A ring of fewer than 3 points builds no steps, but the heights and the host are still
  // reported.
  for (size_t i = 0; i < steps.size() && ring.size() >= 3; ++i) {
    const PoolStep& step = steps[i];
    char name[24];
    std::snprintf(name, sizeof name, "Step%d", static_cast<int>(i));
    auto part = std::make_unique<ModelPart>(name, &model);
    part->flags |= kPartShadowPartFlag;
    std::vector<Point3> shape;
    std::vector<uint8_t> corners;
    // Grows the original ring by the step's total inset and not the previous step's shape, so
    // offset errors do not add up from step to step.
    PartGrowOutline(ring, ringCorners, step.inset, shape, corners);
    for (Point3& p : shape) p.y = step.top;
    result.outlineLines.push_back(shape);
    // Checked again for each step, because the grown ring need not wind as the original did.
    if (!PartWindsUp(shape)) {
      std::reverse(shape.begin(), shape.end());
      std::reverse(corners.begin(), corners.end());
    }
    PartAddBlockToSolid(solid, shape, step.bottom, edges.sides);
    MeshList meshes;
    std::vector<std::vector<Point3>> edgeLines;
    // At this point `regions` holds the pools' regions and those of the steps above, so the hidden
    // part under a higher step is cut away.
    PartBuildEdges(edges, {shape}, {corners}, step.top, step.bottom, regions, meshes, edgeLines);
    for (std::vector<Point3>& line : edgeLines) result.edgeLines.push_back(std::move(line));
    part->AppendMeshes(std::move(meshes));
    model.Root()->AddChild(std::move(part));
    // Each step cuts the lower ones where it lies.
    auto region = std::make_unique<Bsp2D>();
    region->SetTolerance(0.005);
    region->BuildFromPoints(shape, result.lower - 1.0f, result.upper + 1.0f, true, 0.0f);
    // Added after this step's own meshes are made; any earlier and the step would cut itself away.
    regions.push_back(region.get());
    stepRegions.push_back(std::move(region));
  }
  result.outlineClosed = ClipOutlinesToRegions(result.outlineLines, planRegions);
  result.edgeClosed = ClipOutlinesToRegions(result.edgeLines, planRegions);
  model.MarkDirty();
  // Waits until all steps are in, so the flight gives one solid for a single cut.
  PartMakeSolid(solid, host, result);
  result.host = host;
  // Returns the pool's top or the highest ground, without the depth, which Update takes off itself
  // when there is a pool.
  return base;
}

}  // namespace caldrix
