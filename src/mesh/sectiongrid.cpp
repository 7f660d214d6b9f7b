/*
 * Sorts a loose list of vertices into a grid of columns, each a cross-section at one x, and stamps
 * out stretched copies of it. FromVertices welds, sorts and splits the vertices, then groups the
 * rows into segments by whether the section runs mainly along +z. Instantiate only reads the
 * stored columns and size, so one grid can serve many copies, but FromVertices has to run first.
 */
#include "mesh/sectiongrid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "foundation/math/box3.h"
#include "mesh/weld.h"

namespace caldrix {

namespace {

constexpr float kSectionWeldTolerance = 0.01f;
constexpr float kColumnTolerance = 0.1f;
constexpr float kBottomHeight = 0.01f;
constexpr float kLowestHeight = 0.5f;
constexpr float kAlongZ = 0.8f;

// A flat model has no extent to stretch along that axis, so it keeps its coordinates there.
float Scale(float target, float extent) { return extent != 0.0f ? target / extent : 1.0f; }

}  // namespace

// The comparisons are exact on purpose: with a tolerance this would no longer be the strict weak
// ordering that std::sort requires.
bool CompareVerticesXZY(const MeshVertex& a, const MeshVertex& b) {
  if (a.position.x != b.position.x) return a.position.x < b.position.x;
  if (a.position.z != b.position.z) return a.position.z < b.position.z;
  return a.position.y < b.position.y;
}

// An empty list leaves the previous grid in place. When the vertices don't divide into equal
// columns, the grid is left without columns, though `size` is already the new one.
void SectionGrid::FromVertices(const std::vector<MeshVertex>& vertices) {
  if (vertices.empty()) return;
  columns.clear();
  segmentAlongZ.clear();
  rowSegment.clear();

  std::vector<Point3> positions;
  positions.reserve(vertices.size());
  std::vector<int32_t> indices;
  indices.reserve(vertices.size());
  Box3 box;
  for (const MeshVertex& v : vertices) {
    indices.push_back(static_cast<int32_t>(positions.size()));
    positions.push_back(v.position);
    box.AddPoint(v.position);
  }
  // Taken before low vertices are raised further down, so Instantiate scales by the extents of the
  // input.
  size = box.Max() - box.Min();

  bool welded = false;
  WeldVerticesLayout2(positions, welded, indices, kSectionWeldTolerance, false);
  std::vector<MeshVertex> distinct(positions.size());
  for (size_t j = 0; j < positions.size(); ++j) distinct[j].position = positions[j];
  // After the weld, `indices` maps each input vertex to its distinct position. Where several share
  // one, the last gives its normal and texture coordinates.
  for (size_t i = 0; i < vertices.size(); ++i) {
    MeshVertex& target = distinct[static_cast<size_t>(indices[i])];
    target.normal = vertices[i].normal;
    target.u = vertices[i].u;
    target.v = vertices[i].v;
  }

  // A bottom vertex on the far edge shares its z with the top vertex above it; it is sorted
  // as if it lay a unit further, so that the cross-section runs over the top first and ends
  // at the bottom.
  struct Sorted {
    MeshVertex vertex;
    float z;
  };
  std::vector<Sorted> sorted;
  sorted.reserve(distinct.size());
  for (const MeshVertex& v : distinct) {
    Sorted s{v, v.position.z};
    // With the far edge at z 10, a bottom vertex there sorts at 11, behind a top vertex at y 3; by
    // y alone it would come first. The true z is put back after the sort.
    if (v.position.y < kBottomHeight && v.position.z >= box.maxZ - kBottomHeight) {
      s.vertex.position.z += 1.0f;
    }
    sorted.push_back(s);
  }
  std::sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
    return CompareVerticesXZY(a.vertex, b.vertex);
  });
  for (size_t i = 0; i < sorted.size(); ++i) {
    distinct[i] = sorted[i].vertex;
    distinct[i].position.z = sorted[i].z;
  }

  const float firstX = distinct[0].position.x;
  size_t length = 0;
  // The first vertex matches itself, so `length` is at least 1 for finite input and the remainder
  // below is defined. If 6 of 24 vertices share the first x, there are 4 columns of 6.
  while (length < distinct.size() &&
         std::abs(distinct[length].position.x - firstX) <= kColumnTolerance) {
    ++length;
  }
  if (distinct.size() % length != 0) return;

  float lowest = distinct[0].position.y;
  for (const MeshVertex& v : distinct) lowest = std::min(lowest, v.position.y);
  // Must follow the sort: once raised to 0.5, no vertex would pass the bottom test above.
  if (lowest < kLowestHeight) {
    for (MeshVertex& v : distinct) v.position.y = std::max(v.position.y, kLowestHeight);
  }

  const size_t count = distinct.size() / length;
  columns.resize(count);
  for (size_t c = 0; c < count; ++c) {
    columns[c].vertices.assign(distinct.begin() + static_cast<std::ptrdiff_t>(c * length),
                               distinct.begin() + static_cast<std::ptrdiff_t>((c + 1) * length));
  }
  // The last column keeps its own x and texture coordinates but takes the first one's profile, so
  // copies laid end to end meet without a step.
  if (count > 1) {
    const std::vector<MeshVertex>& first = columns.front().vertices;
    for (size_t k = 0; k < length; ++k) {
      MeshVertex& v = columns.back().vertices[k];
      v.position.y = first[k].position.y;
      v.position.z = first[k].position.z;
      v.normal = first[k].normal;
    }
  }

  const std::vector<MeshVertex>& section = columns.front().vertices;
  rowSegment.assign(length, 0);
  int previous = -1;
  // A step counts as along z when its z share exceeds 0.8: (0, 1, 2) gives 0.89 and counts, (0, 1,
  // 1) gives 0.71 and does not. Flags 0,1,1,0 over five rows give segments {0,1,0} and row
  // segments {0,1,1,2,2}.
  for (size_t k = 0; k + 1 < length; ++k) {
    const Point3 step = section[k + 1].position - section[k].position;
    const float stepLength = std::sqrt(Dot(step, step));
    const float along = stepLength > 0.0f ? step.z / stepLength : step.z;
    const int alongZ = along > kAlongZ ? 1 : 0;
    if (alongZ != previous) {
      segmentAlongZ.push_back(static_cast<uint8_t>(alongZ));
      previous = alongZ;
    }
    rowSegment[k] = static_cast<int32_t>(segmentAlongZ.size()) - 1;
  }
  // The last row starts no step, so it joins the segment that ends at it.
  rowSegment[length - 1] =
      segmentAlongZ.empty() ? 0 : static_cast<int32_t>(segmentAlongZ.size()) - 1;
}

void SectionGrid::Instantiate(std::vector<VertexColumn>& out, const Point3& target,
                              const Point3& offset, int32_t kind) const {
  const Point3 scale{Scale(target.x, size.x), Scale(target.y, size.y), Scale(target.z, size.z)};
  for (const VertexColumn& column : columns) {
    VertexColumn stretched;
    stretched.kind = kind;
    stretched.vertices.reserve(column.vertices.size());
    for (const MeshVertex& v : column.vertices) {
      MeshVertex s = v;
      // Scaling is about the model's origin, not its smallest corner, so a model that starts away
      // from 0 has that gap stretched as well. Normals are copied unscaled.
      s.position = {scale.x * v.position.x + offset.x, scale.y * v.position.y + offset.y,
                    scale.z * v.position.z + offset.z};
      // u follows the placed x, so the texture runs on across copies set side by side, while v
      // uses the unstretched z and stays the same for any target depth. A placed x of 72 gives u
      // 2.
      s.u = s.position.x / 36.0f;
      s.v = v.position.z / 60.0f;
      stretched.vertices.push_back(s);
    }
    out.push_back(std::move(stretched));
  }
}

}  // namespace caldrix
