#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/point3.h"

// Putting library models into the design: the point on a wall, fence, building or other
// surface under the cursor with its height and facing, whether a model sticks to surfaces,
// and snapping an accessory's connection points to those of its neighbours. UI thread only.

namespace caldrix {

class Object;
class Scene;
struct Box3;
struct Matrix;

// How a model sticks to surfaces (the "_SnapToSurface" column of its description: "H", "V",
// "W").
enum SurfaceSnapMode : int32_t {
  kSurfaceSnapHorizontal = 0,
  kSurfaceSnapVertical = 1,
  kSurfaceSnapWall = 2,
};

// What the placement pick asks of the snapping engine, which sits in a library above the
// scene and implements this.
class PlacementSnapper {
 public:
  virtual ~PlacementSnapper() = default;
  // `point` snapped with the engine's enabled snap kinds that lie within `kinds`; the point
  // itself when nothing is near.
  virtual Point3 SnapPoint(const Point3& point, uint32_t kinds) = 0;
  // Forgets the engine's current snap (nothing was snapped).
  virtual void ResetCurrentSnap() = 0;
};

// What placement asks of the model library, which sits above the scene and installs this.
class PlacementModels {
 public:
  virtual ~PlacementModels() = default;
  // Whether an instance of the model at `path`, its part transforms brought up to date, has
  // a part (hidden or not) whose name begins with `prefix`.
  virtual bool HasPartWithPrefix(const std::string& path, std::string_view prefix) = 0;
  // The connection points of an accessory (the transforms of its "fx_snapmodel" parts,
  // relative to the accessory) and its model's bounds in the world; false when `object` has
  // no model or no connection points.
  virtual bool GetConnectors(Object& object, std::vector<Matrix>& points, Box3& modelBounds) = 0;
};

// Not owned; null uninstalls.
void SetPlacementModels(PlacementModels* models);
PlacementModels* GetPlacementModels();

// Whether picks for placement may land on `object`: pool walls, seats and stairs, retaining
// walls, buildings, doors, windows, columns, fences and gates, sidewalks, curbs, hedges, rocks
// and rock borders, waterfalls, fountains, modelling shapes and custom models.
bool IsPlacementSurface(Object* object);

// Where a model goes under the cursor.
struct PlacementPoint {
  // The ground point under the surface hit (or the snapped point), moved 0.1 along the
  // surface's normal.
  Point3 position;
  // The hit's height above the ground found just in front of it (its own height for an
  // object of absolute height).
  float height = 0.0f;
  // The two angles that turn the model to face along the surface's normal, in degrees, each
  // in [-180, 180).
  float angles[2] = {0.0f, 0.0f};
};

// Picks the surface that the ray from `rayStart` to `rayEnd` (the view's pick ray through
// the cursor) meets first, nothing behind a pool's water surface, never `placing` itself.
// With snapping on (the scene's "SnapEnabled") the ground point may move to a snap point of
// `snapper` that lies in the hit surface's plane. False when nothing is hit; the snapper's
// current snap is then forgotten. `snapper` may be null.
bool PickScenePoint(Scene& scene, const Point3& rayStart, const Point3& rayEnd, Object* placing,
                    PlacementSnapper* snapper, PlacementPoint& out);

// Whether the model at `path` sticks to surfaces: by its description's "_SnapToSurface"
// column ("V", "H" or "W" in any case; `mode` receives the SurfaceSnapMode), else by a part
// named "fx_snapsurf..." (mode horizontal). False for an empty path. `mode` may be null.
bool GetModelSnapToSurface(std::string_view path, int32_t* mode);

// Snaps an accessory about to be placed at `transform` to the nearest connection point of
// another accessory of the scene: its own points (`points`, relative to it) within 24 of
// the other's and facing it within 10 degrees. `box` is the accessory's world box. On
// success `out` places it so that its point sits on the other's, facing it.
bool SnapToModelConnectors(Scene& scene, Object* object, const Matrix& transform,
                           const std::vector<Matrix>& points, const Box3& box, Matrix& out);

}  // namespace caldrix
