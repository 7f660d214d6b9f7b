#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/dbox3.h"
#include "foundation/math/dpoint2.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"
#include "outline/colormeshvertex.h"

namespace caldrix {

// A tree of half-planes over the ground plane (x, z), built in double precision from the edges
// of a closed outline and its holes. It answers point-inside queries and cuts polygons and
// polylines into their parts inside and outside the outline.
//
// The tree is solid-leaf: the negative side of an edge line is the outline's interior, so a
// point or piece that ends at a missing negative child is inside and one that ends at a
// missing positive child is outside. Short outlines insert their edges in outline order, long
// ones in a fixed shuffled order (a shallow tree; the pieces of a cut differ with the order, the
// region they cover does not). A tree can still be deep, so every walk over it uses an explicit
// stack.
//
// Building keeps the outline and holes; the nodes are made from them on the first query that
// walks the tree (once, under a lock), so a one-off clip of a long polygon, which is cut by a
// sweep over the outlines instead, never pays for them. A built tree is only read by the
// queries and clips, which keep their scratch storage to themselves, so parallel tasks may
// share one. Building is not thread-safe.
class Bsp2D {
 public:
  // The side ClipPolygons keeps.
  enum class Keep { kOutside, kInside, kTreeSetting };

  // --- Building ---------------------------------------------------------------------------------

  // Replaces the tree by the tree of `outline` (ground x in x, ground z in y), which is
  // simplified in place first when `simplifyTolerance` is above 0 and reversed in place to run
  // clockwise. Fewer than 3 points leave the tree empty. Edges not longer than the tolerance
  // are skipped and edges on an existing node line dropped. The bounds take x and z from the
  // outline and y from minY..maxY.
  void Build(std::vector<DPoint2>& outline, double minY, double maxY, bool keepOutside,
             float simplifyTolerance);
  // Adds the edges of a hole (simplified and reversed in place to run counter-clockwise).
  void AddHole(std::vector<DPoint2>& outline, float simplifyTolerance);
  // Build over the (x, z) of the points.
  void BuildFromPoints(const std::vector<Point3>& outline, double minY, double maxY,
                       bool keepOutside, float simplifyTolerance);
  // The first outline built keeping the inside, every further one added as a hole. An empty
  // list changes nothing.
  void BuildFromPolylines(const std::vector<std::vector<Point3>>& outlines, double minY,
                          double maxY, float simplifyTolerance);

  // The distance within which a point counts as on an edge line; set it before building.
  double Tolerance() const { return tolerance_; }
  void SetTolerance(double tolerance) { tolerance_ = tolerance; }
  bool KeepOutside() const { return keepOutside_; }
  bool IsEmpty() const { return !hasEdges_; }
  const DBox3& Bounds() const { return bounds_; }

  // --- Queries and clipping ---------------------------------------------------------------------

  // True when the ground point lies inside; points within the tolerance of an edge count as
  // inside. An empty tree contains nothing (callers that give empty trees a meaning test
  // IsEmpty first).
  bool Contains(double x, double z) const;

  // Appends the polygon, or its pieces, to `kept` (the side the tree keeps) and to `removed`
  // (when given). An empty tree keeps the polygon whole; a polygon outside the bounds is kept
  // whole when the outside is kept, else removed whole. Pieces of fewer than 3 vertices are
  // dropped. Crossings interpolate every field.
  // A long, flat, not steep ground polygon is cut by a sweep over the outlines instead of the
  // tree: its pieces are then the simple polygons of each side, without holes, in the
  // polygon's turning sense, points on the outline taking their height from the polygon's
  // plane. Where a side would plainly have a hole, the polygon is first cut in two across the
  // contour that makes it (a few times over at most) and each half swept. When a side still
  // has a hole, or the sweep refuses, the tree cuts the whole polygon as before.
  void ClipPointPolygons(const std::vector<Point3>& polygon, std::vector<std::vector<Point3>>& kept,
                         std::vector<std::vector<Point3>>* removed) const;
  void ClipPolygons(const std::vector<MeshVertex>& polygon,
                    std::vector<std::vector<MeshVertex>>& kept,
                    std::vector<std::vector<MeshVertex>>* removed, Keep keep) const;
  void ClipColorPolygons(const std::vector<ColorMeshVertex>& polygon,
                         std::vector<std::vector<ColorMeshVertex>>& kept) const;

  // Appends the kept pieces of the polyline (x, y as ground x, z) to `out`, then joins pieces
  // of the whole list whose ends meet within 1e-5. An empty tree, or a polyline outside the
  // bounds, gives the whole polyline when the outside is kept and nothing otherwise.
  void ClipPolyline(const std::vector<Point2>& polyline,
                    std::vector<std::vector<Point2>>& out) const;
  void ClipPolylineXZ(const std::vector<Point3>& polyline,
                      std::vector<std::vector<Point3>>& out) const;

 private:
  struct Node {
    int32_t negative = -1;
    int32_t positive = -1;
    double a = 0.0;  // the edge line a·x + b·z + c = 0, (a, b) of unit length
    double b = 0.0;
    double c = 0.0;
  };
  struct EdgePart;

  // Whether a query may walk the nodes: made from the contours once, by the first query.
  struct NodesBuilt {
    std::mutex mutex;
    std::atomic<bool> done{false};
    NodesBuilt() = default;
    NodesBuilt(const NodesBuilt& other) : done(other.done.load()) {}
    NodesBuilt& operator=(const NodesBuilt& other) {
      done.store(other.done.load());
      return *this;
    }
  };

  void AddContour(const std::vector<DPoint2>& outline, bool hole);
  void EnsureNodes() const;
  void AddEdges(const std::vector<DPoint2>& outline) const;
  void InsertEdge(const DPoint2& p, const DPoint2& q, const Node& line,
                  std::vector<EdgePart>& stack) const;
  int32_t NewLeaf(const Node& line) const;
  // The cut by the sweep against `contours` (the tree's own, or their part on one side of a
  // cut in two); `splits` counts the cuts in two that made `polygon` (ClipHalvesBySweep).
  bool ClipBySweep(const std::vector<Point3>& polygon,
                   const std::vector<std::vector<Point3>>& contours,
                   std::vector<std::vector<Point3>>& kept,
                   std::vector<std::vector<Point3>>* removed, int splits) const;
  bool ClipHalvesBySweep(const std::vector<Point3>& polygon,
                         const std::vector<std::vector<Point3>>& contours, double x,
                         std::vector<std::vector<Point3>>& kept,
                         std::vector<std::vector<Point3>>* removed, int splits) const;

  template <typename Vertex>
  void ClipPolygon(const std::vector<Vertex>& polygon, bool keepOutside,
                   std::vector<std::vector<Vertex>>& kept,
                   std::vector<std::vector<Vertex>>* removed) const;
  template <typename Point>
  void ClipPolylinePoints(const std::vector<Point>& polyline,
                          std::vector<std::vector<Point>>& out) const;

  // The outline and holes as built (the tree's input), and the same in ground points turning
  // as the sweep counts them (outline positive, holes negative).
  std::vector<std::vector<DPoint2>> contours_;
  std::vector<std::vector<Point3>> sweepContours_;
  bool hasEdges_ = false;
  // Made from contours_ on demand: nodes_[0] is the root.
  mutable std::vector<Node> nodes_;
  mutable NodesBuilt nodesBuilt_;
  DBox3 bounds_;
  double tolerance_ = 1e-5;
  bool keepOutside_ = true;
};

// Clips closed outlines by each tree in turn (the outlines are closed by repeating their first
// point, and replaced by the pieces). True when exactly one closed outline of more than 2
// points is left; its repeated last point is then removed. Otherwise false, with whatever
// pieces remain. Null trees are skipped.
bool ClipOutlinesByBsp2Ds(std::vector<std::vector<Point3>>& outlines,
                          const std::vector<const Bsp2D*>& trees);

}  // namespace caldrix
