// Ray picks on meshes.

#include <cmath>

#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/rays.h"
#include "mesh/mesh.h"

namespace caldrix {

namespace {

// The mesh bounds are entered with this much slack, so that flat meshes are still hit.
constexpr float kBoundsTolerance = 0.01f;

// The squared length is summed in float, so the result is never negative, but it is NaN when a
// coordinate is.
float Distance(const Point3& a, const Point3& b) {
  const Point3 d = b - a;
  return std::sqrt(Dot(d, d));
}

}  // namespace

// Skinned meshes test every triangle after posing it with `bones`, without using `world`. Other
// meshes take the ray into mesh space and try the bounds, then the tree. Both end with a
// world-space point, so the checks at the end compare distances in one unit.
void Mesh::Pick(const Matrix& world, PickRecord& pick, ModelPart* part, Object* object,
                const Matrix* bones) const {
  if (pick.hit && (pick.flags & PickRecord::kFirstHit)) return;
  const MeshGeometry& geometry = *geometry_;
  // The negated comparison also turns away a NaN length.
  if (geometry.indices.empty() || !(pick.length > 0.0f)) return;

  Point3 hitPoint;
  // Only a tree hit replaces this upward normal; skinned hits and hits on the bounds keep it.
  Point3 hitNormal{0.0f, 1.0f, 0.0f};
  if (geometry.IsSkinned()) {
    if (!bones) return;
    float best = PickRecord::kNoValue;
    bool found = false;
    for (size_t t = 0; t + 2 < geometry.indices.size(); t += 3) {
      Point3 corner[3];
      for (int k = 0; k < 3; ++k) {
        const uint32_t i = geometry.indices[t + k];
        corner[k] = SkinPoint(geometry.vertices[i].position, bones, geometry.skinWeights[i]);
      }
      Point3 hit;
      if (!IntersectRayTriangle(pick.start, pick.direction, pick.length, true, corner[0], corner[1],
                                corner[2], &hit)) {
        continue;
      }
      const float distance = Distance(pick.start, hit);
      if (distance < best) {
        best = distance;
        hitPoint = hit;
        found = true;
      }
    }
    if (!found) return;
  } else {
    Matrix toMesh = world;
    // A singular placement is logged by the inversion; the mesh is then picked where it lies
    // unplaced, both ways, so that the hit stays on the ray.
    const Matrix& toWorld = toMesh.Invert() != 0.0f ? world : Matrix::Identity;
    Point3 ends[2] = {pick.start, pick.end};
    // Both ends are transformed and the length measured again, because a scaled placement changes
    // it: at scale 2, a ray of 10 is 5 long in mesh space.
    toMesh.TransformPoints(ends, 2);
    Point3 direction = ends[1] - ends[0];
    const float length = direction.Normalize();
    if (!(length > 0.0f)) return;
    Point3 entry;
    if (!IntersectRayBox(geometry.bounds, ends[0], direction, length, &entry, kBoundsTolerance)) {
      return;
    }
    if (!geometry.bvh.IsEmpty()) {
      BvhRay ray(ends[0], direction, length, GetMaterialCull(material_.get()),
                 (pick.flags & PickRecord::kFirstHit) != 0);
      if (!geometry.bvh.Intersect(geometry.vertices.data(), geometry.indices.data(), ray)) return;
      hitPoint = ray.hitPoint;
      hitNormal = ray.hitNormal;
      toWorld.TransformNormal(hitNormal, true);
    } else {
      // Without a tree the point where the ray enters the bounds stands for the hit.
      hitPoint = entry;
    }
    toWorld.TransformPoints(&hitPoint, 1);
  }

  const float t = Distance(pick.start, hitPoint);
  // A tie keeps the earlier hit, and the negated test drops a NaN distance.
  if (!(t >= 0.0f) || t >= pick.bestDistance || t >= pick.length) return;
  const int materialType = GetMaterialType(material_.get());
  // The filter runs before anything is stored, so `pick` still describes the previous best hit.
  if (pick.filterCallback && !pick.filterCallback(pick, object, materialType)) return;
  if (!pick.WouldAccept(object, t)) return;
  pick.hitPoint = hitPoint;
  pick.hitNormal = hitNormal;
  pick.bestDistance = t;
  pick.hitObject = object;
  pick.hitPart = part;
  pick.hitValue = materialType;
  pick.hitExtra = nullptr;
  pick.hit = true;
  // Called last, so that the callback sees the complete new hit.
  if (pick.hitCallback) pick.hitCallback(pick);
}

}  // namespace caldrix
