#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "persist/objectref.h"
#include "watersurfaces/mirrorplane.h"
#include "watersurfaces/water.h"
#include "watersurfaces/waterframequeue.h"
#include "watersurfaces/watertrianglegrid.h"
#include "watersurfaces/watervertex.h"

namespace caldrix {

class Mesh;
class RenderGeom;
class WaterSim;

// Flat, still water: a pool, a spa, a pond, an accessory's water part. It draws with the
// pool-water program (and the spa program for spa water), carries a ripple simulation, offers a
// reflection mask that fades out with distance, answers picks with the texture coordinates of
// the hit and hands a plain mesh of itself to mesh collections. Texture coordinates are ground
// inches / 36 (the simulation's one cell per inch relies on it).
class WaterPool : public Water {
 public:
  // Copies the vertices and the triangle list. `colour` is packed RGBA8 (red lowest).
  // Surfaces narrower than 37 inches in x or z, and spas, get no reflection.
  WaterPool(const WaterPoolVertex* vertices, int32_t vertexCount, const uint32_t* indices,
            int32_t indexCount, const Box3& box, int32_t effect, uint32_t colour,
            bool allowReflection);
  ~WaterPool() override;

  void Draw() override;
  void DrawReflectionMask() override;
  void DrawSnowDepth() override;
  bool HasReflection() const override { return reflection_ != nullptr; }
  int32_t GetKind() const override { return kWaterPool; }
  uint32_t AddRipple(Object* owner, const Point3& point, int32_t kind, float start, float span,
                     float offset, bool repeat) override;
  void RemoveRipple(uint32_t id) override;
  void HitTest(PickRecord& pick, Object* owner) override;
  // A flat fill of the water's colour (a light water blue for untinted water) at its height.
  void DrawPlan() override;
  // Adds PlainMesh's result (null included) to the collector's water meshes.
  void CollectMeshes(MeshCollector& collector) override;
  // The surface as an ordinary mesh for whoever takes the design's geometry: its triangles
  // without the degenerate ones, facing up, in the water's colour (material type 5, render
  // group 102, no texture). Null with fewer than 3 indices or when no triangle has area.
  std::unique_ptr<Mesh> PlainMesh() const;

  // The strength of the reflection mask seen from `distance` to the centre: 1 up to
  // radius + reflectRange, falling to 0 over the next 120 units.
  float ReflectionFade(float distance) const;

  // Remembers a steam effect made over this surface; the surface lets it go when destroyed.
  void KeepSteam(const ObjectRef& effect) { steam_.push_back(effect); }
  const std::vector<ObjectRef>& steam() const { return steam_; }

  float reflectRange() const { return reflectRange_; }
  float waveScale() const { return waveScale_; }
  int32_t effect() const { return effect_; }
  int32_t serial() const { return serial_; }
  const WaterColour& colour() const { return colour_; }
  WaterSim* simulation() const { return simulation_.get(); }
  const MirrorPlane* reflection() const { return reflection_.get(); }
  const std::vector<WaterPoolVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }

 private:
  void CreateGeometry();

  std::vector<WaterPoolVertex> vertices_;
  std::vector<uint32_t> indices_;
  WaterRenderGeom geometry_;
  // The box given and every vertex of the surface: what the renderer bounds its reads by.
  Box3 drawnBox_;
  float reflectRange_ = 121.0f;
  float waveScale_ = 0.5f;
  int32_t effect_ = 0;
  WaterColour colour_;
  std::unique_ptr<WaterSim> simulation_;
  std::unique_ptr<MirrorPlane> reflection_;
  WaterTriangleGrid triangleGrid_;
  int32_t serial_ = 0;
  // The frame whose mirrors this surface last queued, and whether the mirror shader took it.
  std::vector<ObjectRef> steam_;
  std::shared_ptr<const RenderGeom> planFill_;  // made at the first plan draw
  uint32_t mirrorFrame_ = 0;
  bool mirrorQueued_ = false;
};

// The hit of a pick on a triangle list of water: the box first, then the triangles in order
// (back faces culled), the first one hit. Water wins against another surface within 6 inches
// when nothing was hit yet. On acceptance the pick holds the point, the texture coordinates in
// `spare`, hit value 5, the owner and the surface in `hitExtra`. Shared by still and flowing
// water. `grid` (when given, built over the same triangles) serves the vertical picks.
bool HitTestWaterTriangles(PickRecord& pick, Object* owner, Water* surface, const Box3& box,
                           const std::vector<WaterPoolVertex>& vertices,
                           const std::vector<uint32_t>& indices,
                           const WaterTriangleGrid* grid = nullptr);

// Adds a ripple source to `simulation` where the vertical through `point` meets `surface`.
uint32_t AddWaterRipple(Water& surface, WaterSim* simulation, Object* owner, const Point3& point,
                        int32_t kind, float start, float span, float offset, bool repeat);

}  // namespace caldrix
