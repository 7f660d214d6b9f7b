#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/point3.h"
#include "persist/objectref.h"

// The surface measures of the materials list: objects whose quantities are areas sum their
// triangles per material type and texture (Material::AddToUsageList), add the accents laid
// on them (CollectObjectMaterials) and measure the faces of walls above the ground
// (MeasureAreaAboveGround). Areas are square inches for vertices in inches.

namespace caldrix {

class Material;
class Scene;

// Which triangles a usage entry counts, by the y of the unit face normal n, and how.
inline constexpr int32_t kUsagePlanArea = 0;      // n.y >= 0.5: the area seen from above
inline constexpr int32_t kUsageUpwardArea = 1;    // n.y >= 0.5: the true area
inline constexpr int32_t kUsageVerticalArea = 2;  // -0.1 <= n.y <= 0.1: the true area
inline constexpr int32_t kUsageAllArea = 3;       // every triangle: the true area

// One area per distinct texture name (compared without regard to case), in order of first
// appearance.
struct MaterialUsageSum {
  float area = 0.0f;
  std::string textureName;
};

// The surfaces of one material type that the caller wants measured. The caller makes one
// entry per type, with no sums; materials of other types are not counted.
struct MaterialUsageType {
  int32_t materialType = 0;
  int32_t measureKind = kUsagePlanArea;
  std::vector<MaterialUsageSum> sums;
};

// One piece of an accent clipped to its host: a mesh (three floats per vertex) and the
// accent's material. Not owned.
struct AccentUsagePiece {
  const float* vertices = nullptr;
  const uint32_t* indices = nullptr;
  int32_t indexCount = 0;
  const Material* material = nullptr;
};
// An accent laid on a host surface, with its pieces.
struct AccentUsageEntry {
  ObjectRef accent;
  std::vector<AccentUsagePiece> pieces;
};

// Adds the pieces of every accent that is live, is an accent and is included in the
// project's materials list (advanced flag 0x1), without transform.
void CollectObjectMaterials(const std::vector<AccentUsageEntry>& accents,
                            std::vector<MaterialUsageType>& usage);

// The face of a wall above the ground: one sample per inch of plan length along the open
// `polyline` (its top edge), each adding how far the edge stands above the higher of the
// ground below it (a vertical pick of `scene` down to -3600) and `floorHeight`.
float MeasureAreaAboveGround(const std::vector<Point3>& polyline, float floorHeight,
                             const Scene& scene);

}  // namespace caldrix
