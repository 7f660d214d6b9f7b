#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/point3.h"
#include "mesh/meshmaterial.h"

namespace caldrix {

class Bsp2D;
class CsgSolid;
class Mesh;
class Model;
class Object;
class Pool;
class Shape;

// The look of a seat's or a flight's edges, as the seat or the stairs hand it to the builders:
// the surface (top), coping, tile and side materials, then the edge settings.
struct PoolPartEdges {
  MaterialRef surface;
  MaterialRef coping;
  MaterialRef tile;
  MaterialRef sides;
  float copingWidth = 0.0f;
  bool copingFlag = false;
  bool tileFlag = false;
  float tileSize = 6.0f;
  bool singleTile = true;
};

// What one build of a seat or a flight of stairs gives back besides its meshes.
struct PoolPartResult {
  Pool* host = nullptr;
  // The plan lines of the outline (of every step) and of the edge strips, clipped by the
  // host's regions; the flags say whether each stayed one closed loop.
  std::vector<std::vector<Point3>> outlineLines;
  bool outlineClosed = false;
  std::vector<std::vector<Point3>> edgeLines;
  bool edgeClosed = false;
  // The closed solid of the whole part, made only with a host: the mesh and, with it as the
  // second operand, the boolean that the pool's measurement clips the pool's meshes by.
  std::unique_ptr<Mesh> solidMesh;
  std::unique_ptr<CsgSolid> clipOperation;
  float upper = 0.0f;
  float lower = 0.0f;

  PoolPartResult();
  ~PoolPartResult();
  PoolPartResult(PoolPartResult&&) noexcept;
  PoolPartResult& operator=(PoolPartResult&&) noexcept;
};

// The heights of a seat: its top and bottom, the elevation it reports, and whether its model
// is lifted by 1 (a seat standing on the ground).
struct PoolSeatHeights {
  float top = 0.0f;
  float bottom = 0.0f;
  float elevation = 0.0f;
  bool lifted = false;
};

// One step of a flight: its top, bottom and how far its outline is grown.
struct PoolStep {
  float top = 0.0f;
  float bottom = 0.0f;
  float inset = 0.0f;
};

// The pool among `pools` whose inner region holds the points (x, z): one holding all of them
// wins over one holding some; then the top higher by at least 0.1; for tops within 0.1 the
// shorter perimeter. Null when no pool holds any point.
Pool* FindHostPool(const std::vector<Object*>& pools, const std::vector<Point3>& points);

// The seat's heights `depth` below the host's top, down past its floor; without a host on the
// ground between `groundLow` and `groundHigh`.
PoolSeatHeights ComputeSeatHeights(const Pool* host, float depth, float groundHigh,
                                   float groundLow);

// The steps of a flight from `upper` down to `lower`: each `rise` lower and `run` further out,
// at most `numSteps`, stopping before a top within 0.5 of `lower`; the last allowed step
// reaches 1 below `lower`.
std::vector<PoolStep> LayoutPoolSteps(float upper, float lower, float rise, float run,
                                      int32_t numSteps);

// Keeps of `lines` (each taken as a closed loop) what every region keeps; true when one whole
// loop is left (its repeated end point then dropped).
bool ClipOutlinesToRegions(std::vector<std::vector<Point3>>& lines,
                           const std::vector<const Bsp2D*>& regions);

// Fills `model`'s root part with a seat over `outline`'s polyline, in the pool of `pools`
// that holds it (with `usePoolMaterial` in that pool's finish), and returns its elevation.
float BuildPoolSeat(PoolPartEdges& edges, Shape& outline, Model& model, bool usePoolMaterial,
                    float depth, const std::vector<Object*>& pools, PoolPartResult& result);

// Fills `model` with a flight of steps, one child part "Step%d" each, and returns its base
// height (the host's top, or the highest ground).
float BuildPoolStairs(PoolPartEdges& edges, Shape& outline, Model& model, bool usePoolMaterial,
                      float rise, float run, int32_t numSteps, float depth,
                      const std::vector<Object*>& pools, PoolPartResult& result);

}  // namespace caldrix
