#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/dplane.h"
#include "foundation/math/dpoint2.h"
#include "foundation/math/dpoint3.h"

namespace caldrix {

// A segment of a sloped surface to be carried outward across an edge (a roof's rake or
// overhang strip): both ends move along their own directions by `distance`, staying on
// `plane`.
struct SweepStrip {
  DPoint3 start;
  DPoint3 end;
  // Unit directions along which the two ends move outward.
  DPoint3 startDir;
  DPoint3 endDir;
  DPlane plane;
  // Packed by the owner (a roof: outline edge in the low 16 bits, plane in the high 16).
  uint32_t id = 0;
  double distance = 0.0;
  int32_t index = 0;
};

// One swept piece: (swept k, swept k + 1, unswept k + 1, unswept k) and its strip's id.
struct SweptQuad {
  DPoint3 corners[4];
  uint32_t id = 0;
};

// Joins strips whose ends meet into chains (polylines in the ground plane) and sweeps each
// chain outward, so that neighbouring strips share their swept corners instead of leaving
// wedges or overlaps between them.
class StripChains {
 public:
  struct Vertex {
    DPoint2 position;
    // Ground-plane direction of the sweep at this vertex.
    DPoint2 direction;
    // Ground-plane normal of the segment that starts here.
    DPoint2 normal;
    // The strip of the segment that starts here (the last vertex repeats the previous one).
    int32_t strip = 0;
  };
  struct Chain {
    std::vector<Vertex> vertices;
    double distance = 0.0;
  };

  // Ends meet within 0.001 on every axis and distances agree within 1e-5.
  void Build(const std::vector<SweepStrip>& strips);
  // Sweeps every chain by its distance. Where a swept segment shrinks to nothing, the step is
  // cut there (found by bisection down to 1e-5) and the sweep goes on without that segment.
  void Sweep(std::vector<SweptQuad>& out) const;
  void Clear() { chains_.clear(); }

  const std::vector<Chain>& Chains() const { return chains_; }

 private:
  std::vector<Chain> chains_;
  std::vector<SweepStrip> strips_;
};

}  // namespace caldrix
