#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/dpoint3.h"
#include "foundation/skeleton/skeletonray.h"

// The weighted straight skeleton of closed outlines in the ground plane: every outline edge
// carries its own pitch, its wavefront moves inward and rises at that pitch, and where
// wavefronts meet they leave the ridge, hip and valley lines of a roof.
//
// Outlines run clockwise in the (x, z) chart, that is anticlockwise seen from above with +Y
// up, so that the interior lies on the right of each edge in the chart; holes run the other
// way. Heights are measured over the outline (give its points y = 0).

namespace caldrix {

struct CSkeletonEvent;

// One outline point; `slope` is the pitch (radians) of the face on the edge from this point
// to the next one.
struct CSkeletonPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double slope = 0.0;
};

// One node of the wavefront. Owned by the skeleton; results refer to it.
struct CSkeletonVertex {
  DPoint3 position;  // y is the height
  CSkeletonRay bisector;
  CSkeletonRay previousEdge;  // ray of the outline edge on the previous side, from a point of it
  CSkeletonRay nextEdge;
  CSkeletonVertex* leftParent = nullptr;  // whose edges this vertex inherits
  CSkeletonVertex* rightParent = nullptr;
  CSkeletonVertex* next = nullptr;  // neighbours in the ring of active vertices
  CSkeletonVertex* previous = nullptr;
  CSkeletonVertex* successor = nullptr;  // the vertex that replaced it
  bool done = false;
  int32_t id = -1;  // index in the vertex list at insertion
};

// One straight piece of the result. Outline edges are lines too (lower vertex at the edge's
// start, higher vertex at its end). Links name neighbouring lines by id (-1: none); in the
// list that `CStraightSkeleton::MakeFaceLines` returns, a line's id is its index.
struct CSkeletonLine {
  const CSkeletonVertex* lower = nullptr;
  int32_t lowerLeft = -1;
  int32_t lowerRight = -1;
  const CSkeletonVertex* higher = nullptr;
  int32_t higherLeft = -1;
  int32_t higherRight = -1;
  int32_t id = -1;
};

class CStraightSkeleton {
 public:
  CStraightSkeleton();
  ~CStraightSkeleton();
  CStraightSkeleton(const CStraightSkeleton&) = delete;
  CStraightSkeleton& operator=(const CStraightSkeleton&) = delete;

  // Computes the skeleton of the contours (the first is the outline, any further ones holes)
  // and returns its lines, valid until the next call. An empty contour ends the list. Each
  // contour is cleaned in place: a point that is the same point as the one before it goes.
  // Pitches are clamped into [0.001, pi/2 - 0.001] (0 and right angles have no wavefront).
  // No lines, with a log line, for a contour of fewer than three points, a coordinate or
  // pitch that is not finite, or an outline so degenerate that the events do not run out.
  const std::vector<CSkeletonLine>& MakeSkeleton(
      std::vector<std::vector<CSkeletonPoint>>& contours);

  // Joins the outline lines and the skeleton lines, merges coincident vertices and links the
  // lines of every roof face; `outline` is the cleaned outline given to MakeSkeleton. Returns
  // all lines, outline lines first (in edge order), renumbered from 0; empty when the faces
  // cannot be linked. Call once after MakeSkeleton; the vertices the lines refer to stay
  // owned by this object.
  std::vector<CSkeletonLine> MakeFaceLines(const std::vector<CSkeletonPoint>& outline);

  // Every vertex ever created, outline vertices first.
  const std::vector<std::unique_ptr<CSkeletonVertex>>& Vertices() const { return vertices_; }

 private:
  class EventQueue;
  struct Split;

  void Clear();
  void AddContour(const std::vector<CSkeletonPoint>& contour);
  void QueueNextEvent(CSkeletonVertex& v);
  void RecheckSplits(const CSkeletonVertex& n);
  bool ComputeNextEvent(CSkeletonVertex& v, CSkeletonEvent& event) const;
  bool NearestSplit(const CSkeletonVertex& v, Split& split) const;
  bool SplitBlocked(const CSkeletonVertex& v, const CSkeletonEvent& event) const;
  CSkeletonVertex& AddEventVertex(const DPoint3& at, CSkeletonVertex& left, CSkeletonVertex& right);
  void AddLine(const CSkeletonVertex& lower, const CSkeletonVertex& higher);
  void ApplyEdgeEvent(const CSkeletonEvent& event);
  void ApplySplitEvent(const CSkeletonEvent& event);
  void ApplyPeakEvent(const CSkeletonEvent& event);
  bool LinkFaces(const std::vector<CSkeletonPoint>& outline);

  std::unique_ptr<EventQueue> queue_;
  std::vector<std::unique_ptr<CSkeletonVertex>> vertices_;
  // By vertex id: the height of the event last queued for the vertex (infinity: none).
  std::vector<double> pendingHeight_;
  // Vertices merged away by MakeFaceLines; kept so that no neighbour pointer dangles.
  std::vector<std::unique_ptr<CSkeletonVertex>> merged_;
  std::vector<CSkeletonLine> lines_;
  std::vector<CSkeletonLine> outlineLines_;
  size_t outlineVertexCount_ = 0;
};

// The corners of the roof face of outline edge `edge` (0 for the edge from the first outline
// point) in a list from MakeFaceLines: the edge's start point, then the vertices met when
// following the links from the edge's line round the face, ending at the edge's end point.
// False when the walk does not close (no such edge, a missing link, a loop).
bool WalkSkeletonFace(const std::vector<CSkeletonLine>& lines, int edge,
                      std::vector<DPoint3>& face);

}  // namespace caldrix
