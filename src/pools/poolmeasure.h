#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/box3.h"
#include "materials/materialusage.h"
#include "mesh/mesh.h"

namespace caldrix {

class MaterialList;
class Object;
class Pool;
class WideLine;

// The measurement of one pool: its water surface, water volume, the perimeter of its water
// (less where higher pools cut it), and the areas of its coping, tile and finish with the
// seats and stairs in it taken into account. The pool makes one on demand ("Calculate" on its
// page, its materials-list rows) and drops it on every rebuild, selection or edit-mode
// change. While it lives it also holds the highlight of the measured water and perimeter.
// Lengths are inches, areas square inches, the volume cubic inches. UI thread only.
class PoolMeasure {
 public:
  // The sampling cell of the water volume, inches.
  static constexpr float kCell = 0.25f;

  // Measures `pool`; the seats and stairs among `objects` (the design's objects in scene
  // order) that are in the materials list and stand in this pool are taken into account.
  static std::unique_ptr<PoolMeasure> Calculate(Pool& pool, const std::vector<Object*>& objects);

  // The water volume below `top` over the box: one vertical ray per cell (`kCell` square, from
  // the box's minimum corner) from above `top` down past `bottom`, each adding how far `top`
  // lies above the nearest hit on any of `meshes` (nothing on a miss).
  static double SampleVolume(const std::vector<const Mesh*>& meshes, const Box3& box, float top,
                             float bottom);

  ~PoolMeasure();

  // Draws the highlight of the water and the perimeter (the pool draws it while selected).
  void Draw() const;
  // One materials-list row per measured material, in the name of `owner`.
  void AddMaterialListItems(MaterialList& list, Object& owner) const;

  Pool* pool = nullptr;
  float tileArea = 0.0f;
  float finishArea = 0.0f;
  float copingArea = 0.0f;
  float waterArea = 0.0f;
  double volume = 0.0;
  float perimeter = 0.0f;
  // How many seats and flights of stairs were taken into account.
  int32_t attachedParts = 0;
  MeshList highlightMeshes;
  std::unique_ptr<WideLine> perimeterLine;
  // Quantities by material type and texture name.
  std::vector<MaterialUsageType> usage;

 private:
  PoolMeasure() = default;
  void ComputeWaterArea();
  void ComputePerimeter();
  void ComputeVolume(const MeshList& measured);
  void ComputeMaterialAreas(const MeshList& measured);
};

}  // namespace caldrix
