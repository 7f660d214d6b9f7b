#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/geometry/dmeshvertex.h"
#include "foundation/math/dbox3.h"
#include "foundation/math/dplane.h"
#include "foundation/math/dpoint3.h"

namespace caldrix {

// The copy of one face kept in a ray-count tree.
struct BspPolygon {
  std::vector<DPoint3> corners;
  DPlane plane;
  // The box of the corners, grown by the edge tolerance of the ray walk.
  DBox3 box;
  // The walk that tested this face last, so one walk tests it once.
  uint32_t stamp = 0;
};

// A segment whose crossings with a tree's surface are counted.
struct RayCountQuery {
  DPoint3 start;
  DPoint3 end;
  DPoint3 direction;  // unit, from start to end
  // Crossings nearer to the start than this are not counted: a solid boolean starts its rays
  // a little behind the face whose side it asks, only to find the faces that face lies on.
  double countFrom = 0.0;
  // Gives up at once when the start lies on the plane of a face, outside it but within the
  // edge tolerance (0.01) of its edge lines, or when a counted crossing within 0.01 of the start
  // lies that near a face's edge line: a turned ray would meet the same spot, another start
  // point can tell.
  bool stopWhenStartUnclear = false;
};

struct RayCount {
  int crossings = 0;
  // +1: the segment starts on a face (within 0.01) facing its way; -1: on one facing against
  // it; 0: neither.
  int coplanar = 0;
  // The walk gave up because of an unclear start (see RayCountQuery).
  bool startUnclear = false;
};

// A tree of axis-aligned splitting planes over the faces of one closed solid, which answers
// how often a segment crosses the solid's surface (odd: the segment starts inside). The right
// child holds the faces wholly on the positive side of the node's plane, the left child those
// on the negative side; faces in or across the plane stay in the node.
//
// A walk stamps the faces it tests, so one tree answers one query at a time: use a tree from
// one thread at a time (different trees may be walked at once).
class BspNode3 {
 public:
  BspNode3() = default;
  ~BspNode3();
  BspNode3(const BspNode3&) = delete;
  BspNode3& operator=(const BspNode3&) = delete;

  // Appends a copy of the face (positions and plane) to this node; fewer than three corners
  // add nothing. Build afterwards.
  void AddPolygon(const std::vector<DMeshVertex>& corners, const DPlane& plane);
  void AddPolygon(const std::vector<DPoint3>& corners, const DPlane& plane);
  // Makes room for that many more faces.
  void ReservePolygons(size_t count) { polygons_.reserve(polygons_.size() + count); }
  // Splits the node's faces among new children, recursively: a node stays a leaf below 8
  // faces, deeper than 15 levels, or when the best of the three centre planes leaves one side
  // empty.
  void Build(int depth);
  // Frees everything: the node becomes an empty leaf.
  void Clear();

  // The number of surface crossings on the segment `start` to `end` (`direction` is its unit
  // direction). A crossing within 0.01 of a face edge, or a face the segment grazes, makes the
  // walk start again along a slightly turned direction (up to 19 times; the last answer is
  // taken whatever it met). `coplanar` (set to 0 by the caller) becomes +1 when the segment
  // starts on a face (within 0.01) facing its way, -1 on one facing against it.
  int CountRayHits(const DPoint3& start, const DPoint3& end, const DPoint3& direction,
                   int& coplanar);
  // The same walk, with the options of the query. A face the start lies on counts as such only
  // when the start lies inside it (near one of its edge lines is unclear, not a face).
  RayCount CountCrossings(const RayCountQuery& query);

  bool IsLeaf() const { return !left_ && !right_; }
  int Axis() const { return axis_; }
  double Offset() const { return d_; }
  const DBox3& Box() const { return box_; }
  const std::vector<BspPolygon>& Polygons() const { return polygons_; }
  const BspNode3* Left() const { return left_.get(); }
  const BspNode3* Right() const { return right_.get(); }

 private:
  // What testing a node's faces found out about the attempt.
  enum TestOutcome { kReliable = 0, kUnreliable = 1, kStartUnclear = 2 };
  // Tests this node's faces against the whole segment; crossings at parameters below
  // `countFromT` are not counted.
  int TestPolygons(const DPoint3& start, const DPoint3& end, const DPoint3& direction,
                   double countFromT, uint32_t stamp, int& hits, int& coplanar);

  DBox3 box_;
  std::vector<BspPolygon> polygons_;
  std::unique_ptr<BspNode3> left_;
  std::unique_ptr<BspNode3> right_;
  double d_ = 0.0;
  int axis_ = 0;
  // The last stamp handed out (root only).
  uint32_t stampCounter_ = 0;
};

}  // namespace caldrix
