#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/dpoint2.h"
#include "foundation/math/point3.h"
#include "objects/programconstants.h"

namespace caldrix {

struct Box3;

// The two-dimensional Delaunay triangulation of scattered height points by their ground-plane
// position (x, z), for the terrain-shaping objects given heights along lines (contour lines,
// path graders, streams). Points are inserted one by one, in their order along a Hilbert
// curve, into a quad-edge structure (Guibas and Stolfi) inside an enclosing triangle; heights
// are carried through by point index.
//
// A triangulation is made on the stack, built once and read. All working state lives in the
// object, so separate triangulations may be built on separate threads at once.
class DelaunayTriangulation {
 public:
  // A directed edge: its quad-edge record times 4 plus its rotation (0 and 2 are the two
  // directions of the primal edge, 1 and 3 the dual edges, which carry no vertex); -1 is none.
  using EdgeId = int32_t;

  // The most input points a triangulation takes; more are refused with a log line.
  static constexpr int64_t kMaxPoints = 100'000'000;
  // Two points are the same vertex when both coordinates differ by less than this.
  static constexpr double kEqualTolerance = 1e-6;

  // Triangulates the (x, z) of `points` inside an enclosing triangle laid round `bounds`
  // (widened by 20 on x and z; an empty box is used as it is). `triangles` is replaced by
  // three indices into `points` per triangle, the largest index of each first (the cyclic
  // order kept). `hullEdges` (may be null) receives two indices per convex-hull edge,
  // appended. A point equal to an earlier one, or lying outside the enclosing triangle, keeps
  // its index but belongs to no triangle (of two points closer than kEqualTolerance but not
  // equal, the one first along the curve is kept). With `lineIds` (one per point; may be null)
  // support points are appended to `points` where triangles would bridge a bend of one line (see
  // AddSupportPoints); the caller then triangulates again without line ids. Support points
  // are spaced about 8 × `terrainCellSize` apart (the smaller of the terrain's two cell
  // sizes).
  DelaunayTriangulation& Build(const Box3& bounds, std::vector<Point3>& points,
                               const std::vector<int32_t>* lineIds, std::vector<int32_t>& triangles,
                               std::vector<int32_t>* hullEdges,
                               float terrainCellSize = 1.0f / kTerrainInvCellSizeStart);

  // A new isolated quad-edge record; returns its rotation-0 edge.
  EdgeId MakeEdge();
  // Takes the edge out of the structure; its record is never reused.
  void DeleteEdge(EdgeId e);
  // The edge whose left triangle holds `point` (the point on it when it lies on an edge of
  // that triangle), or an edge that starts or ends at it; -1 when the walk does not arrive
  // within 1,000,000 steps (a point outside the enclosing triangle).
  EdgeId Locate(const DPoint2& point) const;
  // Appends the point to `vertices` and joins it into the triangulation, unless it cannot be
  // placed or equals an existing vertex.
  void InsertSite(const DPoint2& point);
  // Appends support points to `points` inside triangles that join two different stretches of
  // one line (none of their corners neighbours in input order, not level, two corners on the
  // same line): samples about T = 8 × terrainCellSize apart from the highest corner towards
  // the opposite side, each with a height blended from the nearest points of the lines
  // involved by inverse distance to the power 1.25. Reads `lineIds`.
  void AddSupportPoints(std::vector<Point3>& points, const std::vector<int32_t>& triangles);

  // The three corners of the enclosing triangle (0, 1, 2), then one entry per input point in
  // input order (input point k is vertex k + 3), inserted or not.
  std::vector<DPoint2> vertices;
  // The y of each input point.
  std::vector<float> heights;
  // A copy of the line ids, one per input point; empty without.
  std::vector<int32_t> lineIds;
  // Where a walk may start: the first edge of the latest insertion.
  EdgeId startingEdge = -1;

  // --- The quad-edge structure ---

  EdgeId Onext(EdgeId e) const { return next_[static_cast<size_t>(e)]; }
  // The vertex (index into `vertices`) the edge starts from.
  int32_t Org(EdgeId e) const { return vertexOf_[static_cast<size_t>(OrgSite(e))]; }
  int32_t Dest(EdgeId e) const { return Org(Sym(e)); }
  static EdgeId Rot(EdgeId e) { return (e & ~3) | ((e + 1) & 3); }
  static EdgeId Sym(EdgeId e) { return (e & ~3) | ((e + 2) & 3); }
  static EdgeId InvRot(EdgeId e) { return (e & ~3) | ((e + 3) & 3); }
  EdgeId Oprev(EdgeId e) const { return Rot(Onext(Rot(e))); }
  EdgeId Dprev(EdgeId e) const { return InvRot(Onext(InvRot(e))); }
  EdgeId Lnext(EdgeId e) const { return Rot(Onext(InvRot(e))); }
  EdgeId Lprev(EdgeId e) const { return Sym(Onext(e)); }
  // Records made so far, deleted ones included.
  int32_t RecordCount() const { return static_cast<int32_t>(deleted_.size()); }
  bool IsDeleted(EdgeId e) const { return deleted_[static_cast<size_t>(e >> 2)] != 0; }

 private:
  // Joins `site` (already in sites_) into the triangulation, unless it cannot be placed or
  // equals an existing vertex.
  void InsertVertex(int32_t site);
  void Splice(EdgeId a, EdgeId b);
  EdgeId Connect(EdgeId a, EdgeId b);
  void SwapEdge(EdgeId e);
  void SetEnds(EdgeId e, int32_t origin, int32_t destination);
  // The site (see sites_) the edge starts from, and the one it ends at.
  int32_t OrgSite(EdgeId e) const { return origin_[static_cast<size_t>(e)]; }
  int32_t DestSite(EdgeId e) const { return OrgSite(Sym(e)); }
  const DPoint2& At(int32_t site) const { return sites_[static_cast<size_t>(site)]; }

  // The turn a → b → c over sites (positive anticlockwise, as the triangle area), the
  // enclosing triangle's corners (0, 1, 2) taken as lying infinitely far out in their own
  // directions; kPoint stands for `point`. Far out, a circle through a corner and two points
  // becomes the half-plane beyond their line, so that no hull point is ever inside one: the
  // triangles among the points then cover their convex hull exactly, however thin the
  // triangles along it. (At the corners' finite places such a circle can hold a third hull
  // point and leave a hull triangle out.)
  double Turn(int32_t a, int32_t b, int32_t c, const DPoint2& point = {}) const;
  // Whether `point` lies strictly inside the circle through sites a, b, c (which turn
  // anticlockwise by Turn), the corners taken as far out as there.
  bool InCircumcircle(int32_t a, int32_t b, int32_t c, const DPoint2& point) const;
  // Whether `point` lies inside the enclosing triangle at its corners' finite places, or on it.
  bool InsideEnclosingTriangle(const DPoint2& point) const;
  static constexpr int32_t kPoint = INT32_MAX;

  void PrepareFarCorners();
  bool RightOf(const DPoint2& p, EdgeId e) const;
  bool OnEdge(const DPoint2& p, EdgeId e) const;
  EdgeId LocateFrom(EdgeId start, const DPoint2& point) const;

  // The nearest start hint for `point`: that of its cell in the finest grid that has one
  // there; -1 when none has.
  EdgeId Hint(const DPoint2& point) const;
  void NoteHint(const DPoint2& point, EdgeId e);
  void PrepareHints(const Box3& box, size_t pointCount);

  void Collect(std::vector<int32_t>& triangles, std::vector<int32_t>* hullEdges) const;

  // Per directed edge its Onext and its origin site (none on the dual edges).
  std::vector<EdgeId> next_;
  std::vector<int32_t> origin_;
  std::vector<uint8_t> deleted_;
  // The coordinates of the vertices in the order they are inserted (whether joined or not), the
  // enclosing triangle's corners first: the edges name these sites, so that the points an
  // insertion reads lie near each other in memory (as they do on the ground), not spread over
  // the input.
  std::vector<DPoint2> sites_;
  // The vertex of each site.
  std::vector<int32_t> vertexOf_;

  // Grids over the enclosing box, finest first, each coarser one with 16 times fewer cells,
  // holding per cell an edge made by the latest insertion there. A walk starts from the
  // finest hint near the point when that lies nearer than the latest insertion's edge: where
  // a walk starts changes how long it is, never what the insertion makes. The coarser grids
  // give a near start to the first point in a cell of the finer ones.
  struct HintGrid {
    std::vector<EdgeId> hints;
    double minX = 0.0;
    double minZ = 0.0;
    double scaleX = 0.0;
    double scaleZ = 0.0;
    int32_t columns = 0;
    int32_t rows = 0;

    size_t Cell(const DPoint2& point) const;
  };
  std::vector<HintGrid> hintGrids_;

  float terrainCellSize_ = 6.0f;
  // The directions in which the corners lie far out: from the enclosing triangle's centre
  // towards each corner, turned a few degrees so that no edge of ordinary input runs exactly
  // along one (where one does, the corner's finite place decides the turn). And for each
  // corner, the centre of the circle through the origin and the other two corners'
  // directions: a circle through one point and two far corners becomes the half-plane on
  // that centre's side of the line through the point.
  DPoint2 farDirections_[3] = {};
  DPoint2 farCentres_[3] = {};
};

}  // namespace caldrix
