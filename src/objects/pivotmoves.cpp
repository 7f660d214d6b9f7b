/*
 * Computes where points and placements end up when they are turned, scaled, tilted or dragged. The
 * functions keep no state: results come back as return values or through a reference argument.
 * Turning and scaling share ChangedAbout, and MoveByElevation leaves limits and snapping to
 * DraggedElevation.
 */
#include "objects/pivotmoves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/math/angles.h"

namespace caldrix {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// `start` with `change` (a turn or a scale) applied about `center`.
template <typename Change>
Matrix ChangedAbout(Matrix start, const Point3& center, Change change) {
  // Brings the centre to the origin, where the change leaves it fixed, then moves it back: scaling
  // x = 12 by 3 about 10 gives 2, then 6, then 16.
  start.Translate(-center);
  change(start);
  start.Translate(center);
  return start;
}

}  // namespace

Point3 TurnedAboutY(const Point3& center, const Point3& point, float angle) {
  const Matrix m = ChangedAbout(Matrix{}, center, [angle](Matrix& c) { c.RotateY(angle); });
  Point3 p = point;
  m.TransformPoints(&p, 1);
  return p;
}

Point3 ScaledAbout(const Point3& center, const Point3& point, const Point3& factors) {
  const Matrix m = ChangedAbout(Matrix{}, center, [&factors](Matrix& c) { c.Scale(factors); });
  Point3 p = point;
  m.TransformPoints(&p, 1);
  return p;
}

Matrix PlacementTurnedAboutY(const Matrix& start, const Point3& center, float angle) {
  return ChangedAbout(start, center, [angle](Matrix& c) { c.RotateY(angle); });
}

// Reads only the heading and overwrites x and z. `side` is square to both normal and heading, and
// `along` is the heading laid into the surface; on level ground both are horizontal. A normal
// parallel to the heading would leave `side` without a direction.
void TiltOntoSurface(const Point3& normal, Point3& angles) {
  Point3 forward{0, 0, 1};
  Matrix heading;
  heading.RotateY(-angles.y * kDegToRad);
  heading.TransformNormal(forward, false);
  Point3 side = Cross(normal, forward);
  side.Normalize();
  Point3 along = Cross(side, normal);
  along.Normalize();
  angles.x = -GetPitch(along) / kDegToRad;
  angles.z = -GetPitch(side) / kDegToRad;
}

float DraggedElevation(float startHeight, float rise, const ElevationDrag& drag, bool snap) {
  // Limits first, then snaps: with limit 100 and snap 5, 90 raised by 30 stops at 100, and 10
  // lowered by 7 gives 3, which lands on 0. Exactly 5 stays.
  const float elevation = std::clamp(startHeight + rise, -drag.limit, drag.limit);
  return snap && std::fabs(elevation) < drag.snap ? 0.0f : elevation;
}

Matrix MoveByElevation(const Matrix& start, float startHeight, const Point3& delta, bool vertical,
                       bool snap, const ElevationDrag& drag, float& elevation) {
  Matrix m = start;
  // A vertical drag uses only delta.y and returns the placement as given; any other leaves
  // `elevation` unwritten, so the caller's value stands.
  if (vertical) {
    elevation = DraggedElevation(startHeight, delta.y, drag, snap);
  } else {
    m.Translate(delta);
  }
  return m;
}

float RestSnapReach(const Box3& box) {
  const float largest =
      box.IsEmpty() ? 0.0f
                    : std::max({box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ});
  // A largest side of 35 gives 3.5, while 10 is raised to 2 and 90 is held at 6.
  return std::clamp(0.1f * largest, 2.0f, 6.0f);
}

Point3 BoxPivot(const Box3& box, const Matrix& placement, float elevation) {
  // Row 3 of the matrix holds the translation. Height comes from `elevation` in both cases, never
  // from the box.
  if (box.IsEmpty()) return {placement.m[3][0], elevation, placement.m[3][2]};
  return {(box.minX + box.maxX) * 0.5f, elevation, (box.minZ + box.maxZ) * 0.5f};
}

}  // namespace caldrix
