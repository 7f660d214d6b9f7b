/*
 * Works out a pool's water area, perimeter, water volume and material areas, and turns them into a
 * highlight and materials-list rows. Copies of the pool's visible meshes are cut by the solids of
 * the seats and stairs standing in it, and that one cut list feeds both the volume and the
 * material areas. The water area and the count of attached parts have to be known before the
 * volume, which uses both. The pool's methods at the end make the measure with the scene's object
 * list locked and drop it again when it no longer applies.
 */
#include "pools/poolmeasure.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/geometry/doubletessellator.h"
#include "foundation/math/dpoint3.h"
#include "foundation/polylines/polylinemeasure.h"
#include "materials/material.h"
#include "mesh/csgsolid.h"
#include "mesh/meshbvh.h"
#include "mesh/meshgeometry.h"
#include "mesh/meshmaterial.h"
#include "mesh/plangeometry.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"
#include "objects/sceneservices.h"
#include "pools/pool.h"
#include "pools/pooldecking.h"
#include "pools/poolpart.h"
#include "pools/poolpartkit.h"
#include "render/shaders/lines/wideline.h"
#include "render/shaders/meshdraw.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "scene/sceneobjectlist.h"

namespace caldrix {

namespace {

constexpr int32_t kMeasureListGroupText = 6525;
constexpr int32_t kMeasureListFinishText = 8442;
constexpr int32_t kMeasureListCopingText = 8443;
constexpr int32_t kMeasureListTileText = 8444;
constexpr int32_t kMeasureListAccentText = 9186;
constexpr int32_t kMeasureAreaUnit = 9;
constexpr int32_t kAccentType = 35;
constexpr int32_t kAccentTypeAlt = 44;
// The highlight of the water: translucent light blue in the overlay group, as the decking's.
constexpr Float4 kWaterHighlight = {168.0f / 255, 218.0f / 255, 1.0f, 192.0f / 255};
constexpr int kHighlightGroup = 128;
// ComputePerimeter and Draw both add this to the pool's top, so the two must go on using the same
// value.
constexpr float kHighlightLift = 0.2f;
// Rays start this far above the top and end this far below the floor.
constexpr float kRayMargin = 12.0f;
constexpr float kBoxGrow = 2.0f;

// Copies that share the meshes' geometry, each with a material of its own.
void AppendCopies(const Model& model, MeshList& out) {
  std::vector<Mesh*> meshes;
  const_cast<Model&>(model).Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
  for (const Mesh* mesh : meshes) {
    const MaterialRef& material = mesh->GetMaterial();
    // A mesh without a material gets a default-made one, so each copy appended here has a material
    // to be sorted by.
    out.push_back(Mesh::ShareGeometry(
        *mesh, material ? std::make_shared<Material>(*material) : std::make_shared<Material>()));
  }
}

// Borrowed pointers with the null entries left out; they are good only while `meshes` keeps its
// elements.
std::vector<const Mesh*> Pointers(const MeshList& meshes) {
  std::vector<const Mesh*> out;
  for (const auto& mesh : meshes)
    if (mesh) out.push_back(mesh.get());
  return out;
}

// The seats and stairs of the design that are in the materials list and stand in `pool`, in
// scene order: the measured meshes are clipped by each one's solid, then its own meshes join
// them. Returns how many took part.
int32_t AddAttachedParts(const Pool& pool, const std::vector<Object*>& objects,
                         MeshList& measured) {
  int32_t count = 0;
  for (Object* object : objects) {
    auto* part = dynamic_cast<PoolPart*>(object);
    if (!part || (part->flags & Object::kRemovedFromScene)) continue;
    if ((part->advFlags & Object::kAdvMaterialsList) == 0) continue;
    if (part->FindLivePool() != &pool) continue;
    // A part without a solid cuts nothing, but its meshes are still added and it still counts.
    if (CsgSolid* clip = part->built.clipOperation.get(); clip && !measured.empty()) {
      clip->SetOperand(Pointers(measured), true);
      clip->Run(CsgOperation::CsgClip);
      // The solid was handed pointers into `measured`, so the result is written to a separate list
      // and replaces the old meshes only once the clip is finished.
      MeshList kept;
      clip->ListA().ToMeshes(kept);
      measured = std::move(kept);
    }
    // Added after the cut, so a part's own solid does not clip its own meshes, while the solids of
    // later parts do.
    AppendCopies(part->model(), measured);
    ++count;
  }
  return count;
}

// Adds the mesh's areas to `usage` under its material; a mesh without one adds nothing. Positions
// are repacked as three floats per vertex in vertex order, so the mesh's indices still fit: vertex
// 5 starts at float 15.
void AddUsage(const Mesh& mesh, std::vector<MaterialUsageType>& usage) {
  const MaterialRef& material = mesh.GetMaterial();
  if (!material) return;
  const MeshGeometry& g = mesh.Geometry();
  std::vector<float> positions;
  positions.reserve(g.vertices.size() * 3);
  for (const MeshVertex& v : g.vertices)
    positions.insert(positions.end(), {v.position.x, v.position.y, v.position.z});
  Material::AddToUsageList(*material, positions.data(), g.indices.data(), mesh.IndexCount(), usage);
}

// Loops at height `y`, all wound anticlockwise about +Y when `positive`, else clockwise (the
// first loop decides; the others, holes, keep their sense relative to it).
std::vector<std::vector<DPoint3>> Contours(const std::vector<std::vector<Point3>>& loops, float y,
                                           bool positive) {
  std::vector<std::vector<DPoint3>> out;
  for (const std::vector<Point3>& loop : loops) {
    // Fewer than three points enclose no area. Such loops are dropped before the first one is
    // picked to decide the sense.
    if (loop.size() < 3) continue;
    std::vector<DPoint3>& contour = out.emplace_back();
    for (const Point3& p : loop) contour.push_back({p.x, y, p.z});
  }
  if (out.empty()) return out;
  // Twice the signed area in the XZ plane. The square (0,0), (1,0), (1,1), (0,1) in x and z sums
  // to 0 + 1 + 1 + 0 = 2, which is clockwise about +Y, so it is reversed when `positive` is asked
  // for.
  double turn = 0.0;
  const std::vector<DPoint3>& first = out.front();
  for (size_t i = 0; i < first.size(); ++i) {
    const DPoint3& a = first[i];
    const DPoint3& b = first[(i + 1) % first.size()];
    turn += a.x * b.z - b.x * a.z;
  }
  // A negative sum runs anticlockwise about +Y.
  if ((turn < 0.0) != positive)
    for (std::vector<DPoint3>& contour : out) std::reverse(contour.begin(), contour.end());
  return out;
}

}  // namespace

// Defined here, where WideLine is a complete type; the header only declares it, and the unique_ptr
// member needs the full type to delete it.
PoolMeasure::~PoolMeasure() = default;

std::unique_ptr<PoolMeasure> PoolMeasure::Calculate(Pool& pool,
                                                    const std::vector<Object*>& objects) {
  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<PoolMeasure> m(new PoolMeasure);
  m->pool = &pool;
  // The pool keeps no closed water-volume solid of its own, so the finish and tile are
  // measured unclipped by one; the seats' and stairs' solids still cut them.
  MeshList measured;
  AppendCopies(pool.model(), measured);
  m->attachedParts = AddAttachedParts(pool, objects, measured);
  // Has to run before ComputeVolume, which multiplies by `waterArea` when the floor is level.
  m->ComputeWaterArea();
  m->ComputePerimeter();
  m->ComputeVolume(measured);
  m->ComputeMaterialAreas(measured);
  return m;
}

void PoolMeasure::ComputeWaterArea() {
  // A single seeded entry collects the water; its sums, one or more, are added up below into the
  // total area.
  std::vector<MaterialUsageType> water = {{Pool::kWaterTag, kUsageAllArea, {}}};
  const MaterialRef highlight =
      MakeColorMaterial(kWaterHighlight, Pool::kWaterTag, kHighlightGroup);
  for (const auto& mesh : pool->waterMeshes) {
    if (!mesh) continue;
    AddUsage(*mesh, water);
    highlightMeshes.push_back(Mesh::ShareGeometry(*mesh, highlight));
  }
  waterArea = 0.0f;
  for (const MaterialUsageSum& sum : water.front().sums) waterArea += sum.area;
}

// The boundary of the pool's inner outline less the rims of the pools built before it that
// cut it.
void PoolMeasure::ComputePerimeter() {
  const float top = pool->topY;
  // The pool's own outline runs anticlockwise and the cutting pools' loops clockwise, so a point
  // inside both has the winding number 1 - 1 = 0.
  std::vector<std::vector<DPoint3>> contours = Contours(pool->outlinePaths, top, true);
  const ObjectTable* table = GetObjectTable();
  for (const PoolOverlap& overlap : pool->overlaps) {
    if (!overlap.higher || !table) continue;
    // The reference is looked up afresh; one that resolves to nothing, to another kind of object
    // or to this pool cuts nothing.
    auto* other = dynamic_cast<Pool*>(table->ResolveObject(overlap.ref));
    if (!other || other == pool) continue;
    for (std::vector<DPoint3>& contour : Contours(other->offsetPaths, top, false))
      contours.push_back(std::move(contour));
  }
  // Cleared before the early returns, so an empty outline or a failed tessellation leaves a zero
  // perimeter and no line.
  perimeter = 0.0f;
  perimeterLine.reset();
  if (contours.empty()) return;
  std::vector<std::vector<Point3>> loops;
  DoubleTessellator boundary;
  if (!TessellatePolygonsDouble(boundary, contours.data(), static_cast<int>(contours.size())))
    return;
  boundary.CollectContours(loops);
  for (std::vector<Point3>& loop : loops) {
    // Every point of the loop is lifted to the same height afterwards, for display only. The
    // lengths must be summed before the loops are moved into the line.
    perimeter += GetPolylineLength(loop, true);
    for (Point3& p : loop) p.y = top + kHighlightLift;
  }
  if (!loops.empty())
    perimeterLine = std::make_unique<WideLine>(PoolDecking::MeasureLineStyle(), std::move(loops),
                                               true, kKeepHeight, 0.0f, false, false);
}

// One tree over the triangles of every mesh, so that each ray walks one tree.
double PoolMeasure::SampleVolume(const std::vector<const Mesh*>& meshes, const Box3& box, float top,
                                 float bottom) {
  if (meshes.empty() || box.IsEmpty()) return 0.0;
  const float start = top + kRayMargin;
  // With the top at 0 and the bottom at -60 the rays start at 12 and run 84, down to -72. A length
  // that is not positive ends the sampling with no volume.
  const float length = start - (bottom - kRayMargin);
  if (!(length > 0.0f)) return 0.0;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  for (const Mesh* mesh : meshes) {
    const MeshGeometry& g = mesh->Geometry();
    // Taken before the mesh's vertices are appended, as it shifts the mesh's indices into the
    // joint array: after a first mesh of 4 vertices, index 0 of the second becomes 4.
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), g.vertices.begin(), g.vertices.end());
    for (const uint32_t index : g.indices) indices.push_back(base + index);
  }
  MeshBvh tree;
  tree.Build(vertices.data(), indices.data(), static_cast<int>(vertices.size()),
             static_cast<int>(indices.size()));
  if (tree.IsEmpty()) return 0.0;
  double sum = 0.0;
  // The work grows with the box's area: 200 by 400 inches at a quarter inch is 800 by 1600, or
  // 1,280,000 rays.
  for (float z = box.minZ; z < box.maxZ; z += kCell) {
    for (float x = box.minX; x < box.maxX; x += kCell) {
      BvhRay ray({x, start, z}, {0.0f, -1.0f, 0.0f}, length, false, false);
      // The hit's height is the start less the distance travelled. With the top at 0 and the start
      // at 12, a hit after 60 lies at -48 and adds a depth of 48; a hit above the top is held to
      // 0.
      if (tree.Intersect(vertices.data(), indices.data(), ray))
        sum += std::max(top - (start - ray.bestDistance), 0.0f);
    }
  }
  // The summed depths become a volume through the cell's area, 0.0625 square inches, so a depth of
  // 48 in one cell gives 3 cubic inches.
  return sum * static_cast<double>(kCell) * kCell;
}

// A level floor without seats or stairs: the depth times the water's area; otherwise one ray
// per cell over the pool's box.
void PoolMeasure::ComputeVolume(const MeshList& measured) {
  volume = 0.0;
  const std::vector<Point3>& profile = pool->depthShape.outline.points;
  if (profile.empty()) return;
  // The spread between the lowest and highest profile points tells whether the floor is level; a
  // pool without a profile has already left with volume 0.
  float low = profile.front().y;
  float high = low;
  for (const Point3& p : profile) {
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
  const float top = pool->topY;
  // Heights within an inch count as level, and the lowest one sets the depth: top 0, low -48 and
  // 10,000 square inches of water give 480,000 cubic inches.
  if (attachedParts == 0 && high - low < 1.0f) {
    volume = static_cast<double>(std::max(top - low, 0.0f)) * waterArea;
    return;
  }
  // Only these mesh types can stop a ray; rays pass through all others as if they were not there.
  std::vector<const Mesh*> candidates;
  for (const auto& mesh : measured) {
    const int32_t type = mesh ? PoolMeshTag(*mesh) : -1;
    if (type == 2 || (type >= 6 && type <= 10)) candidates.push_back(mesh.get());
  }
  Box3 box = pool->GetBox3();
  if (box.IsEmpty()) return;
  // Grown only after the empty test, and only sideways, since the rays take their vertical extent
  // from the pool's top and floor bottom.
  box.minX -= kBoxGrow;
  box.maxX += kBoxGrow;
  box.minZ -= kBoxGrow;
  box.maxZ += kBoxGrow;
  volume = SampleVolume(candidates, box, top, pool->floorBottomY);
}

void PoolMeasure::ComputeMaterialAreas(const MeshList& measured) {
  // Pairs of material type and the way its area is counted. The order matters: rows are listed in
  // it, and AddMaterialListItems needs type 4 ahead of the two accent types.
  static constexpr std::pair<int32_t, int32_t> kSeeds[] = {{6, kUsageAllArea},
                                                           {4, kUsageAllArea},
                                                           {3, kUsageAllArea},
                                                           {7, kUsageAllArea},
                                                           {8, kUsageAllArea},
                                                           {9, kUsageAllArea},
                                                           {10, kUsageAllArea},
                                                           {1, kUsagePlanArea},
                                                           {2, kUsagePlanArea},
                                                           {kAccentType, kUsageUpwardArea},
                                                           {kAccentTypeAlt, kUsageUpwardArea}};
  usage.clear();
  for (const auto& [type, kind] : kSeeds) usage.push_back({type, kind, {}});
  for (const auto& mesh : measured)
    if (mesh) AddUsage(*mesh, usage);
  // Pools carry no accents of their own yet: the accent entries stay empty.
  copingArea = tileArea = finishArea = 0.0f;
  for (const MaterialUsageType& entry : usage) {
    const int32_t t = entry.materialType;
    // Several types share one total; the accent types belong to none and stay out of all three.
    float* total = t == 1                            ? &copingArea
                   : (t == 2 || t == 3)              ? &tileArea
                   : (t == 4 || (t >= 6 && t <= 10)) ? &finishArea
                                                     : nullptr;
    if (!total) continue;
    for (const MaterialUsageSum& sum : entry.sums)
      if (sum.area > 0.0f) *total += sum.area;
  }
}

void PoolMeasure::Draw() const {
  if (waterArea > 0.0f)
    for (const auto& mesh : highlightMeshes)
      if (mesh) DrawMesh(*mesh, nullptr, nullptr, nullptr, Matrix::Identity, kUnsortedInstanceable);
  // The height is passed negated, and is the same sum that ComputePerimeter gave the loop points.
  if (perimeter > 0.0f && perimeterLine && pool)
    perimeterLine->Draw(PoolDecking::MeasureLineStyle(), -(pool->topY + kHighlightLift));
}

// The finish that carries accents is listed once, less the accents laid on it; every other
// measured material gives its own row.
void PoolMeasure::AddMaterialListItems(MaterialList& list, Object& owner) const {
  // Finish of 500 with accents of 120 leaves 380. The accents must come after type 4 in `usage`:
  // taken first, they would be clamped to 0 and the full 500 would be listed.
  float finishTop = 0.0f;
  for (const MaterialUsageType& entry : usage) {
    for (const MaterialUsageSum& sum : entry.sums) {
      if (entry.materialType == 4) finishTop += sum.area;
      if (entry.materialType == kAccentType || entry.materialType == kAccentTypeAlt)
        finishTop = std::max(finishTop - sum.area, 0.0f);
    }
  }
  // The first type 4 sum gives the row its texture name and carries the total left over; later
  // type 4 sums keep caption 0 and are skipped.
  bool finishListed = false;
  for (const MaterialUsageType& entry : usage) {
    const int32_t t = entry.materialType;
    for (const MaterialUsageSum& sum : entry.sums) {
      int32_t caption = 0;
      float quantity = sum.area;
      if (t == 1) {
        caption = kMeasureListCopingText;
      } else if (t == 2 || t == 3) {
        caption = kMeasureListTileText;
      } else if (t >= 6 && t <= 10) {
        caption = kMeasureListFinishText;
      } else if (t == kAccentType || t == kAccentTypeAlt) {
        caption = kMeasureListAccentText;
      } else if (t == 4 && !finishListed) {
        finishListed = true;
        caption = kMeasureListFinishText;
        quantity = finishTop;
      }
      if (caption == 0 || !(quantity > 0.0f)) continue;
      list.AddMaterialListItem(owner, kMeasureListGroupText, caption, sum.textureName, quantity,
                               kMeasureAreaUnit, 0.0f);
    }
  }
}

// ---- The pool's side ----------------------------------------------------------------------

namespace {

// Null when the services in use are not a Scene; Calculate then measures the pool without seats or
// stairs.
Scene* MeasureScene() { return dynamic_cast<Scene*>(&GetSceneServices()); }

}  // namespace

void Pool::Calculate() {
  measure.reset();
  Scene* scene = MeasureScene();
  if (!scene) {
    measure = PoolMeasure::Calculate(*this, {});
    return;
  }
  scene->Host().BeginWaitCursor();
  // The list holds still while the seats and stairs are walked.
  SceneObjectList& objects = scene->Objects();
  objects.LockUpdates(true);
  // A copy of the order, taken under the lock, which is held until the measuring is done.
  const std::vector<Object*> order = objects.UpdateOrder();
  measure = PoolMeasure::Calculate(*this, order);
  // The lock and the wait cursor are ended by plain calls, so a return added above would have to
  // end both itself.
  objects.LockUpdates(false);
  scene->Host().EndWaitCursor();
}

void Pool::DropMeasure() { measure.reset(); }

void Pool::AddToMaterialList(MaterialList& list) {
  // Measured afresh for the rows and dropped afterwards, so a measure that was on display goes
  // too.
  Calculate();
  if (measure) measure->AddMaterialListItems(list, *this);
  DropMeasure();
}

void Pool::SetSelected(bool selected) {
  // Compared before the base class takes the new state; selecting an already selected pool keeps
  // its measure.
  if (selected != IsSelected()) DropMeasure();
  Object::SetSelected(selected);
}

}  // namespace caldrix
