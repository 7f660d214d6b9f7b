#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Building;
class MeshBuilder;

// One face of the old kind of roof: the straight-skeleton face of one outline edge, or a
// gable face standing on an edge marked gable.
struct SkeletonRoofFace {
  // The face polygon, beginning with its outline edge's two points.
  std::vector<Point3> points;
  // Per point: the id of the gable face bordering the edge that starts there, or 0.
  std::vector<int32_t> vertexGables;
  Point3 normal{0.0f, 1.0f, 0.0f};
  // Per point: how far it moves per inch of overhang.
  std::vector<Point3> overhang;
  Matrix uvMatrix;
  // 0 for a roof face; 1, 2, 3 ... for gable faces in outline order.
  int32_t gableId = 0;
};

// The pitch of an edge marked gable on the old kind of roof: 89.5 degrees.
inline constexpr float kLegacyGableSlope = 1.5620697f;

// Builds a house the way older designs did (key "UseLegacy"): single-sided walls, corner boards
// half an inch thick, a straight-skeleton roof with overhang, fascia and underside, gable
// faces, a flat roof below a pitch of one degree, and a floor, into the model's parts "Walls",
// "Roof" and "Floor". False for an outline of fewer than three corners 2 inches apart ("Invalid
// building shape", nothing built) or a roof the skeleton cannot make ("Invalid shape -- cannot
// build roof"; walls, boards and floor still built).
bool BuildLegacyBuilding(Building& building);

// The faces of the skeleton roof over `points` (anticlockwise seen from above), one per edge,
// `slopes[i]` the pitch in radians of the edge from point i; with their normals, texture
// matrices, gable ids and overhang directions. False (logged) when the skeleton has no faces or
// a face matches no edge.
bool BuildSkeletonRoof(std::vector<SkeletonRoofFace>& faces, const std::vector<Point3>& points,
                       const std::vector<float>& slopes);

// The underside `width` below the roof faces raised by `height`, and the bands along the
// eaves and rakes from the faces' edges down by `width`.
void BuildLegacyFascia(MeshBuilder& builder, const std::vector<SkeletonRoofFace>& faces, float width,
                       float height);

}  // namespace caldrix
