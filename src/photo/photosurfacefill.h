#pragma once

#include <cstdint>
#include <memory>

#include "mesh/mesh.h"
#include "mesh/plangeometry.h"

namespace caldrix {

class Object;
class ObjectMaterial;
class PlanShapeRenderGeom;
class Texture;

// The drawing of a flat fill laid over the photograph, in a library material (areas, edgings,
// walls) or showing one picture (pictures, plants' pictures, masks): in plan views a textured
// shape over the photograph, in 3D views a mesh just in front of the photograph where it
// stands behind the design (on the ground of the frame while no photograph is installed), both
// lit as the photograph is. It keeps the GPU copies of the last fill it drew until Reset. UI
// thread only.
class PhotoSurfaceFill {
 public:
  PhotoSurfaceFill();
  ~PhotoSurfaceFill();

  // Forgets the GPU copies: the fill changed.
  void Reset();
  // Queues `fill` in `surface` for the current render pass; nothing for an empty fill or
  // outside a pass. The fill's texture coordinates are in yards; the material's repeat matrix
  // sizes and turns them. `planDepth` orders it among the plan's photo objects, `groundLift`
  // (frame inches) brings the 3D mesh in front of the photograph.
  void Draw(Object& owner, const PlanShapeGeometry& fill, const ObjectMaterial& surface,
            float planDepth, float groundLift);
  // The same with `picture` shown as the fill's texture coordinates place it, clamped at its
  // edges (plain white when null). `meshShader` draws the 3D mesh: the alpha mesh shader
  // where the picture's clear parts must let the photograph show.
  void DrawPicture(Object& owner, const PlanShapeGeometry& fill, Texture* picture,
                   int32_t meshShader, float planDepth, float groundLift);

 private:
  // Both entries: `surface` when given, else `picture` with `meshShader`.
  void Queue(Object& owner, const PlanShapeGeometry& fill, const ObjectMaterial* surface,
             Texture* picture, int32_t meshShader, float planDepth, float groundLift);

  std::shared_ptr<PlanShapeRenderGeom> planGeom_;
  std::unique_ptr<Mesh> groundMesh_;
  uint32_t meshColour_ = 0;
};

}  // namespace caldrix
