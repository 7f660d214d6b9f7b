#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"

namespace caldrix {

class MeshBuilder;

// One run of profile points that goes into one builder under one texture rule.
struct ProfileSpan {
  // Texture rules: u from the running length along rail A, minus the length along rail B, the
  // mean of both, or u and v from `uvMatrix` applied to each vertex position. Any other rule
  // gives u = 0.
  static constexpr int32_t kAlongA = 0;
  static constexpr int32_t kAlongB = 1;
  static constexpr int32_t kAlongMean = 2;
  static constexpr int32_t kPlanar = 3;

  MeshBuilder* builder = nullptr;  // receives the span's quads; not owned
  const void* tag = nullptr;       // the caller's own; the sweep does not read it
  int32_t first = 0;               // first profile point of the span
  int32_t last = 0;                // last profile point (inclusive)
  float uScale = 1.0f;             // texture repeats per unit of length
  Matrix uvMatrix;                 // kPlanar only
  int32_t uMode = kAlongA;
};

// Sweeps a cross-section profile between two rails that run side by side along a path: the
// surfaces of paths, the tops of walls and the shells of pools. The class holds no state.
class Lofter {
 public:
  virtual ~Lofter() = default;

  // At every rail vertex the profile (x across, y up; x = 0 on rail A, x = -width on rail B)
  // is stretched to the 3D gap between the rails, turned to face across it and placed on rail
  // A; consecutive rings are joined by one quad per pair of profile points of every span
  // (pairs closer than 0.01 on every axis give none), added to the span's builder. A width of
  // 0 takes the profile's x extent; any width is at least 0.1. At a vertex whose corner flag
  // is set each segment gets u measured along its own direction and normals square to it;
  // elsewhere the rings are shared, and vertices where smooth quads fold onto themselves get
  // one averaged normal. `closed` joins the last vertex back to the first. `lengths` (may be
  // null) holds the running lengths along rail A, rail B and their mean: the sweep starts from
  // them and writes them back, so that consecutive sweeps continue the texture. Rail B and the
  // flags must have as many entries as rail A, and every span must lie inside the profile.
  // Fewer than 2 rail vertices or profile points add nothing.
  void SweepProfileAlongPath(const std::vector<ProfileSpan>& spans,
                             const std::vector<MeshVertex>& profile,
                             const std::vector<Point3>& railA, const std::vector<Point3>& railB,
                             const std::vector<uint8_t>& cornerFlags, bool closed, float width,
                             Point3* lengths);
};

// Sweeps a flat strip `width` across, facing up, between the rails into `builder` (the path
// surfaces and plain wall tops): v runs from 0 on rail B to `width * uScale` on rail A and u
// by the span rule `uMode` at `uScale` repeats per unit of length. The rails and flags are as
// `Lofter::SweepProfileAlongPath` takes them.
void SweepFlatStrip(MeshBuilder& builder, const std::vector<Point3>& railA,
                    const std::vector<Point3>& railB, const std::vector<uint8_t>& cornerFlags,
                    bool closed, float width, float uScale, int32_t uMode);

}  // namespace caldrix
