#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "foundation/math/dpoint3.h"

// The convex hull of a point cloud by quickhull on a half-edge mesh in double precision.
// Meshes keep the indices of their hull vertices so that the bounds of a transformed mesh can
// be grown by those few points instead of every vertex.

namespace caldrix {

// Indices (into `points`) of the points used by the hull's faces, each once, in the order in
// which they first occur in the hull's triangle list. Empty for an empty input. Degenerate
// clouds give degenerate hulls rather than errors: up to four points, points all within the
// tolerance of each other and collinear points each give one (flat) tetrahedron; for a planar
// cloud the hull is built with an extra point off the plane, for which index 0 stands in the
// result. The tolerance is 1e-7 times the largest absolute extreme coordinate, so points
// closer than that to the hull surface are not hull vertices. Points that are not finite are
// left out: the hull is that of the others. Throws std::bad_alloc only.
std::vector<int32_t> ComputeConvexHullIndices(const DPoint3* points, size_t count);

// One hull computation. Not thread-safe per instance; separate instances are independent.
class ConvexHullBuilder {
 public:
  static constexpr uint64_t kNone = ~uint64_t{0};

  ConvexHullBuilder();
  ~ConvexHullBuilder();
  ConvexHullBuilder(const ConvexHullBuilder&) = delete;
  ConvexHullBuilder& operator=(const ConvexHullBuilder&) = delete;

  // Builds the hull and returns its triangles as indices into `points`, three per face. The
  // faces wind clockwise seen from outside in the left-handed frame (the winding whose
  // (b − a) × (c − a) points outward), or the other way when `counterClockwise` is set.
  // `epsilonFactor` times the cloud's scale is the distance a point must lie outside a face
  // to count as outside. Points that are not finite take no part.
  std::vector<uint64_t> GetHull(const DPoint3* points, size_t count, bool counterClockwise,
                                double epsilonFactor);

 private:
  struct HalfEdge {
    uint64_t end = 0;  // point index; kNone when disabled
    uint64_t opposite = 0;
    uint64_t face = 0;
    uint64_t next = 0;
  };
  using PointList = std::vector<uint32_t>;
  struct Face {
    uint64_t halfEdge = 0;  // kNone when disabled
    DPoint3 normal;         // not normalized: its length is twice the face's area
    double d = 0.0;
    double normalLength2 = 0.0;
    double farthestDistance = 0.0;
    uint64_t farthestPoint = 0;
    uint64_t visit = 0;
    uint8_t flags = 0;
    std::unique_ptr<PointList> points;
  };
  struct StackEntry {
    uint64_t face;
    uint64_t enteringHalfEdge;
  };

  void Build(const DPoint3* points, size_t count, double epsilonFactor);
  void FindExtremes();
  void SetUpInitialHull();
  void SetUpTetrahedron(uint64_t t0, uint64_t t1, uint64_t t2, uint64_t t3);
  void ComputePlane(Face& face) const;
  void AssignToFaces(uint64_t point, const uint64_t* faces, size_t faceCount);
  void Expand();
  bool ExpandFace(uint64_t faceIndex, uint64_t iteration);
  void RecycleList(std::unique_ptr<PointList> list, size_t capacityLimit);
  std::unique_ptr<PointList> TakeList();
  std::vector<uint64_t> ExtractTriangles(bool counterClockwise) const;

  const DPoint3& P(uint64_t index) const { return vertices_[index]; }
  uint64_t Start(uint64_t halfEdge) const { return edges_[edges_[halfEdge].opposite].end; }

  const DPoint3* vertices_ = nullptr;
  size_t count_ = 0;
  uint64_t extremes_[6] = {};
  double scale_ = 0.0;
  double epsilon_ = 0.0;
  double epsilon2_ = 0.0;
  bool planar_ = false;
  std::vector<DPoint3> planarCopy_;

  std::vector<Face> faces_;
  std::vector<HalfEdge> edges_;
  std::vector<uint64_t> freeFaces_;
  std::vector<uint64_t> freeEdges_;

  std::deque<uint64_t> queue_;
  std::vector<uint64_t> visible_;
  std::vector<uint64_t> horizon_;
  std::vector<StackEntry> stack_;
  std::vector<uint64_t> newFaces_;
  std::vector<uint64_t> collected_;
  std::vector<std::unique_ptr<PointList>> setAside_;
  std::vector<std::unique_ptr<PointList>> pool_;
};

}  // namespace caldrix
