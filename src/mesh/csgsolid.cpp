#include "mesh/csgsolid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace caldrix {

namespace {

// The box of both operands is grown by the single-precision 0.1.
constexpr double kCsgBoxGrow = static_cast<double>(0.1f);

struct Switches {
  bool keepOutside;
  bool dropSame;
  bool dropOpposite;
};

}  // namespace

CsgSolid::CsgSolid() : listA_(planes_), listB_(planes_) {}

CsgSolid::~CsgSolid() = default;

void CsgSolid::SetOperand(const std::vector<const Mesh*>& meshes, bool skipFirstTree) {
  skipFirstTree_ = skipFirstTree;
  listA_.Clear();
  listA_.AddMeshes(meshes);
  treeA_.Clear();
  if (!skipFirstTree_) {
    listA_.AddToTree(treeA_);
    treeA_.Build(0);
  }
}

void CsgSolid::SetSecondOperand(const std::vector<const Mesh*>& meshes) {
  listB_.Clear();
  listB_.AddMeshes(meshes);
  BuildBsp();
}

void CsgSolid::BuildBsp() {
  treeB_.Clear();
  listB_.AddToTree(treeB_);
  treeB_.Build(0);
}

void CsgSolid::Run(CsgOperation operation) {
  listA_.SplitByPolygons(listB_);
  if (operation != CsgOperation::CsgClip) listB_.SplitByPolygons(listA_);

  DBox3 box;
  for (const PolygonList* list : {&listA_, &listB_}) {
    for (const auto& polygon : list->Polygons()) {
      if (polygon->bounds.IsEmpty()) continue;
      box.AddPoint({polygon->bounds.minX, polygon->bounds.minY, polygon->bounds.minZ});
      box.AddPoint({polygon->bounds.maxX, polygon->bounds.maxY, polygon->bounds.maxZ});
    }
  }
  double rayLength = 1.0;
  if (!box.IsEmpty()) {
    const DPoint3 diagonal{box.maxX - box.minX + 2 * kCsgBoxGrow,
                           box.maxY - box.minY + 2 * kCsgBoxGrow,
                           box.maxZ - box.minZ + 2 * kCsgBoxGrow};
    rayLength = std::sqrt(Dot(diagonal, diagonal)) + 1.0;
  }

  Switches a{};
  Switches b{};
  bool classifyB = true;
  bool flipB = false;
  bool merge = true;
  switch (operation) {
    case CsgOperation::CsgUnion:
      a = {true, false, true};
      b = {true, true, true};
      break;
    case CsgOperation::CsgSubtract:
      a = {true, true, false};
      b = {false, true, true};
      flipB = true;
      break;
    case CsgOperation::CsgIntersect:
      a = {false, false, true};
      b = {false, true, true};
      break;
    case CsgOperation::CsgClip:
      a = {true, true, true};
      classifyB = false;
      merge = false;
      break;
    default:
      listA_.Merge(listB_, false);
      return;
  }
  listA_.Classify(treeB_, a.keepOutside, a.dropSame, a.dropOpposite, rayLength);
  if (classifyB) listB_.Classify(treeA_, b.keepOutside, b.dropSame, b.dropOpposite, rayLength);
  if (merge) listA_.Merge(listB_, flipB);
}

namespace {

constexpr double kSolidWeldStep = 1e-4;
constexpr double kSolidLineTolerance = 1e-4;

struct Edge {
  DPoint3 from;
  DPoint3 to;
};

// Whether the stretch of `edge` is covered by exactly two of `edges` running opposite ways.
bool EdgeCovered(const Edge& edge, const std::vector<Edge>& edges) {
  const DPoint3 along = edge.to - edge.from;
  const double length = std::sqrt(Dot(along, along));
  if (length <= 0.0) return true;
  // (parameter along `edge`, change of the signed sum, change of the count)
  std::vector<std::tuple<double, int, int>> events;
  for (const Edge& other : edges) {
    // The two lie on one line when the shorter one's ends lie on the longer one's line: the
    // direction of a short edge, taken from corners rounded to single precision, is too rough
    // to place the far ends of a long one.
    const DPoint3 otherAlong = other.to - other.from;
    const bool edgeLonger = length * length >= Dot(otherAlong, otherAlong);
    const Edge& line = edgeLonger ? edge : other;
    const Edge& ends = edgeLonger ? other : edge;
    DPoint3 dir = line.to - line.from;
    if (dir.Normalize() <= 0.0) continue;
    const auto offLine = [&](const DPoint3& p) {
      const DPoint3 r = p - line.from;
      const DPoint3 across = r - dir * Dot(r, dir);
      return Dot(across, across) > kSolidLineTolerance * kSolidLineTolerance;
    };
    if (offLine(ends.from) || offLine(ends.to)) continue;
    // Both projected onto the line, then measured from `edge.from` towards `edge.to`.
    const double e0 = Dot(edge.from - line.from, dir);
    const double e1 = Dot(edge.to - line.from, dir);
    const double forward = e1 >= e0 ? 1.0 : -1.0;
    double t0 = (Dot(other.from - line.from, dir) - e0) * forward;
    double t1 = (Dot(other.to - line.from, dir) - e0) * forward;
    const double span = (e1 - e0) * forward;
    const int sign = t1 > t0 ? 1 : -1;
    if (t0 > t1) std::swap(t0, t1);
    t0 = std::max(t0, 0.0);
    t1 = std::min(t1, span);
    // Short stretches count too: a gap is a stretch longer than the weld step that is not
    // covered twice, and pieces shorter than it may well cover one together.
    if (t1 <= t0) continue;
    events.emplace_back(t0, sign, 1);
    events.emplace_back(t1, -sign, -1);
  }
  std::sort(events.begin(), events.end());
  int sum = 0;
  int count = 0;
  double last = 0.0;
  for (const auto& [t, dSum, dCount] : events) {
    if (t - last > kSolidWeldStep && (sum != 0 || count != 2)) return false;
    sum += dSum;
    count += dCount;
    last = std::max(last, t);
  }
  return length - last <= kSolidWeldStep;
}

}  // namespace

bool IsClosedSolid(const std::vector<const Mesh*>& meshes) {
  // Corners are welded to a grid, so that triangles sharing an edge share its two numbers.
  std::map<std::array<long long, 3>, int32_t> numbers;
  std::vector<DPoint3> positions;
  const auto number = [&](const Point3& p) {
    const std::array<long long, 3> key = {std::llround(p.x / kSolidWeldStep),
                                          std::llround(p.y / kSolidWeldStep),
                                          std::llround(p.z / kSolidWeldStep)};
    const auto [it, added] = numbers.try_emplace(key, static_cast<int32_t>(positions.size()));
    if (added) positions.push_back(ToDPoint3(p));
    return it->second;
  };
  // Per undirected edge: the signed count (one way +1, the other -1) and the count.
  std::unordered_map<uint64_t, std::pair<int, int>> edges;
  bool any = false;
  for (const Mesh* mesh : meshes) {
    if (!mesh) continue;
    const MeshGeometry& geometry = mesh->Geometry();
    for (size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
      int32_t corner[3];
      for (int k = 0; k < 3; ++k) {
        corner[k] = number(geometry.vertices[geometry.indices[i + k]].position);
      }
      if (corner[0] == corner[1] || corner[1] == corner[2] || corner[2] == corner[0]) continue;
      any = true;
      for (int k = 0; k < 3; ++k) {
        const uint32_t a = static_cast<uint32_t>(corner[k]);
        const uint32_t b = static_cast<uint32_t>(corner[(k + 1) % 3]);
        const uint64_t key = a < b ? (uint64_t{a} << 32 | b) : (uint64_t{b} << 32 | a);
        std::pair<int, int>& entry = edges[key];
        entry.first += a < b ? 1 : -1;
        entry.second += 1;
      }
    }
  }
  if (!any) return false;
  // Edges shared cleanly need nothing more; the rest (corners lying on other edges, or faults)
  // are checked stretch by stretch along their lines.
  std::vector<Edge> loose;
  for (const auto& [key, entry] : edges) {
    if (entry.first == 0 && entry.second == 2) continue;
    const DPoint3& a = positions[key >> 32];
    const DPoint3& b = positions[key & 0xffffffffu];
    // Each use of the edge takes part, running the way it was used.
    for (int k = 0; k < entry.second; ++k) {
      const int forward = (entry.second + entry.first) / 2;
      loose.push_back(k < forward ? Edge{a, b} : Edge{b, a});
    }
  }
  for (const Edge& edge : loose) {
    if (!EdgeCovered(edge, loose)) return false;
  }
  return true;
}

}  // namespace caldrix
