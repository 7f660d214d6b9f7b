#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/dbox3.h"
#include "foundation/math/dplane.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"

// The records a roof generation shares between its wavefront, its faces and its finishing
// steps. Heights are measured from the wall top, Y up; a 2D roof position is (x, world z).

namespace caldrix {

class Mesh;

// One corner of a wavefront section. The ring edge that starts here (to the next vertex)
// keeps its normal, speed and outline edge on this vertex.
struct RoofVertex {
  double x = 0.0;
  double y = 0.0;
  // Horizontal displacement of the corner per unit of height.
  double vx = 0.0;
  double vy = 0.0;
  // Unit normal of the ring edge, into the building for the inward speeds.
  double nx = 0.0;
  double ny = 0.0;
  // Horizontal speed of the ring edge per unit of height (the cotangent of its pitch); 0 for a
  // vertical (gable) edge.
  double speed = 0.0;
  int32_t edge = 0;
};

// A closed polygon of the section.
struct RoofRing {
  std::vector<RoofVertex> vertices;
};

// One horizontal section of the roof at `height`.
struct RoofLevel {
  std::vector<RoofRing> rings;
  double height = 0.0;
  int32_t index = 0;
};

struct RoofPlane {
  DPlane plane;
  // World point to texture coordinates on this plane.
  Matrix uvMap;
};

struct RoofFace {
  std::vector<DPoint3> points;
  // How the underside construction moved each point; zero otherwise.
  std::vector<DPoint3> offsets;
  int32_t edge = 0;
  int32_t plane = 0;
  // A face of a vertical (gable) edge.
  bool isWall = false;
};

// Where the building's details sit on one outline edge: the eave segment a-b with the apex of
// a symmetric gable over it, or the gable triangle a, apex, b.
struct RoofEdgeInfo {
  Point3 apex;
  Point3 a;
  Point3 b;
  int32_t id = -1;
};

// A solid the roof must stay out of (a dormer, a higher wall). The roof clears `fresh` when it
// uses the cutter.
struct RoofCutter {
  uint8_t fresh = 1;
  const Mesh* solid = nullptr;
  DBox3 box;
};

}  // namespace caldrix
