/*
 * Counts how often a segment crosses the faces of a solid, using a tree of axis-aligned planes to
 * skip faces far from it. Faces are added to the root, Build moves them down into children, and
 * CountCrossings then walks the tree with its own stack while TestPolygons tests the faces of the
 * nodes reached. When a crossing is too close to an edge or too grazing to trust, the whole walk
 * starts again with a slightly turned segment. Walks write stamps into the faces, so even a count
 * changes the tree.
 */
#include "mesh/bspnode3.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "foundation/math/angles.h"
#include "foundation/math/point3.h"
#include "foundation/math/rays.h"
#include "foundation/polylines/polylinemeasure.h"

namespace caldrix {

namespace {

// Single-precision constants, as the tree's tolerances have always been stored.
constexpr double kBspBoxGrow = static_cast<double>(0.1f);
// Used both to grow the face boxes and to decide on which side of a splitting plane a segment end
// lies. It is far wider than the tolerance that sorts the faces, so a segment running close to a
// plane still visits both children.
constexpr double kBspPlaneTolerance = static_cast<double>(0.01f);
constexpr double kBspSideTolerance = 1e-5;
constexpr int kBspLeafSize = 8;
constexpr int kBspMaxDepth = 15;
constexpr int kBspAttempts = 20;

// The turn of each retry, cycling with the attempt number: (heading, pitch) factors.
constexpr float kDeviation[5][2] = {
    {0.0f, 0.0f}, {0.5f, 0.25f}, {-1.0f, -0.5f}, {0.75f, -0.35f}, {-0.35f, 0.45f}};

double Coordinate(const DPoint3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// Corners within the tolerance of the plane have no say: offsets 0, 0 and 2 give +1. Corners on
// both sides, or all of them in the plane, give 0, and such a face stays in the node.
int SideOfPlane(const BspPolygon& polygon, int axis, double d) {
  bool positive = false;
  bool negative = false;
  for (const DPoint3& p : polygon.corners) {
    const double s = Coordinate(p, axis) + d;
    if (s > kBspSideTolerance) positive = true;
    if (s < -kBspSideTolerance) negative = true;
  }
  if (positive && !negative) return 1;
  if (negative && !positive) return -1;
  return 0;
}

int SegmentSide(double s) {
  if (s > kBspPlaneTolerance) return 1;
  if (s < -kBspPlaneTolerance) return -1;
  return 0;
}

// A crossing farther than this from every edge line of a face is clear of its edges.
DBox3 EdgeBox(const std::vector<DPoint3>& corners) {
  DBox3 box;
  for (const DPoint3& p : corners) box.AddPoint(p);
  box.minX -= kBspPlaneTolerance;
  box.minY -= kBspPlaneTolerance;
  box.minZ -= kBspPlaneTolerance;
  box.maxX += kBspPlaneTolerance;
  box.maxY += kBspPlaneTolerance;
  box.maxZ += kBspPlaneTolerance;
  return box;
}

bool OutsideBox(const DPoint3& p, const DBox3& box) {
  return p.x < box.minX || p.x > box.maxX || p.y < box.minY || p.y > box.maxY || p.z < box.minZ ||
         p.z > box.maxZ;
}

struct WalkEntry {
  BspNode3* node;
  DPoint3 start;
  DPoint3 end;
};

}  // namespace

BspNode3::~BspNode3() = default;

void BspNode3::AddPolygon(const std::vector<DMeshVertex>& corners, const DPlane& plane) {
  if (corners.size() < 3) return;
  BspPolygon& polygon = polygons_.emplace_back();
  polygon.corners.reserve(corners.size());
  for (const DMeshVertex& v : corners) polygon.corners.push_back(v.position);
  polygon.plane = plane;
  polygon.box = EdgeBox(polygon.corners);
}

void BspNode3::AddPolygon(const std::vector<DPoint3>& corners, const DPlane& plane) {
  if (corners.size() < 3) return;
  // Stamp 0 means not yet tested: the counter is raised before its first use, so the first walk
  // has stamp 1.
  polygons_.push_back({corners, plane, EdgeBox(corners), 0});
}

void BspNode3::Clear() {
  box_ = {};
  polygons_.clear();
  left_.reset();
  right_.reset();
  d_ = 0.0;
  axis_ = 0;
  // The counter can restart because the faces carrying old stamps are gone as well.
  stampCounter_ = 0;
}

// Call it once, after all faces are added. The box is taken before the split, so it covers the
// faces that go to the children too, and the walk can drop a whole subtree on a missed box. A
// second call would see only the faces that stayed here.
void BspNode3::Build(int depth) {
  box_ = {};
  for (const BspPolygon& polygon : polygons_) {
    for (const DPoint3& p : polygon.corners) box_.AddPoint(p);
  }
  if (!box_.IsEmpty()) {
    box_.minX -= kBspBoxGrow;
    box_.minY -= kBspBoxGrow;
    box_.minZ -= kBspBoxGrow;
    box_.maxX += kBspBoxGrow;
    box_.maxY += kBspBoxGrow;
    box_.maxZ += kBspBoxGrow;
  }
  if (static_cast<int>(polygons_.size()) < kBspLeafSize || depth > kBspMaxDepth) return;

  const DPoint3 centre{(box_.minX + box_.maxX) * 0.5, (box_.minY + box_.maxY) * 0.5,
                       (box_.minZ + box_.maxZ) * 0.5};
  const int half = static_cast<int>(polygons_.size()) / 2;
  int bestAxis = 0;
  int bestScore = 0;
  int bestNegative = 0;
  int bestPositive = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const double d = -Coordinate(centre, axis);
    int negative = 0;
    int positive = 0;
    for (const BspPolygon& polygon : polygons_) {
      const int side = SideOfPlane(polygon, axis, d);
      if (side < 0) ++negative;
      if (side > 0) ++positive;
    }
    // The score is the worse side's distance from an even split, and the lowest wins. With 10
    // faces, 4 negative and 5 positive score 1, while 1 and 9 score 4. Faces across the plane
    // count for neither side, so 2 and 2 with 6 across score 3.
    const int score = std::max(std::abs(half - negative), std::abs(half - positive));
    // The first axis sets the values to beat; on a tie the earlier axis stays.
    if (axis == 0 || score < bestScore) {
      bestAxis = axis;
      bestScore = score;
      bestNegative = negative;
      bestPositive = positive;
    }
  }
  // A plane with nothing on one side would not divide the faces usefully, so the node stays a
  // leaf.
  if (bestNegative == 0 || bestPositive == 0) return;

  axis_ = bestAxis;
  d_ = -Coordinate(centre, bestAxis);
  right_ = std::make_unique<BspNode3>();
  left_ = std::make_unique<BspNode3>();
  right_->polygons_.reserve(static_cast<size_t>(bestPositive));
  left_->polygons_.reserve(static_cast<size_t>(bestNegative));
  std::vector<BspPolygon> kept;
  kept.reserve(polygons_.size() - static_cast<size_t>(bestPositive + bestNegative));
  // Faces are moved, so each ends up in exactly one node. The plane is the one scored above, which
  // makes the sides match the reserved counts.
  for (BspPolygon& polygon : polygons_) {
    const int side = SideOfPlane(polygon, axis_, d_);
    if (side > 0) {
      right_->polygons_.push_back(std::move(polygon));
    } else if (side < 0) {
      left_->polygons_.push_back(std::move(polygon));
    } else {
      kept.push_back(std::move(polygon));
    }
  }
  polygons_ = std::move(kept);
  right_->Build(depth + 1);
  left_->Build(depth + 1);
}

// Adds this node's crossings to `hits` and returns the outcome bits of its faces combined.
// `coplanar` is written only when a face holding the start is found, so an earlier node's finding
// survives.
int BspNode3::TestPolygons(const DPoint3& start, const DPoint3& end, const DPoint3& direction,
                           double countFromT, uint32_t stamp, int& hits, int& coplanar) {
  int outcome = kReliable;
  const DPoint3 segment = end - start;
  // Corner coordinates of the face's projection, with the stride the inside test reads.
  constexpr size_t kSmallFace = 16;
  // Faces of up to 16 corners use these stack arrays; larger ones use the vectors, which keep
  // their memory from one face to the next.
  double smallUs[kSmallFace * 3];
  double smallVs[kSmallFace * 3];
  std::vector<double> largeUs;
  std::vector<double> largeVs;
  for (BspPolygon& polygon : polygons_) {
    if (polygon.stamp == stamp) continue;
    polygon.stamp = stamp;
    const DPoint3 n{polygon.plane.a, polygon.plane.b, polygon.plane.c};
    const double denominator = Dot(segment, n);
    // A segment parallel to the plane, or one of zero length, has no single crossing, and the
    // division below needs a nonzero value.
    if (denominator == 0.0) continue;
    // The crossing's place as a share of the segment. From z = 0 to z = 10 with the plane z = 4
    // (normal 0, 0, 1 and d = -4), t is 4 / 10 = 0.4.
    const double t = (-polygon.plane.d - Dot(start, n)) / denominator;
    if (t < 0.0 || t > 1.0) continue;
    const DPoint3 hit = start + segment * t;
    // A crossing beyond the face's box is neither inside it nor near its edges, and a ray that
    // grazes the face's plane there cannot miscount it.
    if (OutsideBox(hit, polygon.box)) continue;
    // The limits below read this as a cosine, which needs `direction` and the plane normal to be
    // of unit length.
    const double facing = Dot(direction, n);
    if (std::abs(facing) < 0.001) {
      outcome |= kUnreliable;
      continue;
    }
    // Project onto the two axes the face shows best.
    int uAxis = 1;
    int vAxis = 2;
    // The dropped axis must carry a good part of the normal, or the projected face would collapse
    // towards a line. If neither y nor z of a unit normal exceeds 0.5, x is at least about 0.7, so
    // dropping x is then right.
    if (std::abs(n.y) > 0.5) {
      uAxis = 0;
      vAxis = 2;
    } else if (std::abs(n.z) > 0.5) {
      uAxis = 0;
      vAxis = 1;
    }
    const size_t count = polygon.corners.size();
    double* us = smallUs;
    double* vs = smallVs;
    if (count > kSmallFace) {
      largeUs.resize(count * 3);
      largeVs.resize(count * 3);
      us = largeUs.data();
      vs = largeVs.data();
    }
    for (size_t i = 0; i < count; ++i) {
      us[i * 3] = Coordinate(polygon.corners[i], uAxis);
      vs[i * 3] = Coordinate(polygon.corners[i], vAxis);
    }
    bool nearEdge = false;
    const bool inside = PointInPolygonDistanceDouble(Coordinate(hit, uAxis), Coordinate(hit, vAxis),
                                                     us, vs, static_cast<int>(count), &nearEdge);
    if (inside && t >= countFromT) ++hits;
    const DPoint3 back = start - hit;
    const float distance = static_cast<float>(std::sqrt(Dot(back, back)));
    if (distance < 0.01f) {
      // A face the segment starts on: only one that holds the start is one. Outside the face
      // but near its edge lines, the start may lie on the face's neighbour in the same plane
      // or just beside the face: another start point has to tell. So it is with a counted
      // crossing this near the start and an edge: a turned ray would meet the same spot.
      if (std::abs(facing) > 0.99999) {
        if (inside) {
          coplanar = facing > 0 ? 1 : -1;
        } else if (nearEdge) {
          outcome |= kStartUnclear;
        }
      } else if (nearEdge && t >= countFromT) {
        outcome |= kStartUnclear;
      }
    } else if (nearEdge) {
      // Neighbouring faces share this edge, so the crossing might be counted for both or for
      // neither; a turned segment can pass clear of it.
      outcome |= kUnreliable;
    }
  }
  return outcome;
}

int BspNode3::CountRayHits(const DPoint3& start, const DPoint3& end, const DPoint3& direction,
                           int& coplanar) {
  const RayCount count = CountCrossings({start, end, direction});
  // `coplanar` is left as it was when no face holds the start, which is why the caller has to set
  // it to 0 first.
  if (count.coplanar != 0) coplanar = count.coplanar;
  return count.crossings;
}

RayCount BspNode3::CountCrossings(const RayCountQuery& query) {
  const DPoint3& start = query.start;
  const DPoint3& direction = query.direction;
  const DPoint3 whole = query.end - start;
  const double length = std::sqrt(Dot(whole, whole));
  // Turns the distance into a segment parameter: 0.5 on a segment of length 10 becomes 0.05. A
  // segment without length gets 0 instead of a division by zero.
  const double countFromT = length > 0.0 ? query.countFrom / length : 0.0;
  std::vector<WalkEntry> stack;
  RayCount result;
  for (int attempt = 0; attempt < kBspAttempts; ++attempt) {
    DPoint3 dir = direction;
    DPoint3 finish = query.end;
    if (attempt > 0) {
      const float* row = kDeviation[attempt % 5];
      // The angle grows by 0.01 degrees per attempt. Attempt 7 uses row 2, so 0.07 degrees become
      // a heading of -0.07 and a pitch of -0.035, in radians.
      const double angle = static_cast<double>(static_cast<float>(attempt) * 0.01f) * kPi / 180.0;
      Point3 turned;
      DeviateDirection(turned, ToPoint3(direction), static_cast<float>(angle * row[0]),
                       static_cast<float>(angle * row[1]));
      dir = ToDPoint3(turned);
      // The turned segment keeps its length, so `countFromT` still stands for the same distance.
      finish = start + dir * length;
    }
    // A new stamp per attempt makes faces tested in the abandoned one count as untested, and the
    // totals start from zero with it.
    const uint32_t stamp = ++stampCounter_;
    result.crossings = 0;
    result.coplanar = 0;
    bool unreliable = false;
    stack.clear();
    stack.push_back({this, start, finish});
    while (!stack.empty() && !unreliable) {
      const WalkEntry entry = stack.back();
      stack.pop_back();
      BspNode3& node = *entry.node;
      if (!node.IsLeaf()) {
        const DPoint3 piece = entry.end - entry.start;
        const double pieceLength = std::sqrt(Dot(piece, piece));
        const DBox3& b = node.box_;
        // A missed box skips the node's own faces along with its children. Leaves are not checked
        // here; their faces have boxes of their own.
        if (IntersectRayBoxDouble(b.minX, b.minY, b.minZ, b.maxX, b.maxY, b.maxZ, entry.start.x,
                                  entry.start.y, entry.start.z, dir.x, dir.y, dir.z, pieceLength)) {
          const double s0 = Coordinate(entry.start, node.axis_) + node.d_;
          const double s1 = Coordinate(entry.end, node.axis_) + node.d_;
          const int side0 = SegmentSide(s0);
          const int side1 = SegmentSide(s1);
          BspNode3* right = node.right_.get();
          BspNode3* left = node.left_.get();
          // An end this close to the plane may touch faces on either side, so both children get
          // the whole piece.
          if (side0 == 0 || side1 == 0) {
            if (left) stack.push_back({left, entry.start, entry.end});
            if (right) stack.push_back({right, entry.start, entry.end});
          } else if (side0 == side1) {
            BspNode3* child = side0 > 0 ? right : left;
            if (child) stack.push_back({child, entry.start, entry.end});
          } else {
            // Splits the piece at the plane: offsets 3 and -1 give t = 3 / 4 = 0.75. Each child
            // then gets only the part on its own side.
            const double t = s0 / (s0 - s1);
            const DPoint3 cross = entry.start + piece * t;
            BspNode3* first = side0 > 0 ? right : left;
            BspNode3* second = side0 > 0 ? left : right;
            if (first) stack.push_back({first, entry.start, cross});
            if (second) stack.push_back({second, cross, entry.end});
          }
        } else {
          continue;
        }
      }
      // The faces are tested against the whole segment, not the piece, so parameters and the
      // distance to the start mean the same in every node.
      const int outcome = node.TestPolygons(start, finish, dir, countFromT, stamp, result.crossings,
                                            result.coplanar);
      // Checked before the retry, since turning about the same start would not help. The counts
      // returned here are partial.
      if ((outcome & kStartUnclear) && query.stopWhenStartUnclear) {
        result.startUnclear = true;
        return result;
      }
      // The last attempt ignores the doubt and walks to the end, so its count covers the whole
      // segment.
      if ((outcome & kUnreliable) && attempt < kBspAttempts - 1) unreliable = true;
    }
    if (!unreliable) break;
  }
  return result;
}

}  // namespace caldrix
