#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/linestyle.h"
#include "mesh/mesh.h"

namespace caldrix {

struct Matrix;
class ObjectMaterial;
class Texture;
class MeshDrawSink;
class Object;
class PickRecord;
class RenderPass;
struct Box2;
class PlanShapeRenderGeom;
class Polyline;
class WideLine;

// How a drawn outline of the plan looks: the fill of its closed outline (one welded mesh, a
// textured, see-through flat face) and its line in a LineStyle. Both plan outlines and clouds
// own one; the owner rebuilds it in its update pass and draws from it without building
// geometry. UI thread only.
class OutlineLook {
 public:
  // The elevation of a part that no containing symbol places.
  static constexpr float kNoElevation = 9999999.0f;
  // The sort depth of plan drawings at their own height: after the plan's other items.
  static constexpr float kOnTopDepth = -9999999.0f;
  // Fills at least this see-through cast no plan shadow.
  static constexpr float kShadowlessTransparency = 30.0f;
  // Texture repeat (inches) of fills whose picture is no gradient.
  static constexpr float kFillRepeat = 36.0f;

  OutlineLook();
  ~OutlineLook();
  OutlineLook(const OutlineLook&) = delete;
  OutlineLook& operator=(const OutlineLook&) = delete;

  // Bounds of `outline` grown by half the line's width in x and z when the style draws a line.
  static Box3 OutlineBounds(Polyline& outline, const LineStyle& style);

  // Drops the fill and the line's strip, then, when `closed` and `transparency` is below 100,
  // fills `outline` (its points as one contour, the bridges to holes included, turned to face
  // up): the material's picture mapped over `bounds` for a gradient, else in 36-inch repeats
  // under the material's own mapping. No fill when the triangulation gives no triangle.
  void Rebuild(const Polyline& outline, bool closed, float transparency,
               const ObjectMaterial& material, const Box3& bounds);

  // The same for a picture laid over `contour` (closed, at least three points) by `mapping`
  // from the world to its texture coordinates, without the outline's line.
  void RebuildMapped(std::vector<Point3> contour, float transparency, Texture* picture,
                     const Matrix& mapping);

  // Queues the fill at (1 - transparency / 100) x `opacity` and the line (its alpha replaced by
  // `opacity`), on top of the plan at their own height, or flattened to `elevation` when a
  // symbol places them. Plan passes only.
  void Draw(const Polyline& outline, const LineStyle& style, float transparency,
            const ObjectMaterial& material, float elevation, float opacity);
  // The fill as a plan-shadow caster when it is less than 30 % see-through.
  void QueueShadow(MeshDrawSink& shadows, float transparency, float elevation) const;

  // Offers `owner` to `pick` where the ray meets the ground inside `bounds`: at the nearest
  // point of `line` (sub-object 0) and, when `filled` and the ground point lies inside the
  // closed line, at that point (sub-object -1). Nothing when the ground is missed.
  static void Pick(PickRecord& pick, Object& owner, const Polyline& line, const Box3& bounds,
                   bool filled);
  // The screen rectangle of `line` in the pass's view.
  static Box2 ScreenRect(Polyline& line, RenderPass& pass);

  const Mesh* fill() const { return fill_.empty() ? nullptr : fill_.front().get(); }
  // How many fills were built (tests: a colour change must not rebuild).
  uint64_t fillBuilds = 0;
  // The colour the fill's picture is multiplied by (red, green, blue; white keeps the picture).
  Float4 tint{1.0f, 1.0f, 1.0f, 1.0f};

 private:
  MeshList fill_;  // none or one mesh
  std::shared_ptr<const PlanShapeRenderGeom> fillGeom_;
  float fillGeomHeight_ = kNoElevation;
  std::unique_ptr<WideLine> line_;
  float lineHeight_ = kNoElevation;
};

}  // namespace caldrix
