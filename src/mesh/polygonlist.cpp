#include "mesh/polygonlist.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <utility>

#include "foundation/geometry/convexpolygonoverlap.h"
#include "foundation/math/triangles.h"
#include "mesh/bspnode3.h"
#include "mesh/meshbuilder.h"
#include "mesh/weld.h"

namespace caldrix {

namespace {

bool BoundsApart(const DBox3& a, const DBox3& b) {
  return a.minX > b.maxX || b.minX > a.maxX || a.minY > b.maxY || b.minY > a.maxY ||
         a.minZ > b.maxZ || b.minZ > a.maxZ;
}

DPoint3 NormalOf(const DPlane& plane) { return {plane.a, plane.b, plane.c}; }

// A uniform grid over the bounds of the cutting faces, so that each face is tested only
// against the cutting faces near it. Candidates come back in list order, which keeps the
// cutting order (and so the pieces) the same as testing every face.
class CutterGrid {
 public:
  explicit CutterGrid(const std::vector<std::unique_ptr<CsgPolygon>>& polygons) {
    for (const auto& polygon : polygons) {
      const DBox3& b = polygon->bounds;
      box_.AddPoint({b.minX, b.minY, b.minZ});
      box_.AddPoint({b.maxX, b.maxY, b.maxZ});
    }
    if (polygons.empty()) return;
    const double cells = std::max(1.0, std::cbrt(static_cast<double>(polygons.size())));
    const double size[3] = {box_.maxX - box_.minX, box_.maxY - box_.minY, box_.maxZ - box_.minZ};
    for (int axis = 0; axis < 3; ++axis) {
      count_[axis] = std::clamp(static_cast<int>(cells), 1, 64);
      step_[axis] = size[axis] > 0.0 ? size[axis] / count_[axis] : 1.0;
    }
    cells_.resize(static_cast<size_t>(count_[0]) * count_[1] * count_[2]);
    for (size_t i = 0; i < polygons.size(); ++i) {
      int lo[3];
      int hi[3];
      Range(polygons[i]->bounds, lo, hi);
      for (int x = lo[0]; x <= hi[0]; ++x) {
        for (int y = lo[1]; y <= hi[1]; ++y) {
          for (int z = lo[2]; z <= hi[2]; ++z) {
            cells_[Cell(x, y, z)].push_back(static_cast<int32_t>(i));
          }
        }
      }
    }
  }

  // The cutting faces whose cells meet `bounds`, ascending.
  void Candidates(const DBox3& bounds, std::vector<int32_t>& out) const {
    out.clear();
    if (cells_.empty() || BoundsApart(bounds, box_)) return;
    int lo[3];
    int hi[3];
    Range(bounds, lo, hi);
    for (int x = lo[0]; x <= hi[0]; ++x) {
      for (int y = lo[1]; y <= hi[1]; ++y) {
        for (int z = lo[2]; z <= hi[2]; ++z) {
          const std::vector<int32_t>& cell = cells_[Cell(x, y, z)];
          out.insert(out.end(), cell.begin(), cell.end());
        }
      }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }

 private:
  size_t Cell(int x, int y, int z) const {
    return (static_cast<size_t>(x) * count_[1] + y) * count_[2] + z;
  }
  int Index(double value, int axis, double origin) const {
    const int i = static_cast<int>(std::floor((value - origin) / step_[axis]));
    return std::clamp(i, 0, count_[axis] - 1);
  }
  void Range(const DBox3& b, int lo[3], int hi[3]) const {
    lo[0] = Index(b.minX, 0, box_.minX);
    lo[1] = Index(b.minY, 1, box_.minY);
    lo[2] = Index(b.minZ, 2, box_.minZ);
    hi[0] = Index(b.maxX, 0, box_.minX);
    hi[1] = Index(b.maxY, 1, box_.minY);
    hi[2] = Index(b.maxZ, 2, box_.minZ);
  }

  DBox3 box_;
  int count_[3] = {1, 1, 1};
  double step_[3] = {1.0, 1.0, 1.0};
  std::vector<std::vector<int32_t>> cells_;
};

// Cuts the chain's first face, and every piece cut from it, by the cutting faces it meets.
void SplitChainByPolygons(std::vector<std::unique_ptr<CsgPolygon>>& chain,
                          const std::vector<std::unique_ptr<CsgPolygon>>& cutters,
                          const CutterGrid& grid, std::vector<int32_t>& candidates) {
  // Pieces lie within the first face, so its candidates serve the whole chain.
  grid.Candidates(chain.front()->bounds, candidates);
  // Only the cutters whose boxes meet the face's can meet it or its pieces.
  const DBox3 whole = chain.front()->bounds;
  candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                  [&](int32_t index) {
                                    return BoundsApart(whole,
                                                       cutters[static_cast<size_t>(index)]->bounds);
                                  }),
                   candidates.end());
  chain.front()->clearOfOther = candidates.empty();
  for (size_t i = 0; i < chain.size(); ++i) {
    for (int32_t index : candidates) {
      CsgPolygon& p = *chain[i];
      const CsgPolygon& q = *cutters[static_cast<size_t>(index)];
      if (BoundsApart(p.bounds, q.bounds)) continue;
      if (!ConvexPolygonsOverlap(p.corners, NormalOf(p.plane), q.corners, NormalOf(q.plane))) {
        continue;
      }
      if (std::unique_ptr<CsgPolygon> piece = p.SplitByPlane(q.plane, q.planeIndex)) {
        chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(piece));
      }
    }
  }
}

// Corners of the result closer than this in position, normal and texture coordinates are one.
constexpr float kCsgWeldTolerance = 1e-5f;

// How far behind a face its ray starts, so that the faces of the other operand it lies on are
// met; crossings up to the face itself are not counted.
constexpr double kRayBehind = 1e-4;

// Casts the ray of one face through the other operand's tree. The ray starts at the face's
// centroid; when that lies on an edge line of a face of the other operand in the same plane
// (a shared edge of two coplanar faces, or just beside one), points halfway to the first
// corners are tried: cutting leaves each face wholly on or wholly off the faces it lies on,
// so any point inside it tells.
RayCount CastFromFace(BspNode3& tree, const CsgPolygon& polygon, double rayLength) {
  const DPoint3 n = NormalOf(polygon.plane);
  DPoint3 centroid;
  for (const DMeshVertex& v : polygon.corners) centroid = centroid + v.position;
  centroid = centroid * (1.0 / static_cast<double>(polygon.corners.size()));
  const size_t others = std::min<size_t>(polygon.corners.size(), 3);
  RayCount count;
  for (size_t k = 0; k <= others; ++k) {
    const DPoint3 from = k == 0 ? centroid : (centroid + polygon.corners[k - 1].position) * 0.5;
    RayCountQuery query;
    query.start = from - n * kRayBehind;
    query.end = query.start + n * rayLength;
    query.direction = query.end - query.start;
    query.direction.Normalize();
    query.countFrom = kRayBehind;
    query.stopWhenStartUnclear = k < others;
    count = tree.CountCrossings(query);
    if (!count.startUnclear) break;
  }
  return count;
}

// Numbers the patches of faces clear of the other operand that hang together by shared
// edges (corners equal to the bit); -1 for the others. Returns the number of patches.
int32_t NumberClearPatches(const std::vector<std::unique_ptr<CsgPolygon>>& polygons,
                           std::vector<int32_t>& patch) {
  struct PositionHash {
    size_t operator()(const DPoint3& p) const {
      const std::hash<double> h;
      return h(p.x) * 73856093u ^ h(p.y) * 19349663u ^ h(p.z) * 83492791u;
    }
  };
  struct PositionEqual {
    bool operator()(const DPoint3& a, const DPoint3& b) const {
      return a.x == b.x && a.y == b.y && a.z == b.z;
    }
  };
  std::unordered_map<DPoint3, uint32_t, PositionHash, PositionEqual> corners;
  std::unordered_map<uint64_t, int32_t> edges;
  std::vector<int32_t> parent(polygons.size(), -1);
  const auto root = [&](int32_t i) {
    while (parent[static_cast<size_t>(i)] != i) {
      parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
      i = parent[static_cast<size_t>(i)];
    }
    return i;
  };
  std::vector<uint32_t> ids;
  for (size_t i = 0; i < polygons.size(); ++i) {
    const CsgPolygon& polygon = *polygons[i];
    if (!polygon.clearOfOther) continue;
    const auto self = static_cast<int32_t>(i);
    parent[i] = self;
    ids.clear();
    for (const DMeshVertex& v : polygon.corners) {
      ids.push_back(
          corners.try_emplace(v.position, static_cast<uint32_t>(corners.size())).first->second);
    }
    for (size_t k = 0; k < ids.size(); ++k) {
      const uint32_t a = ids[k];
      const uint32_t b = ids[(k + 1) % ids.size()];
      const uint64_t key = a < b ? (uint64_t{a} << 32 | b) : (uint64_t{b} << 32 | a);
      const auto [it, added] = edges.try_emplace(key, self);
      if (!added) {
        const int32_t x = root(it->second);
        const int32_t y = root(self);
        if (x != y) parent[static_cast<size_t>(std::max(x, y))] = std::min(x, y);
      }
    }
  }
  patch.assign(polygons.size(), -1);
  std::vector<int32_t> numberOfRoot(polygons.size(), -1);
  int32_t patches = 0;
  for (size_t i = 0; i < polygons.size(); ++i) {
    if (parent[i] < 0) continue;
    int32_t& number = numberOfRoot[static_cast<size_t>(root(static_cast<int32_t>(i)))];
    if (number < 0) number = patches++;
    patch[i] = number;
  }
  return patches;
}

}  // namespace

size_t DPlaneMap::Hash::operator()(const DPlane& p) const {
  // Zero and minus zero are equal planes, so they must hash alike.
  const auto bits = [](double v) { return std::hash<double>()(v == 0.0 ? 0.0 : v); };
  size_t h = bits(p.a);
  for (const double v : {p.b, p.c, p.d}) h = h * 1000003u ^ bits(v);
  return h;
}

int32_t DPlaneMap::Find(const DPlane& plane) {
  const auto [it, added] = numbers_.try_emplace(plane, static_cast<int32_t>(planes.size()));
  if (added) planes.push_back(plane);
  return it->second;
}

void PolygonList::AddMeshes(const std::vector<const Mesh*>& meshes) {
  for (const Mesh* mesh : meshes) {
    if (!mesh) continue;
    const int32_t material = FindOrAddMaterial(mesh->GetMaterial());
    const MeshGeometry& geometry = mesh->Geometry();
    const size_t indexCount = geometry.indices.size() / 3 * 3;
    for (size_t i = 0; i < indexCount; i += 3) {
      std::vector<DMeshVertex> corners(3);
      for (size_t k = 0; k < 3; ++k) {
        const MeshVertex& v = geometry.vertices[geometry.indices[i + k]];
        corners[k] = {ToDPoint3(v.position), ToDPoint3(v.normal), v.u, v.v};
      }
      AddPolygon(std::move(corners), material);
    }
  }
}

void PolygonList::AddPointLists(const std::vector<std::vector<DPoint3>>& polygons) {
  for (const std::vector<DPoint3>& points : polygons) {
    std::vector<DMeshVertex> corners;
    corners.reserve(points.size());
    for (const DPoint3& p : points) corners.push_back({p, {0.0, 1.0, 0.0}, 0.0, 0.0});
    AddPolygon(std::move(corners), -1);
  }
}

void PolygonList::AddPolygon(std::vector<DMeshVertex> corners, int32_t material) {
  if (corners.size() < 3) return;  // no face, and no plane to file it under
  DPlane plane;
  ComputePolygonDPlane(plane, &corners.data()->position, static_cast<int>(corners.size()),
                       sizeof(DMeshVertex));
  if (plane.a * plane.a + plane.b * plane.b + plane.c * plane.c < 0.0001) return;
  const int32_t index = planes_->Find(plane);
  polygons_.push_back(std::make_unique<CsgPolygon>(index, plane, material, std::move(corners)));
}

int32_t PolygonList::FindOrAddMaterial(const MaterialRef& material) {
  for (size_t i = 0; i < materials_.size(); ++i) {
    if (materials_[i] == material) return static_cast<int32_t>(i);
  }
  materials_.push_back(material);
  return static_cast<int32_t>(materials_.size() - 1);
}

void PolygonList::Clear() {
  polygons_.clear();
  materials_.clear();
}

void PolygonList::ToMeshes(MeshList& out) const {
  for (size_t m = 0; m < materials_.size(); ++m) {
    MeshBuilder builder(true);
    for (const auto& polygon : polygons_) {
      if (polygon->material == static_cast<int32_t>(m)) builder.AddConvexPolygon(polygon->corners);
    }
    if (builder.indices.empty()) continue;
    // Welded, dropping only triangles without a face normal: a thin sliver along a seam is
    // still part of the surface, and leaving it out would open the solid there.
    WeldVertices(builder.weldList, builder.welded, builder.indices, kCsgWeldTolerance);
    if (std::unique_ptr<Mesh> mesh =
            Mesh::Create(materials_[m], builder.indices, builder.weldList)) {
      out.push_back(std::move(mesh));
    }
  }
}

void PolygonList::ToPointLists(std::vector<std::vector<DPoint3>>& out) const {
  for (const auto& polygon : polygons_) {
    std::vector<DPoint3>& points = out.emplace_back();
    points.reserve(polygon->corners.size());
    for (const DMeshVertex& v : polygon->corners) points.push_back(v.position);
  }
}

void PolygonList::SplitByPolygons(const PolygonList& other) {
  std::vector<std::vector<std::unique_ptr<CsgPolygon>>> chains(polygons_.size());
  for (size_t i = 0; i < polygons_.size(); ++i) chains[i].push_back(std::move(polygons_[i]));
  polygons_.clear();
  const CutterGrid grid(other.polygons_);
  tbb::parallel_for(tbb::blocked_range<size_t>(0, chains.size(), 16),
                    [&](const tbb::blocked_range<size_t>& range) {
                      std::vector<int32_t> candidates;
                      for (size_t i = range.begin(); i != range.end(); ++i) {
                        SplitChainByPolygons(chains[i], other.polygons_, grid, candidates);
                      }
                    });
  for (auto& chain : chains) {
    for (auto& polygon : chain) polygons_.push_back(std::move(polygon));
  }
}

void PolygonList::Classify(BspNode3& tree, bool keepOutside, bool dropCoplanarSame,
                           bool dropCoplanarOpposite, double rayLength) {
  std::vector<int32_t> patch;
  // Per patch: -1 not asked yet, else whether its faces stay.
  std::vector<int8_t> patchKeeps(static_cast<size_t>(NumberClearPatches(polygons_, patch)), -1);
  std::vector<std::unique_ptr<CsgPolygon>> kept;
  kept.reserve(polygons_.size());
  for (size_t i = 0; i < polygons_.size(); ++i) {
    int8_t* known = patch[i] < 0 ? nullptr : &patchKeeps[static_cast<size_t>(patch[i])];
    bool keep = false;
    if (known && *known >= 0) {
      keep = *known != 0;
    } else {
      const RayCount count = CastFromFace(tree, *polygons_[i], rayLength);
      if (count.coplanar == 0) {
        const bool inside = count.crossings % 2 == 1;
        keep = inside != keepOutside;
        if (known) *known = keep ? 1 : 0;
      } else if (count.coplanar > 0) {
        keep = !dropCoplanarSame;
      } else {
        keep = !dropCoplanarOpposite;
      }
    }
    if (keep) kept.push_back(std::move(polygons_[i]));
  }
  polygons_ = std::move(kept);
}

void PolygonList::Merge(const PolygonList& other, bool flip) {
  for (const auto& source : other.polygons_) {
    auto copy = std::make_unique<CsgPolygon>(*source);
    copy->splitPlanes.clear();
    copy->clearOfOther = false;
    if (flip) copy->Flip();
    copy->material =
        source->material < 0
            ? -1
            : FindOrAddMaterial(other.materials_[static_cast<size_t>(source->material)]);
    polygons_.push_back(std::move(copy));
  }
}

void PolygonList::AddToTree(BspNode3& tree) const {
  tree.ReservePolygons(polygons_.size());
  for (const auto& polygon : polygons_) tree.AddPolygon(polygon->corners, polygon->plane);
}

}  // namespace caldrix
