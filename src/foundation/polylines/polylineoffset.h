#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/dpoint3.h"
#include "foundation/math/point3.h"

namespace caldrix {

// The distance of travel at which the segment that starts at `vertex` shrinks to nothing.
struct OffsetEvent {
  int32_t vertex = 0;
  double time = 0.0;
};

// Offsets a polyline sideways in the ground plane by a signed distance without the loops of a
// naive offset. Every vertex moves along its mitre direction at the speed that keeps it on the
// offset lines of both its segments; when a segment shrinks to nothing on the way its start
// vertex is dropped and the neighbours' directions are recomputed (a wavefront with collapse
// events). The result keeps one point per input point, so per-vertex data of the caller stays
// aligned: a dropped vertex takes the position of the next surviving one.
//
// The normal of a segment from P to Q is (-dz, 0, dx) / |d| with d = Q - P; a positive distance
// offsets to that side (left of the direction of travel). A negative distance reverses the
// points internally and offsets by its magnitude; GetOffsetPoints and GetResult give the
// results back in the caller's order. The lists below are in the internal order. One object
// may be reused; every Compute starts over. Not synchronised.
class PolylineOffset {
 public:
  // The moving wavefront (x, 0, z), one per input point.
  std::vector<DPoint3> positions;
  // The result of Compute, one per input point, at the input heights.
  std::vector<DPoint3> offsetPoints;
  // A copy of the input.
  std::vector<Point3> input;
  // Each vertex moved once by the full distance along its starting velocity (the naive offset).
  std::vector<DPoint3> directOffsets;
  // Per vertex the unit normal of the segment that starts at it.
  std::vector<DPoint3> normals;
  // Per vertex the mitre velocity (zero for a dropped vertex).
  std::vector<DPoint3> velocities;
  // 1 for a vertex that has been dropped.
  std::vector<uint8_t> dropped;
  bool closed = false;
  int32_t count = 0;
  // Set by a negative distance: the lists above run backwards.
  bool reversed = false;
  // |distance|, at least 0.0001.
  double distance = 0.0;
  // The largest mitre factor allowed on the side where sharp corners would shoot out.
  double maxMiter = 32.0;

  explicit PolylineOffset(double maxMiter);

  // Offsets `points` by `distance` (inches; the sign picks the side). Fewer than 2 points give
  // themselves back at height 0.
  void Compute(const std::vector<Point3>& points, float distance, bool closed);

  // The offset points in the caller's order.
  void GetOffsetPoints(std::vector<Point3>& points) const;

  // Two aligned lists in the caller's order: each source point beside its offset point.
  // `flags` (one per point, in and out; shorter lists count as clear) marks corners that
  // builders keep. With `clean`, points that collapsed next to flagged corners are removed;
  // with roundDot above -1, outer corners whose direction cosine is below roundDot are
  // replaced by arcs about the source corner (flagged ones only when the cosine is at most
  // flaggedDot). `removed` and `inserted` receive the indices taken out and added, each as it
  // was in the list at that moment, in the caller's order.
  void GetResult(std::vector<Point3>& sourcePoints, std::vector<Point3>& offsetPointsOut,
                 std::vector<uint8_t>& flags, std::vector<int32_t>& removed,
                 std::vector<int32_t>& inserted, bool clean, float roundDot,
                 float flaggedDot) const;

 private:
  // The next (previous) active vertex of the active vertex i, or -1 when there is none.
  int Next(int i) const { return next_[i] == i ? -1 : next_[i]; }
  int Previous(int i) const { return previous_[i] == i ? -1 : previous_[i]; }
  // Marks i dropped and takes it out of the ring of active vertices; its own links stay as
  // they were, so that they lead on to the vertices that were its neighbours.
  void Drop(int i);
  // For every vertex the active vertex that stands for it: itself, else the next active one
  // (the previous one when there is none).
  std::vector<int> Representatives() const;

  void PruneVertices();
  void ComputeNormals();
  void ComputeVelocity(int i);
  void FindEvents(double remaining, std::vector<OffsetEvent>& events) const;
  void Advance();

  // Links of the active vertices (-1 past the ends of an open polyline).
  std::vector<int> next_;
  std::vector<int> previous_;
};

}  // namespace caldrix
