#include "outline/planebsp.h"

#include <utility>

#include "foundation/math/triangles.h"
#include "outline/polygonclip.h"

namespace caldrix {

namespace {

// Triangle planes closer than this in every coefficient share one entry.
constexpr double kSamePlane = static_cast<double>(kSideTolerance);

// A polygon of the mesh while the tree is built: its points and the index of its plane.
struct BuildPolygon {
  int32_t planeIndex = 0;
  std::vector<DPoint3> points;
};

// Sorts a polygon to the front or back list of a splitting plane, cutting it when it crosses
// the plane. A polygon in the plane (facing either way) is bounded by the node and dropped,
// as is a cut part of fewer than 3 points.
void SplitBuildPolygon(BuildPolygon&& polygon, const DPlane& plane,
                       std::vector<BuildPolygon>& front, std::vector<BuildPolygon>& back,
                       std::vector<DPoint3>& frontPart, std::vector<DPoint3>& backPart) {
  const int side = SplitDPolygonByPlane(
      plane, polygon.points.data(), static_cast<int>(polygon.points.size()), frontPart, backPart);
  if (side > 0) {
    front.push_back(std::move(polygon));
  } else if (side < 0) {
    back.push_back(std::move(polygon));
  } else {
    if (frontPart.size() >= 3) front.push_back({polygon.planeIndex, frontPart});
    if (backPart.size() >= 3) back.push_back({polygon.planeIndex, backPart});
  }
}

Box3 BoundsOf(const std::vector<DMeshVertex>& polygon) {
  Box3 box;
  for (const DMeshVertex& v : polygon) box.AddPoint(ToPoint3(v.position));
  return box;
}

// Strict comparisons: boxes that only touch still overlap.
bool Overlap(const Box3& a, const Box3& b) {
  return !(a.maxX < b.minX || a.minX > b.maxX || a.maxY < b.minY || a.minY > b.maxY ||
           a.maxZ < b.minZ || a.minZ > b.maxZ);
}

}  // namespace

void PlaneBsp::Clear() {
  planes_.clear();
  nodes_.clear();
  bounds_ = Box3{};
}

void PlaneBsp::BuildConvex(const std::vector<Plane>& planes) {
  Clear();
  if (planes.empty()) return;
  const int32_t count = static_cast<int32_t>(planes.size());
  for (int32_t k = 0; k < count; ++k) {
    const Plane& p = planes[k];
    planes_.push_back({p.a, p.b, p.c, p.d});
    nodes_.push_back({k, -1, k + 1 < count ? k + 1 : -1});
  }
  bounds_ = {-9999999.0f, -9999999.0f, -9999999.0f, 9999999.0f, 9999999.0f, 9999999.0f};
}

void PlaneBsp::BuildFromMesh(const MeshVertex* vertices, int vertexCount, const uint32_t* indices,
                             int indexCount) {
  Clear();
  if (vertexCount <= 0 || indexCount < 3) return;
  std::vector<BuildPolygon> polygons;
  polygons.reserve(indexCount / 3);
  for (int k = 0; k + 2 < indexCount; k += 3) {
    const uint32_t i0 = indices[k], i1 = indices[k + 1], i2 = indices[k + 2];
    const auto limit = static_cast<uint32_t>(vertexCount);
    if (i0 >= limit || i1 >= limit || i2 >= limit) continue;
    BuildPolygon polygon;
    polygon.points = {ToDPoint3(vertices[i0].position), ToDPoint3(vertices[i1].position),
                      ToDPoint3(vertices[i2].position)};
    // A degenerate triangle has no plane: as a splitter it would count every other polygon
    // as lying in its plane and so drop the whole solid.
    if (!IsTriangleNonDegenerateDouble(polygon.points[0], polygon.points[1], polygon.points[2])) {
      continue;
    }
    DPlane plane;
    ComputePolygonDPlane(plane, polygon.points.data(), 3, sizeof(DPoint3));
    int32_t index = 0;
    const int32_t planeCount = static_cast<int32_t>(planes_.size());
    while (index < planeCount && !planes_[index].NearlyEquals(plane, kSamePlane)) ++index;
    if (index == planeCount) planes_.push_back(plane);
    polygon.planeIndex = index;
    polygons.push_back(std::move(polygon));
  }

  for (int i = 0; i < vertexCount; ++i) bounds_.AddPoint(vertices[i].position);
  bounds_.minX -= 1.0f;
  bounds_.minY -= 1.0f;
  bounds_.minZ -= 1.0f;
  bounds_.maxX += 1.0f;
  bounds_.maxY += 1.0f;
  bounds_.maxZ += 1.0f;
  if (polygons.empty()) return;

  // Each node takes the plane of the first polygon of its list and splits the others into
  // the lists of its children.
  struct Task {
    int32_t node;
    std::vector<BuildPolygon> polygons;
  };
  std::vector<Task> stack;
  nodes_.push_back({});
  stack.push_back({0, std::move(polygons)});
  std::vector<DPoint3> frontPart;
  std::vector<DPoint3> backPart;
  while (!stack.empty()) {
    Task task = std::move(stack.back());
    stack.pop_back();
    const int32_t planeIndex = task.polygons.front().planeIndex;
    nodes_[task.node].planeIndex = planeIndex;
    const DPlane plane = planes_[planeIndex];
    std::vector<BuildPolygon> front;
    std::vector<BuildPolygon> back;
    for (size_t i = 1; i < task.polygons.size(); ++i) {
      SplitBuildPolygon(std::move(task.polygons[i]), plane, front, back, frontPart, backPart);
    }
    if (!front.empty()) {
      nodes_[task.node].front = static_cast<int32_t>(nodes_.size());
      nodes_.push_back({});
      stack.push_back({nodes_[task.node].front, std::move(front)});
    }
    if (!back.empty()) {
      nodes_[task.node].back = static_cast<int32_t>(nodes_.size());
      nodes_.push_back({});
      stack.push_back({nodes_[task.node].back, std::move(back)});
    }
  }
}

void PlaneBsp::ClipPolygon(const std::vector<DMeshVertex>& polygon,
                           std::vector<std::vector<DMeshVertex>>& result) const {
  struct Work {
    int32_t node;
    std::vector<DMeshVertex> polygon;
  };
  // Front parts are followed first, so pieces come out in depth-first order.
  std::vector<Work> stack;
  stack.push_back({0, polygon});
  std::vector<DMeshVertex> front;
  std::vector<DMeshVertex> back;
  while (!stack.empty()) {
    Work work = std::move(stack.back());
    stack.pop_back();
    const Node& node = nodes_[work.node];
    const int side = SplitDMeshPolygonByPlane(planes_[node.planeIndex], work.polygon.data(),
                                              static_cast<int>(work.polygon.size()), front, back);
    if (side < 0) {
      back = std::move(work.polygon);
      front.clear();
    } else if (side > 0 || (front.empty() && back.empty())) {
      // In front, or lying in the plane.
      front = std::move(work.polygon);
      back.clear();
    }
    if (!back.empty() && node.back >= 0) stack.push_back({node.back, std::move(back)});
    if (front.empty()) continue;
    if (node.front >= 0) {
      stack.push_back({node.front, std::move(front)});
    } else {
      result.push_back(std::move(front));
    }
  }
}

void PlaneBsp::ClipDMeshPolygons(std::vector<std::vector<DMeshVertex>>& polygons) const {
  if (polygons.empty() || nodes_.empty()) return;
  std::vector<std::vector<DMeshVertex>> result;
  result.reserve(polygons.size());
  for (auto& polygon : polygons) {
    if (!Overlap(BoundsOf(polygon), bounds_)) {
      result.push_back(std::move(polygon));
    } else {
      ClipPolygon(polygon, result);
    }
  }
  polygons = std::move(result);
}

void PlaneBsp::ClipMeshPolygons(std::vector<std::vector<MeshVertex>>& polygons) const {
  if (polygons.empty() || nodes_.empty()) return;
  std::vector<std::vector<MeshVertex>> result;
  result.reserve(polygons.size());
  std::vector<DMeshVertex> precise;
  std::vector<std::vector<DMeshVertex>> pieces;
  for (auto& polygon : polygons) {
    Box3 box;
    for (const MeshVertex& v : polygon) box.AddPoint(v.position);
    if (!Overlap(box, bounds_)) {
      result.push_back(std::move(polygon));
      continue;
    }
    precise.clear();
    for (const MeshVertex& v : polygon) {
      precise.push_back({ToDPoint3(v.position), ToDPoint3(v.normal), v.u, v.v});
    }
    pieces.clear();
    ClipPolygon(precise, pieces);
    for (const auto& piece : pieces) {
      std::vector<MeshVertex>& out = result.emplace_back();
      out.reserve(piece.size());
      for (const DMeshVertex& v : piece) out.push_back(v.ToMeshVertex());
    }
  }
  polygons = std::move(result);
}

}  // namespace caldrix
