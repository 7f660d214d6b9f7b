/*
 * Measures surfaces in two ways: by adding up the triangles of meshes, and by sampling the height
 * of a wall's top edge above the ground. Triangle areas gather in the caller's usage entries,
 * picked by material type and then by texture name, so the entries must be there before the first
 * call and the sums grow from call to call. Pieces of accents take the same path once their object
 * is found in the object table.
 */
#include "materials/materialusage.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylinemeasure.h"
#include "materials/material.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/typeids.h"
#include "platform/text.h"
#include "render/textures/texture.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

struct DVec {
  double x, y, z;
};
DVec Sub(const Point3& a, const Point3& b) {
  return {double{a.x} - b.x, double{a.y} - b.y, double{a.z} - b.z};
}
DVec Cross(const DVec& a, const DVec& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The normal is (c - a) x (a - b), which equals (b - a) x (c - a), so the winding decides its
// sign. A level triangle gives y = 1 one way round and -1 the other, and -1 fails both the plan
// and the upward kinds.
bool NormalPasses(int32_t kind, const Point3& a, const Point3& b, const Point3& c) {
  if (kind == kUsageAllArea) return true;
  const DVec n = Cross(Sub(c, a), Sub(a, b));
  const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  // Written as a negation so that a NaN length is refused along with a triangle of no area, before
  // the division.
  if (!(length > 0.0)) return false;
  const double y = n.y / length;
  switch (kind) {
    case kUsagePlanArea:
    case kUsageUpwardArea:
      // 0.5 is the cosine of 60 degrees: faces tilted up to that far from level count.
      return y >= 0.5;
    case kUsageVerticalArea:
      return y >= -0.1 && y <= 0.1;
    default:
      return true;
  }
}

// The filter of the ground pick below a wall.
constexpr int32_t kGroundPickMask = 0x40000;
constexpr int32_t kGroundPickMode = 7;

}  // namespace

void Material::AddToUsageList(const Material& material, const float* vertices,
                              const uint32_t* indices, int32_t indexCount,
                              std::vector<MaterialUsageType>& usage, const Matrix* transform) {
  auto entry = std::find_if(usage.begin(), usage.end(), [&material](const MaterialUsageType& e) {
    return e.materialType == material.type;
  });
  if (entry == usage.end()) return;
  const Texture* display = material.GetDisplayTexture();
  const std::string name = display ? display->name() : std::string();
  auto sum = std::find_if(
      entry->sums.begin(), entry->sums.end(),
      [&name](const MaterialUsageSum& s) { return platform::EqualsNoCase(s.textureName, name); });
  // A new texture name opens its own sum. The iterator is taken again because push_back may move
  // the vector's storage.
  if (sum == entry->sums.end()) {
    entry->sums.push_back({0.0f, name});
    sum = entry->sums.end() - 1;
  }
  double area = sum->area;
  // An incomplete triple at the end of the indices is left out.
  for (int32_t t = 0; t + 2 < indexCount; t += 3) {
    Point3 corner[3];
    for (int k = 0; k < 3; ++k) {
      const float* v = vertices + size_t{indices[t + k]} * 3;
      corner[k] = {v[0], v[1], v[2]};
      if (transform) {
        Point3 placed;
        transform->TransformCoord(placed, corner[k]);
        corner[k] = placed;
      }
    }
    // The test sees the corners after `transform`, so a turned mesh is judged by how it stands in
    // place.
    if (!NormalPasses(entry->measureKind, corner[0], corner[1], corner[2])) continue;
    const DVec c = Cross(Sub(corner[1], corner[0]), Sub(corner[2], corner[0]));
    // Half of |c.y| is the triangle's shadow on the ground plane: a true area of 50 on a 45 degree
    // slope counts as about 35.4.
    area += entry->measureKind == kUsagePlanArea
                ? 0.5 * std::fabs(c.y)
                : 0.5 * std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
  }
  sum->area = static_cast<float>(area);
}

void CollectObjectMaterials(const std::vector<AccentUsageEntry>& accents,
                            std::vector<MaterialUsageType>& usage) {
  const ObjectTable* table = GetObjectTable();
  if (!table) return;
  for (const AccentUsageEntry& entry : accents) {
    Object* object = table->ResolveObject(entry.accent);
    if (!object || !object->IsKindOf(kAccentTypeId) ||
        !(object->advFlags & Object::kAdvMaterialsList)) {
      continue;
    }
    for (const AccentUsagePiece& piece : entry.pieces) {
      if (!piece.material || !piece.vertices || !piece.indices) continue;
      Material::AddToUsageList(*piece.material, piece.vertices, piece.indices, piece.indexCount,
                               usage);
    }
  }
}

float MeasureAreaAboveGround(const std::vector<Point3>& polyline, float floorHeight,
                             const Scene& scene) {
  const float planLength =
      GetPolylineLengthXZ(polyline.data(), static_cast<int>(polyline.size()), false);
  const float length = GetPolylineLength(polyline, false);
  if (planLength - 1.0f <= 0.0f) return 0.0f;
  double area = 0.0;
  int cursor = 0;
  float cursorDistance = 0.0f;
  // Steps run in plan length, and the fraction is scaled to the length along the edge: with a plan
  // length of 10 and a true length of 12.5, step 4 lies 5 along the edge.
  for (int t = 0; static_cast<float>(t) < planLength - 1.0f; ++t) {
    Point3 p;
    GetPolylinePointAtDistance(polyline, static_cast<float>(t) / planLength * length, p, cursor,
                               cursorDistance, false);
    PickRecord pick(p, {p.x, -3600.0f, p.z}, kGroundPickMask, nullptr, nullptr, nullptr,
                    kGroundPickMode);
    scene.RayTest(pick);
    // Without a hit the ground is taken at the edge itself, so the sample adds nothing.
    const float ground = pick.hit ? pick.hitPoint.y : p.y;
    area += std::max(0.0f, p.y - std::max(ground, floorHeight));
  }
  return static_cast<float>(area);
}

}  // namespace caldrix
