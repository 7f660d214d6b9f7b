/*
 * Turns a pick ray into a spot for a model on a surface, tells whether a model sticks to surfaces,
 * and works out the transform that joins an accessory to a neighbour. PickScenePoint needs just
 * the scene and an optional snapper; the other two jobs reach the model library through one
 * installed pointer. While that pointer is null, connector snapping fails and the surface test
 * rests on the model's description alone.
 */
#include "scene/placement.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "objects/object.h"
#include "objects/resourceinfo.h"
#include "objects/typeids.h"
#include "persist/filekinds.h"
#include "platform/text.h"
#include "scene/scene.h"
#include "scene/sceneobjectlist.h"
#include "scene/scenepool.h"
#include "scene/spatialgrid.h"

namespace caldrix {

namespace {

PlacementModels* installedModels = nullptr;

// Rays that look for the ground under a point start and end this high and low.
constexpr float kVerticalRayReach = 7200.0f;
// The placement pick: surfaces (with the filter callback), ground, pools' water, hidden
// objects skipped, the nearest hit only.
constexpr int32_t kPlacementPickFlags = 0xC0012;
constexpr int32_t kGroundAndSurfaces = 0x70000;
// The snap kinds the placement pick may use.
constexpr uint32_t kPlacementSnapKinds = 0x221;
// How far a placed point stands off its surface.
constexpr float kSurfaceOffset = 0.1f;
// Connection points snap within this distance and this angle (10 degrees) of facing.
constexpr float kConnectorReach = 24.0f;
constexpr float kConnectorAngle = 0.17453292f;

bool PlacementFilter(PickRecord& /*pick*/, Object* object, int32_t /*materialType*/) {
  return IsPlacementSurface(object);
}

// Wraps into [-180, 180): 200 becomes -160, and exactly 180 becomes -180.
float DegreesInHalfTurn(float radians) {
  float degrees = static_cast<float>(radians * 180.0 / kPi);
  while (degrees >= 180.0f) degrees -= 360.0f;
  while (degrees < -180.0f) degrees += 360.0f;
  return degrees;
}

bool ConnectorBoundsMeet(const Box3& a, const Box3& b) {
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY &&
         a.minZ <= b.maxZ && b.minZ <= a.maxZ;
}

// Matrices here act on row vectors: row 3 is the position, row 2 the direction a connection point
// faces.
Point3 Row(const Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2]}; }

}  // namespace

void SetPlacementModels(PlacementModels* models) { installedModels = models; }

PlacementModels* GetPlacementModels() { return installedModels; }

bool IsPlacementSurface(Object* object) {
  if (!object) return false;
  static constexpr int32_t kSurfaceKinds[] = {
      kPoolWallTypeId,   kPoolSeatTypeId,  kPoolStairsTypeId, kRetWallTypeId,
      kBuildingTypeId,   kDoorTypeId,      kWindowTypeId,     kColumnTypeId,
      kFenceTypeId,      kFenceGateTypeId, kPanelFenceTypeId, kPanelFenceGateTypeId,
      kSidewalkTypeId,   kCurbTypeId,      kHedgeTypeId,      kRockTypeId,
      kRockBorderTypeId, kWaterfallTypeId, kFountainTypeId,   kGeomObjTypeId,
      kCustomModelTypeId};
  return std::any_of(std::begin(kSurfaceKinds), std::end(kSurfaceKinds),
                     [&](int32_t kind) { return object->IsKindOf(kind); });
}

bool PickScenePoint(Scene& scene, const Point3& rayStart, const Point3& rayEnd, Object* placing,
                    PlacementSnapper* snapper, PlacementPoint& out) {
  PickRecord pick(rayStart, rayEnd, kPlacementPickFlags, nullptr, nullptr, placing, 2,
                  &PlacementFilter);
  // Nothing behind a pool's water surface may be hit: the nearest surface limits the pick.
  for (Object* object : scene.Pools()) {
    if (auto* pool = dynamic_cast<ScenePool*>(object)) {
      pick.bestDistance = std::min(pick.bestDistance, pool->RayPickTop(pick));
    }
  }
  scene.Grid().RayTest(pick);
  if (!pick.hit) {
    if (snapper) snapper->ResetCurrentSnap();
    return false;
  }
  const Point3 p = pick.hitPoint;
  const Point3 n = pick.hitNormal;

  if (placing && placing->IsAbsoluteHeight()) {
    out.height = p.y;
  } else {
    // Steps sideways off the surface before looking down, so that the ray passes in front of a
    // wall: one facing +x and hit at x = 50 is probed at x = 50.1.
    const float x = p.x + kSurfaceOffset * n.x;
    const float z = p.z + kSurfaceOffset * n.z;
    PickRecord down({x, kVerticalRayReach, z}, {x, -kVerticalRayReach, z}, kGroundAndSurfaces);
    scene.RayTest(down);
    // With no ground below, the height counts from zero. A hit at 40 over ground at 12 gives 28.
    out.height = p.y - (down.hit ? down.hitPoint.y : 0.0f);
  }

  // The height travels separately in `out.height`, so the point is dropped to y = 0 for snapping.
  Point3 chosen{p.x, 0.0f, p.z};
  if (scene.GetSnapEnabled() && snapper) {
    const Point3 snapped = snapper->SnapPoint(chosen, kPlacementSnapKinds);
    const bool moved = std::fabs(snapped.x - chosen.x) >= 1e-5f ||
                       std::fabs(snapped.y - chosen.y) >= 1e-5f ||
                       std::fabs(snapped.z - chosen.z) >= 1e-5f;
    // Compares distances along the normal. On an upright wall n.y is 0, so the differing heights
    // drop out: for a wall at x = 50, a snap to x = 50.005 is taken and one to x = 50.2 is
    // refused.
    if (moved && std::fabs(Dot(n, snapped) - Dot(n, p)) < 0.01f) {
      chosen = snapped;
    } else {
      snapper->ResetCurrentSnap();
    }
  }
  out.position = chosen + n * kSurfaceOffset;

  float angles[2];
  GetDirectionAngles(angles, n);
  out.angles[0] = DegreesInHalfTurn(-angles[0]);
  out.angles[1] = DegreesInHalfTurn(-angles[1]);
  return true;
}

bool GetModelSnapToSurface(std::string_view path, int32_t* mode) {
  // Set before any return, so the caller gets horizontal even when the answer is false or comes
  // from the part name.
  if (mode) *mode = kSurfaceSnapHorizontal;
  if (path.empty()) return false;
  if (ResourceInfoTable* table = GetResourceInfoTable()) {
    const ResourceInfoFolder* folder = nullptr;
    const ResourceInfo* info = FindResourceInfo(*table, path, kFileKindModel, &folder);
    if (info && folder) {
      static constexpr std::pair<std::string_view, int32_t> kModes[] = {
          {"V", kSurfaceSnapVertical}, {"H", kSurfaceSnapHorizontal}, {"W", kSurfaceSnapWall}};
      // The first two columns have no entry in `values`, hence the shift: column 5 is read from
      // values[3]. A row with too few values ends the search.
      for (size_t i = 2; i < folder->columns.size() && i - 2 < info->values.size(); ++i) {
        if (!platform::EqualsNoCase(table->Text(folder->columns[i]), "_SnapToSurface")) continue;
        const std::string& value = table->Text(info->values[i - 2]);
        for (const auto& [letter, snapMode] : kModes) {
          if (!platform::EqualsNoCase(value, letter)) continue;
          if (mode) *mode = snapMode;
          return true;
        }
      }
    }
  }
  PlacementModels* models = GetPlacementModels();
  return models && models->HasPartWithPrefix(std::string(path), "fx_snapsurf");
}

bool SnapToModelConnectors(Scene& scene, Object* object, const Matrix& transform,
                           const std::vector<Matrix>& points, const Box3& box, Matrix& out) {
  PlacementModels* models = GetPlacementModels();
  if (points.empty() || !models) return false;
  Box3 reach = box;
  // Grown by the connector reach on each side, so 0..10 becomes -24..34. An empty box has no real
  // corners to grow from and is left alone.
  if (!reach.IsEmpty()) {
    reach.AddPoint(box.Min() - Point3{kConnectorReach, kConnectorReach, kConnectorReach});
    reach.AddPoint(box.Max() + Point3{kConnectorReach, kConnectorReach, kConnectorReach});
  }
  // Squared, to compare without roots: 24 gives 576. It shrinks with each match, and the strict
  // test below lets the first of equally near pairs win.
  float best = kConnectorReach * kConnectorReach;
  // This may point into `points`, which outlives the loop; the other side is copied because
  // `others` is cleared for each accessory.
  const Matrix* bestOwn = nullptr;
  Matrix bestOther;
  std::vector<Matrix> others;
  ObjectListBatch batch(scene.Objects());
  for (Object* other : scene.Objects().UpdateOrder()) {
    if (other == object || !other->IsKindOf(kAccessoryTypeId)) continue;
    others.clear();
    Box3 bounds;
    if (!models->GetConnectors(*other, others, bounds) || others.empty()) continue;
    if (!ConnectorBoundsMeet(bounds, reach)) continue;
    const Matrix otherXform = other->GetXform();
    for (const Matrix& own : points) {
      const Matrix ownWorld = MatrixProduct(own, transform);
      const Point3 ownPosition = Row(ownWorld, 3);
      Point3 ownDirection = Row(ownWorld, 2);
      // Scaled parts must not pass for facing ones.
      ownDirection.Normalize();
      for (const Matrix& point : others) {
        const Matrix otherWorld = MatrixProduct(point, otherXform);
        const Point3 d = Row(otherWorld, 3) - ownPosition;
        const float distance = Dot(d, d);
        if (!(distance < best)) continue;
        Point3 otherDirection = Row(otherWorld, 2);
        otherDirection.Normalize();
        // Facing points have opposite directions, so a dot product of -1 becomes cosine 1, angle
        // 0. The clamp keeps rounding from leaving the range that acos accepts.
        const float cosine = std::clamp(-Dot(ownDirection, otherDirection), -1.0f, 1.0f);
        if (std::acos(cosine) > kConnectorAngle) continue;
        best = distance;
        bestOwn = &own;
        bestOther = otherWorld;
      }
    }
  }
  if (!bestOwn) return false;
  // Read in order: the inverse takes the accessory's own point to the origin, the half turn about
  // Y makes it face the other way, and the last factor carries it onto the neighbour's point.
  // `transform` served to choose the pair and does not enter the result.
  out = *bestOwn;
  out.Invert();
  Matrix turn;
  turn.RotateY(static_cast<float>(kPi));
  out.Multiply(turn);
  out.Multiply(bestOther);
  return true;
}

}  // namespace caldrix
