#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Mesh;
class MeshBuilder;

// The number of gutter styles; each keeps its own cross-section.
inline constexpr int kGutterStyleCount = 4;

// The gutter model of a style: a rectangle for style 0, the half-round for the others.
const char* GutterModelPath(int32_t style);

// The cross-section of a gutter model's single mesh: the chain of its edges that lie in the
// model's back plane (its minimum z), walked from the vertex nearest the origin, moved 0.05 out
// in x, flattened to z = 0 and reversed. Empty when the mesh has no such edges.
std::vector<MeshVertex> ExtractGutterProfile(const Mesh& mesh, float backPlane);

// Sweeps one gutter style's cross-section along the eaves into a mesh builder, seen from both
// sides, with end caps on open runs. The cross-sections are read from the gutter models the
// first time a style is swept and kept for the program's life; a model that is missing or not
// made of exactly one mesh gives no gutters of that style, and is tried again next time.
// UI thread only.
class GutterSweeper {
 public:
  GutterSweeper(MeshBuilder& target, int32_t style);

  // One run at height `height`; fewer than two points add nothing.
  void Sweep(const std::vector<Point2>& chain, bool closed, float height);
  // The profile ring as one polygon with `normal`, its order reversed when asked.
  void AddEndCap(const std::vector<MeshVertex>& ring, const Point3& normal, bool reversed);
  // Reads the style's cross-section from its model into the cache; false when none.
  bool LoadProfile();

  // The cached cross-section of a style (empty until loaded); tests and tools may set it.
  static std::vector<MeshVertex>& Profile(int32_t style);

 private:
  MeshBuilder& target_;
  int32_t style_;
};

}  // namespace caldrix
