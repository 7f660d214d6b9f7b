#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/dplane.h"
#include "foundation/math/dpoint2.h"
#include "foundation/math/dpoint3.h"

// Bands of a given width laid inward from chains of edges that lie on tilted faces (the
// bands along a roof's eaves): the edges are chained into polylines, the polylines are offset
// inward step by step as levels of contours (as far as each band's width allows, repairing
// them where a piece would collapse or turn over), and quadrilaterals between successive
// levels are returned with every corner lifted onto its face's plane. The ground plane is XZ;
// heights come only from the planes. Lengths are in the program's unit (inches).

namespace caldrix {

// One straight edge piece on a face.
struct ContourSegment {
  DPoint3 start;
  DPoint3 end;
  DPoint3 startDirection;  // where the band's edge leaves the start (used at a chain's start)
  DPoint3 endDirection;    // likewise at the end (used at a chain's end)
  DPlane plane;            // the face the piece lies on
  uint32_t id = 0;         // passed through to the quads unchanged
  double width = 0.0;      // band width to lay inward from this piece
  int64_t index = 0;       // its own index in the tree's segment list
};

// A vertex of a chained polyline; piece k runs from vertex k to vertex k + 1.
struct ContourVertex {
  double x = 0.0;
  double z = 0.0;
  DPoint2 offset;        // (x, z): moving by d times this offsets the band's edge by d
  DPoint2 normal;        // unit left-hand normal (-dz, dx) of the piece starting here (for the last
                         // vertex, of the last piece)
  int32_t segment = -1;  // the segment the piece came from; its plane gives heights
  double width = 0.0;    // band width still available from this vertex's piece
};

using ContourPolyline = std::vector<ContourVertex>;

// The corners (the inner level's vertices k and k + 1, then the outer level's k + 1 and k)
// and the id of the segment whose plane they lie on.
struct ContourQuad {
  DPoint3 corners[4];
  uint32_t id = 0;
};

class ContourTree {
 public:
  // Appends the segment (its index is set) and returns its index.
  int32_t AddSegment(const ContourSegment& segment);

  // Chains the segments whose ends meet (within 0.001 on each axis) and whose widths agree
  // (within 1e-5) into polylines, merges collinear pieces of one face, and appends one
  // polyline per chain to `out`. The segments stay as they are.
  void Build(std::vector<ContourPolyline>& out) const;

  // Offsets the polylines (taken over) inward level by level and appends the quads between
  // each cleaned level and its offset. A step that comes out shorter than 1e-5 sets the stop
  // flag; while it is set, builds yield nothing.
  void AddLevel(std::vector<ContourPolyline> polylines, std::vector<ContourQuad>& quads);

  const std::vector<ContourSegment>& Segments() const { return segments_; }
  // The stop flag is the caller's to clear.
  bool Stopped() const { return stop_; }
  void SetStopped(bool stop) { stop_ = stop; }

 private:
  struct Level {
    std::vector<ContourPolyline> polylines;
    double value = 0.0;  // total inset distance
  };

  double HeightAt(int32_t segment, double x, double z) const;
  void ComputeMiters(ContourPolyline& polyline) const;
  void Clean(Level& level) const;
  bool IsOffsetInvalid(const Level& level, double x) const;

  std::vector<ContourSegment> segments_;
  bool stop_ = false;
};

}  // namespace caldrix
