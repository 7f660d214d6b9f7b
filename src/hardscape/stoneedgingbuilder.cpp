// The layout of stone edgings: runs between the curve's corners, rows of stones along each run,
// each stone set on the ground and cut where its run ends.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/math/angles.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylineframes.h"
#include "foundation/polylines/polylinemeasure.h"
#include "hardscape/stoneedging.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"

namespace caldrix {

namespace {

constexpr float kLayoutCornerAngle = 0.6108652f;  // 35 degrees
constexpr float kLayoutSteepest = 1.2217305f;     // 70 degrees
// Pi / 2, a quarter turn in radians, added to each stone's heading.
constexpr float kLayoutHalfTurn = std::numbers::pi_v<float> / 2.0f;
constexpr float kLayoutUnplaced = 9999999.0f;
// Texture scale of the cut faces: one repeat per foot.
constexpr float kLayoutCapUv = 1.0f / 12.0f;
// More stones than any edging run holds; it only bounds a runaway outline.
constexpr int kLayoutMaxStones = 100000;

float Length(const Point3& v) { return std::sqrt(Dot(v, v)); }

// One stone of a row: where it starts, the way it runs, its distance along the run.
struct StoneRecord {
  Point3 start;
  Point3 direction;
  float distance = 0.0f;
};

using Triangles = std::vector<MeshVertex>;  // three vertices per triangle

Triangles TrianglesOf(const Mesh& mesh) {
  Triangles out;
  const MeshGeometry& g = mesh.Geometry();
  out.reserve(g.indices.size());
  for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    for (size_t k = 0; k < 3; ++k) out.push_back(g.vertices[static_cast<size_t>(g.indices[i + k])]);
  }
  return out;
}

// Cuts `tris` to the positive side of `plane` and closes the opening with a fan about the
// middle of the cut edges, facing `outward`. The fan closes a cross-section that is seen whole
// from its middle (the profiles of edging stones are).
Triangles ClipAndCap(const Triangles& tris, const Plane& plane, const Point3& outward) {
  Triangles kept;
  std::vector<std::pair<Point3, Point3>> edges;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    std::vector<MeshVertex> polygon = {tris[i], tris[i + 1], tris[i + 2]};
    // The edge where the triangle crosses the plane.
    Point3 cut[2];
    int count = 0;
    for (size_t k = 0; k < 3 && count < 2; ++k) {
      const Point3& a = polygon[k].position;
      const Point3& b = polygon[(k + 1) % 3].position;
      const float da = plane.a * a.x + plane.b * a.y + plane.c * a.z + plane.d;
      const float db = plane.a * b.x + plane.b * b.y + plane.c * b.z + plane.d;
      // A vertex on the plane counts as kept, so a crossing triangle changes sides on exactly two
      // edges. The crossing lies da / (da - db) of the way from a to b: with da = 2 and db = -1
      // that is two thirds.
      if ((da < 0.0f) != (db < 0.0f)) cut[count++] = a + (b - a) * (da / (da - db));
    }
    if (count == 2) edges.push_back({cut[0], cut[1]});
    if (!ClipVerticesByPlanes(polygon, &plane, 1)) continue;
    for (size_t k = 1; k + 1 < polygon.size(); ++k) {
      kept.push_back(polygon[0]);
      kept.push_back(polygon[k]);
      kept.push_back(polygon[k + 1]);
    }
  }
  if (edges.empty()) return kept;
  Point3 middle{0, 0, 0};
  for (const auto& [a, b] : edges) middle = middle + a + b;
  // Each edge added two points, hence 0.5 over the count; the early return above keeps the count
  // from being zero.
  middle = middle * (0.5f / static_cast<float>(edges.size()));
  auto vertex = [&outward](const Point3& p) {
    // Cut faces lie across z: texture them by x and y.
    return MeshVertex{p, outward, p.x * kLayoutCapUv, p.y * kLayoutCapUv};
  };
  for (const auto& [a, b] : edges) {
    MeshVertex v0 = vertex(middle), v1 = vertex(a), v2 = vertex(b);
    const Point3 n = Cross(v1.position - v0.position, v2.position - v0.position);
    // A triangle that meets the plane in one point gives an edge of no length, whose fan triangle
    // has no area.
    if (Dot(n, n) < 1e-12f) continue;
    if (Dot(n, outward) < 0.0f) std::swap(v1, v2);
    kept.push_back(v0);
    kept.push_back(v1);
    kept.push_back(v2);
  }
  return kept;
}

}  // namespace

void StoneEdging::Build() {
  ClearComposite();
  length = 0.0f;
  // Size the oriented stone: its start stays at z = 0.
  Matrix sizing;
  // A stone 8 long sized to 12 goes from 0..8 to -4..4, then to -6..6 and at last to 0..12.
  // naturalSize is a divisor, so none of its sides may be zero.
  sizing.TranslateXYZ(0, 0, -naturalSize.z / 2.0f);
  sizing.ScaleXYZ(size.x / naturalSize.x, size.y / naturalSize.y, size.z / naturalSize.z);
  if (size.z / 2.0f != 0.0f) sizing.TranslateXYZ(0, 0, size.z / 2.0f);
  stoneMeshes.clear();
  Mesh::CloneAllTransformed(stoneMeshes, orientedMeshes_, sizing, false);
  stoneBox = Box3{};
  for (const auto& mesh : stoneMeshes) {
    stoneBox.AddPoint(mesh->Bounds().Min());
    stoneBox.AddPoint(mesh->Bounds().Max());
  }
  sizedExtent = stoneBox.IsEmpty() ? Point3{1, 1, 1}
                                   : Point3{std::max(1.0f, stoneBox.maxX - stoneBox.minX),
                                            std::max(1.0f, stoneBox.maxY - stoneBox.minY),
                                            std::max(1.0f, stoneBox.maxZ - stoneBox.minZ)};
  protrudes = !stoneBox.IsEmpty() && stoneBox.minZ < -0.5f;
  // The distance from one stone's start to the next: an extent of 8 with an overlap of 0.5 gives
  // 7.55. The floor of 1 keeps the layout moving forward when the overlap reaches the stone's
  // length.
  const float step = std::max(1.0f, sizedExtent.z - overlap + 0.05f);
  std::vector<std::vector<Point3>> runs;
  SplitIntoRuns(runs);
  if (!stoneMeshes.empty()) {
    for (const auto& run : runs) PlaceRows(run, step);
  }
  FinishComposite();
}

void StoneEdging::SplitIntoRuns(std::vector<std::vector<Point3>>& runs) {
  runs.clear();
  const bool closed = !outline.curves.empty() && outline.curves[0]->closed;
  std::vector<Point3> points = outline.outline.points;
  if (closed && points.size() >= 2 && Point3::IsNear(points.front(), points.back(), 1e-5f))
    points.pop_back();
  if (switchSides) std::reverse(points.begin(), points.end());
  if (placement == kLevel && !points.empty()) {
    float lowest = points.front().y;
    for (const Point3& p : points) lowest = std::min(lowest, p.y);
    for (Point3& p : points) p.y = lowest;
  }
  // The outline's polyline already stands at the elevation: it is not added a second time.
  length = GetPolylineLength(points, closed);
  if (points.empty() || length < 0.01f) return;
  if (points.size() == 1) points.push_back(points.front());

  std::vector<uint8_t> corners;
  MarkCornerVertices(points, corners, kLayoutCornerAngle, closed);
  corners.resize(points.size(), 0);
  const size_t n = points.size();
  if (!closed) {
    std::vector<Point3> run{points[0]};
    for (size_t i = 1; i < n; ++i) {
      run.push_back(points[i]);
      // A corner point belongs to both runs: P0 to P4 with a corner at P2 gives P0 P1 P2 and P2 P3
      // P4. The last point never splits, as that would leave a run of one point.
      if (corners[i] && i + 1 < n) {
        runs.push_back(run);
        run = {points[i]};
      }
    }
    runs.push_back(run);
  } else {
    size_t start = 0;
    // A closed outline is opened at a corner, so that no run begins in the middle of a smooth
    // stretch. Point 0 is not searched: without another corner, one run from point 0 back to
    // itself is right.
    for (size_t i = n; i-- > 1;) {
      if (corners[i]) {
        start = i;
        break;
      }
    }
    if (start == 0) {
      std::vector<Point3> run = points;
      run.push_back(points[0]);
      runs.push_back(run);
    } else {
      std::vector<Point3> run{points[start]};
      // Walks once round and ends on the start again. With four points, corners at 1 and 3 and the
      // start at 3, the runs are 3 0 1 and 1 2 3.
      for (size_t step = 1; step <= n; ++step) {
        const size_t i = (start + step) % n;
        run.push_back(points[i]);
        if (corners[i] || i == start) {
          runs.push_back(run);
          run = {points[i]};
        }
      }
    }
  }
  for (auto& run : runs) {
    for (size_t i = 0; run.size() >= 3 && i + 1 < run.size();) {
      const Point3 d = run[i + 1] - run[i];
      // Points less than 0.1 apart are merged. The later one goes, except at the end of the run,
      // where the one before it goes, so the run keeps both its end points. The index stays put,
      // because the new neighbour needs the same test.
      if (Dot(d, d) < 0.010000001f) {
        run.erase(run.begin() + static_cast<std::ptrdiff_t>(i + 1 == run.size() - 1 ? i : i + 1));
      } else {
        ++i;
      }
    }
  }
  runs.erase(std::remove_if(runs.begin(), runs.end(), [](const auto& r) { return r.size() < 2; }),
             runs.end());
  if (protrudes) {
    // The last stone reaches behind its start point: the run goes on by that much.
    for (auto& run : runs) {
      // With minZ = -2 a run of 30 becomes 32. `length` was measured before this and keeps the
      // drawn length.
      Point3 d = run[run.size() - 1] - run[run.size() - 2];
      if (d.Normalize() > 0.0f) run.back() = run.back() + d * -stoneBox.minZ;
    }
  }
}

// Stacks the rows upwards, the even ones on the run itself and the odd ones on `alternate`. With
// offsetRows that line begins half a stone early, and the same half is passed on as the cut of its
// first stone: a stone 8 long starts 4 back and is to lose 4, which shifts the joints against the
// row below. Reads run[1], so a run needs two points.
void StoneEdging::PlaceRows(const std::vector<Point3>& run, float step) {
  std::vector<Point3> alternate;
  if (numRows >= 2) {
    alternate = run;
    Point3 d = run[1] - run[0];
    if (offsetRows && d.Normalize() > 0.0f)
      alternate[0] = alternate[0] - d * (sizedExtent.z / 2.0f);
  }
  float offset = 0.0f;
  for (int32_t row = 0; row < numRows; row += 2) {
    PlaceStonesAlongRun(run, step, offset, 0.0f);
    offset += sizedExtent.y + 0.05f;
    if (row + 1 >= numRows) break;
    PlaceStonesAlongRun(alternate, step, offset, offsetRows ? sizedExtent.z / 2.0f : 0.0f);
    offset += sizedExtent.y + 0.05f;
  }
}

// Works in two passes: the first finds where the stones start and which way they run, the second
// tilts, turns, moves and fills them. The cuts depend on the finished list, since a lone stone is
// not cut.
void StoneEdging::PlaceStonesAlongRun(const std::vector<Point3>& run, float step,
                                      float heightOffset, float startOffset) {
  const bool absolute = IsAbsoluteHeight();
  float runLength = GetPolylineLength(run, false);
  if (runLength <= 0.1f) runLength = 0.1f;
  auto heightAt = [&](Point3& p) {
    if (placement != kLevel) p.y = StoneHeight(p.x, p.z);
  };
  std::vector<StoneRecord> stones;
  int cursor = 0;
  float cursorDistance = 0.0f;
  for (int k = 0; k < kLayoutMaxStones; ++k) {
    const float d = static_cast<float>(k) * step;
    if (d >= runLength) break;
    StoneRecord stone;
    GetPolylinePointAtDistance(run, d, stone.start, cursor, cursorDistance, false);
    heightAt(stone.start);
    stone.distance = d;
    // The look-ahead to the next stone's start works on copies, so that the next round goes on
    // from this stone's own place.
    int nextCursor = cursor;
    float nextDistance = cursorDistance;
    Point3 q;
    GetPolylinePointAtDistance(run, d + step, q, nextCursor, nextDistance, false);
    heightAt(q);
    stone.direction = q - stone.start;
    if (Length(stone.direction) < 1e-5f) {
      // The stone stays in the list, because its index and the list's size decide the cuts in the
      // second pass.
      stone.distance = kLayoutUnplaced;
      stone.direction = {1, 0, 0};
    } else {
      stone.direction.Normalize();
    }
    stones.push_back(stone);
  }
  if (placement == kAverage) {
    for (StoneRecord& stone : stones) {
      const Point3 end = stone.start + stone.direction * size.z;
      // Halfway between the heights at the stone's two ends: 10 and 14 put it at 12, without a
      // tilt.
      stone.start.y = (stone.start.y + StoneHeight(end.x, end.z)) / 2.0f;
    }
  }
  ModelPart& root = *model().Root();
  for (size_t i = 0; i < stones.size(); ++i) {
    const StoneRecord& stone = stones[i];
    if (stone.distance == kLayoutUnplaced || (i == 0 && protrudes && startOffset > 0.0f)) continue;
    float startCut = i == 0 ? startOffset : 0.0f;
    // How far the stone reaches past the run's end. With minZ = 0 and maxZ = 12, a stone at 24 on
    // a run of 30 has 6 left and loses 6; a negative result means that it fits. Adding minZ takes
    // off the stretch that SplitIntoRuns put on for a protruding stone.
    float endCut = stoneBox.maxZ - ((runLength + stoneBox.minZ) - stone.distance);
    if (stones.size() == 1) startCut = endCut = 0.0f;
    Matrix m;
    if (!absolute && (placement == kPitch || placement == kFollow) &&
        !TiltToTerrain(m, stone.start, stone.direction))
      continue;
    // The tilt is already in `m` and turns the stone about its own start, so the heading and then
    // the position must follow it.
    const float heading = GetHeadingXZ(stone.direction) + kLayoutHalfTurn;
    if (heading != 0.0f) m.RotateY(heading);
    const Point3 at{stone.start.x, stone.start.y + heightOffset, stone.start.z};
    if (at.x != 0.0f || at.y != 0.0f || at.z != 0.0f) m.Translate(at);
    auto part = std::make_unique<ModelPart>("", &model());
    part->SetLocalTransform(m);
    if (!FillStonePart(*part, startCut, endCut)) continue;
    root.AddChild(std::move(part));
    ++stoneCount;
  }
  model().MarkDirty();
}

// Adds the stone's tilt to `m`; false leaves the stone out. For kPitch, p.y must already include
// the elevation, as StoneHeight gives it, because the far end is measured that way too.
bool StoneEdging::TiltToTerrain(Matrix& m, const Point3& p, const Point3& direction) {
  if (placement == kPitch) {
    const Point3 e = p + Point3{direction.x, 0, direction.z} * size.z;
    const float g = GroundHeight(e.x, e.z);
    const Point3 v{e.x - p.x, g + elevation - p.y, e.z - p.z};
    if (Length(v) < 1e-5f) return false;
    const float pitch = GetPitch(v);
    // Over a plan distance of 12 a rise of 32 (about 69 degrees) passes, and one of 34 (about 71)
    // does not.
    if (std::fabs(pitch) > kLayoutSteepest) return false;
    m.RotateX(pitch);
    return true;
  }
  if (placement != kFollow) return true;
  const float w = size.x;
  const float l = size.z;
  // The stone lies to one side of its run: `p` is a corner of the footprint and `n` points across
  // the width. The six points go round the footprint in order, and the ground gives their heights
  // below, whatever y they have here.
  const Point3 n{-direction.z, direction.y, direction.x};
  Point3 foot[6];
  foot[0] = p;
  foot[1] = p + n * (w / 2.0f);
  foot[2] = p + n * w;
  foot[3] = foot[2] + direction * l;
  foot[4] = foot[1] + direction * l;
  foot[5] = p + direction * l;
  for (int i = 0; i < 6; ++i) {
    foot[i].y = GroundHeight(foot[i].x, foot[i].z) + elevation;
    // Ground far off the stone's own (a wall, a ledge) is left out.
    if (i > 0 && std::fabs(foot[i].y - foot[0].y) > l) foot[i] = foot[0];
  }
  Plane plane;
  ComputePolygonPlane(plane, foot, 6);
  Point3 normal{plane.a, plane.b, plane.c};
  if (Length(normal) < 1e-6f) normal = {0, 1, 0};
  if (normal.y < 0.0f) normal = -normal;
  Point3 side = Cross(normal, direction);
  side.Normalize();
  // The run's direction laid into the ground plane; on level ground it has no pitch, and neither
  // has `side`.
  Point3 forward = Cross(side, normal);
  forward.Normalize();
  const float pitch = GetPitch(forward);
  if (std::fabs(pitch) > kLayoutSteepest) return false;
  const float roll = -GetPitch(side);
  if (roll != 0.0f) m.RotateZ(roll);
  if (pitch != 0.0f) m.RotateX(pitch);
  return true;
}

bool StoneEdging::FillStonePart(ModelPart& part, float startCut, float endCut) {
  // A stone that would lose more than nine tenths of its length is left out, even without trim: at
  // a length of 10 a cut of 9.2 drops it.
  const float limit = 0.9f * sizedExtent.z;
  if (startCut > limit || endCut > limit) return false;
  // Cuts of 0.1 or less are not worth making, and a negative endCut, from a stone that fits, ends
  // up whole here too.
  if (trim && (stoneBox.minZ + startCut > stoneBox.minZ + 0.1f ||
               stoneBox.maxZ - 0.1f > stoneBox.maxZ - endCut))
    return CutStone(part, stoneBox.minZ + startCut, stoneBox.maxZ - endCut);
  for (const auto& mesh : stoneMeshes) {
    if (auto copy = mesh->CloneTransformed(Matrix::Identity, false)) part.AddMesh(std::move(copy));
  }
  return !part.Meshes().empty();
}

// Cuts along the stone's own z, before the part's transform applies, so the cut faces stand square
// to the stone on slopes and curves too. The start cut works on the result of the end cut, its cap
// included.
bool StoneEdging::CutStone(ModelPart& part, float zStart, float zEnd) {
  const bool cutEnd = zEnd < stoneBox.maxZ - 0.1f;
  const bool cutStart = zStart > stoneBox.minZ + 0.1f;
  for (const auto& mesh : stoneMeshes) {
    Triangles tris = TrianglesOf(*mesh);
    if (cutEnd) tris = ClipAndCap(tris, Plane{0, 0, -1, zEnd}, {0, 0, 1});
    if (cutStart) tris = ClipAndCap(tris, Plane{0, 0, 1, -zStart}, {0, 0, -1});
    if (tris.size() < 3) continue;
    MeshBuilder builder(true);
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
      builder.AddTriangle(tris[i], tris[i + 1], tris[i + 2]);
    MeshList out;
    builder.EmitMesh(out, mesh->GetMaterial(), true);
    for (auto& cut : out) part.AddMesh(std::move(cut));
  }
  return !part.Meshes().empty();
}

}  // namespace caldrix
