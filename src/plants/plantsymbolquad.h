#pragma once

#include <cstdint>
#include <memory>

#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "mesh/mesh.h"
#include "objects/resref.h"
#include "render/shaders/plan/planshader.h"
#include "render/textures/texture.h"

namespace caldrix {

class Object;
class PickRecord;
class PlanShadows;
class RenderPass;

// An upright quad showing the picture of `texture` in the plane z = 0: x from -halfWidth to
// halfWidth, y from `bottom` to `top`, the picture's top row at the top, facing along `normal`
// (and also the other way with `bothFaces`). Drawn by the picture entry of the renderer, whose
// program leaves the picture's see-through parts open. Null when nothing is left to draw.
std::unique_ptr<Mesh> MakePictureQuad(Texture* texture, float halfWidth, float bottom, float top,
                                      const Point3& normal, bool bothFaces, bool loadMaps);

// The plan symbol of one plant: a flat square of the symbol picture lying at the plant's top,
// turned with the plant. It is drawn as a screen-space item of the plan's symbol shader, picked
// by its box and glows with the plant's selection. UI thread only.
class PlantSymbolQuad {
 public:
  // The default symbol every plant shows until it has its own.
  static constexpr const char* kDefaultSymbolPath = "data\\default\\default_plant_symbol.tga";

  // `angle` radians about the vertical; `colour` white with the symbol's opacity as alpha.
  void Build(const Point3& centre, float diameter, float angle, Texture* symbol,
             const Float4& colour);
  // The symbol's screen rectangle in `pass` grown by 2 pixels, cached per pass number; empty
  // when it lies off the view or behind the eye.
  Box2 GetScreenRect(const RenderPass& pass);
  // Queues the symbol in a plan pass (the plant symbol shader) or a top-down pass.
  void Draw(const RenderPass& pass, bool outputPass);
  // Queues the glow of `owner`'s selection around the symbol.
  void QueueSelectionGlow(Object* owner, const RenderPass& pass);
  // The ray meets the symbol's plane inside its box: a hit on `plant`.
  void Pick(PickRecord& pick, Object* plant) const;
  // The symbol casts the plan shadow of its picture's shape.
  void QueuePlanShadow(PlanShadows& shadows) const;

  Point3 centre{0, 0, 0};
  ResRef<Texture> texture;
  Matrix placement;
  Box3 box;
  Float4 colour{1, 1, 1, 1};
  // How strongly the plan shader cuts the symbol's soft edge: 8 for "_C.tga" cut-outs.
  float alphaFactor = 1.25f;
  // The unit square of the picture (corners -1..1), placed by `placement`; made again only
  // when the picture changes.
  std::unique_ptr<Mesh> mesh;

 private:
  // The placement followed by the pass's view and projection, as the symbol shader takes it.
  Matrix ClipPlacement(const RenderPass& pass) const;

  // What the symbol's queued values were made from, besides the square.
  struct QueuedLook {
    Matrix viewProjection;
    ViewRect viewRect;
    Float4 colour;
    float extra = 0.0f;
    float dim = 0.0f;
    bool Matches(const QueuedLook& other) const;
  };

  uint32_t rectPass_ = 0;
  Box2 rect_;
  // The values the symbol last queued (none when it lay off the view), and what from.
  bool queuedValid_ = false;
  bool queuedOff_ = false;
  QueuedLook queuedLook_;
  PlantSymbolValues queued_;
  const Texture* meshTexture_ = nullptr;
  // The GPU picture the mesh was made for: a reload of the texture replaces it.
  const void* meshPicture_ = nullptr;
};

}  // namespace caldrix
