#pragma once

#include <cstdint>
#include <memory>

#include "mesh/mesh.h"
#include "mesh/plangeometry.h"

namespace caldrix {

class Object;
class ObjectMaterial;
class PlanShapeRenderGeom;

// The drawing of a flat fill laid over the photograph in a library material (areas, edgings,
// walls): in plan views a textured shape over the photograph, in 3D views a mesh just above
// the photograph's ground, both lit as the photograph is. Texture coordinates of the fill are
// in yards; the material's repeat matrix sizes and turns them. It keeps the GPU copies of the
// last fill it drew until Reset. UI thread only.
class PhotoSurfaceFill {
 public:
  PhotoSurfaceFill();
  ~PhotoSurfaceFill();

  // Forgets the GPU copies: the fill changed.
  void Reset();
  // Queues `fill` for the current render pass; nothing for an empty fill or outside a pass.
  // `planDepth` orders it among the plan's photo objects, `groundLift` (inches) raises the
  // 3D mesh over the photograph's ground.
  void Draw(Object& owner, const PlanShapeGeometry& fill, const ObjectMaterial& surface,
            float planDepth, float groundLift);

 private:
  std::shared_ptr<PlanShapeRenderGeom> planGeom_;
  std::unique_ptr<Mesh> groundMesh_;
  uint32_t meshColour_ = 0;
};

}  // namespace caldrix
