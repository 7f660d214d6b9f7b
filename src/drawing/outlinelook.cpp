/*
 * Builds the fill mesh of a closed plan outline and draws it together with the outline's wide
 * line. The rebuild calls drop the fill, its render geometry and the line; Draw makes the last two
 * again on demand and keeps them with the elevation they were made for. A changed outline
 * therefore shows only after a rebuild, while line colour, opacity and tint are taken at each
 * draw. Picking, bounds and the screen rectangle are static and use none of this state.
 */
#include "drawing/outlinelook.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/plane.h"
#include "foundation/math/point2.h"
#include "foundation/math/screenrect.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polyline.h"
#include "foundation/polylines/polylinemeasure.h"
#include "materials/material.h"
#include "materials/objectmaterial.h"
#include "mesh/meshbuilder.h"
#include "mesh/plangeometry.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr int kPlanShapeShader = 95;
// The render group of see-through plan fills.
constexpr int32_t kFillRenderGroup = 109;
constexpr uint32_t kGradientTexture = 1;
constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;

// Turns a see-through percentage into an alpha: 25 gives 0.75, and values outside 0 to 100 end at
// 1 or 0.
float FillOpacity(float transparency) {
  return std::clamp(1.0f - transparency / 100.0f, 0.0f, 1.0f);
}

}  // namespace

// Defined here, where WideLine and the render geometry are complete types: the header only
// declares them, and unique_ptr needs the full type to delete its line.
OutlineLook::OutlineLook() = default;
OutlineLook::~OutlineLook() = default;

Box3 OutlineLook::OutlineBounds(Polyline& outline, const LineStyle& style) {
  Box3 box = outline.GetBounds();
  if (style.style != 0 && !box.IsEmpty()) {
    const float half = style.width / 2.0f;
    box.minX -= half;
    box.maxX += half;
    box.minZ -= half;
    box.maxZ += half;
  }
  return box;
}

void OutlineLook::Rebuild(const Polyline& outline, bool closed, float transparency,
                          const ObjectMaterial& material, const Box3& bounds) {
  fill_.clear();
  fillGeom_.reset();
  line_.reset();
  // Written as a negated `<` so that a NaN transparency is turned away too.
  if (!closed || !(transparency < 100.0f)) return;
  Texture* picture = material.colorTex.get();
  Matrix mapping;
  // A gradient depends on the bounds and must be mapped again when they change; other pictures
  // repeat independently of the outline's size.
  if (picture && picture->kind == kGradientTexture) {
    mapping.SetBoxTextureMapping(bounds, material.angle * kRadiansPerDegree);
  } else {
    mapping.SetTextureMapping({0.0f, 0.0f, 0.0f}, kFillRepeat, kFillRepeat, 0.0f);
    mapping.Multiply(material.uvMatrix);
  }
  RebuildMapped(outline.points, transparency, picture, mapping);
}

// Takes the contour by value because it may be reversed below, which must not change the owner's
// outline. The caches are cleared again since this can be called without Rebuild.
void OutlineLook::RebuildMapped(std::vector<Point3> contour, float transparency, Texture* picture,
                                const Matrix& mapping) {
  fill_.clear();
  fillGeom_.reset();
  line_.reset();
  if (contour.size() < 3) return;
  // The tessellated face must look up whichever way the outline was drawn.
  Plane plane;
  ComputePolygonPlane(plane, contour.data(), static_cast<int>(contour.size()));
  if (!(plane.b > 0.0f)) std::reverse(contour.begin(), contour.end());
  MeshBuilder builder(true);
  builder.AddTessellatedPolygon(&contour, 1, {0.0f, 1.0f, 0.0f}, mapping);
  // Fewer than three indices make no triangle: fill_ stays empty and fillBuilds does not count the
  // attempt.
  if (builder.indices.size() <= 2) return;
  // This opacity is fixed into the mesh's material, whereas Draw works out the plan fill's alpha
  // from its own arguments.
  auto look = std::make_shared<Material>(Material::FromColor(
      {tint.x, tint.y, tint.z, FillOpacity(transparency)}, picture, 0, kFillRenderGroup, true));
  builder.EmitMesh(fill_, std::move(look), true);
  ++fillBuilds;
}

void OutlineLook::Draw(const Polyline& outline, const LineStyle& style, float transparency,
                       const ObjectMaterial& material, float elevation, float opacity) {
  RenderPass* pass = CurrentPass();
  if (!pass || pass->kind != kPassPlan) return;
  // kNoElevation is a marker and is compared exactly. A part placed at 24 sorts at -24.
  const bool placed = elevation != kNoElevation;
  // A drawing placed at a height sorts among the objects' own plan looks, which sort by
  // their negated heights (the higher drawn later, over the lower).
  const float depth = placed ? -elevation : kOnTopDepth;
  if (!fill_.empty()) {
    auto* shapes = dynamic_cast<PlanGeomShader*>(GetShader(kPlanShapeShader));
    if (shapes) {
      // The geometry holds the height it was flattened to, so another elevation needs a new one.
      // An empty result leaves fillGeom_ null and is tried again at the next draw.
      if (!fillGeom_ || fillGeomHeight_ != elevation) {
        const PlanShapeGeometry geometry =
            BuildPlanShapeGeomFromMesh(fill_, placed ? elevation : kKeepHeight);
        fillGeom_ = geometry.IsEmpty()
                        ? nullptr
                        : std::make_shared<PlanShapeRenderGeom>(
                              geometry.vertices.data(), static_cast<int>(geometry.vertices.size()),
                              geometry.indices.data(), static_cast<int>(geometry.indices.size()));
        fillGeomHeight_ = elevation;
      }
      if (fillGeom_)
        shapes->AddItem(fillGeom_, ReadyTextureView(material.colorTex.get()),
                        {tint.x, tint.y, tint.z, FillOpacity(transparency) * opacity},
                        Matrix::Identity,
                        kPlanDepthOff, depth);
    }
  }
  if (style.style == 0) return;
  if (!line_ || lineHeight_ != elevation) {
    // Each curve on its own: the bridges that join holes into the outline are no edge.
    std::vector<std::vector<Point3>> loops;
    outline.SplitByCurve(loops);
    // One point has no segment to draw. With no loop left nothing new is stored in line_.
    std::erase_if(loops, [](const std::vector<Point3>& loop) { return loop.size() < 2; });
    if (loops.empty()) return;
    line_ = std::make_unique<WideLine>(style, std::move(loops), outline.closed,
                                       placed ? elevation : kKeepHeight, 0.0f, true, false);
    lineHeight_ = elevation;
  }
  LineStyle shown = style;
  // The style's own alpha is replaced: an opacity of 0.5 gives 127, so 0xFF004080 is drawn as
  // 0x7F004080.
  const auto alpha = static_cast<uint32_t>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f);
  shown.color = (style.color & 0x00FFFFFFu) | (alpha << 24);
  line_->Draw(shown, depth);
}

void OutlineLook::QueueShadow(MeshDrawSink& shadows, float transparency, float elevation) const {
  if (fill_.empty() || !(transparency < kShadowlessTransparency)) return;
  Matrix placement;
  if (elevation != kNoElevation) {
    placement.Translate({0.0f, elevation, 0.0f});
  } else if (const RenderPass* pass = CurrentPass()) {
    // Above everything the pass sees, so that no caster hides it.
    placement.Translate({0.0f, pass->eye.y - pass->nearPlane - 1.0f, 0.0f});
  }
  shadows.AddObject(placement, *fill_.front());
}

void OutlineLook::Pick(PickRecord& pick, Object& owner, const Polyline& line, const Box3& bounds,
                       bool filled) {
  if (bounds.IsEmpty()) return;
  const float dy = pick.end.y - pick.start.y;
  // A level ray has no single crossing with the ground at y = 0 and would divide by zero. From y =
  // 120 down to -40, t is 120 / 160 = 0.75.
  if (dy == 0.0f) return;
  const float t = -pick.start.y / dy;
  if (!(t >= 0.0f && t <= 1.0f)) return;
  const Point3 ground = pick.start + (pick.end - pick.start) * t;
  // A cheap box test before the outline is walked. Bounds from OutlineBounds include the outer
  // half of the line, so its edge can still be hit.
  if (ground.x < bounds.minX || ground.x > bounds.maxX || ground.z < bounds.minZ ||
      ground.z > bounds.maxZ)
    return;
  PickNearOutline(pick, owner, line);
  // Runs after the line has been offered, so one ray may add both an edge hit and an inside hit.
  if (filled && line.closed && IsPointInPolygonXZ(line, {ground.x, ground.z})) {
    const Point3 d = ground - pick.start;
    pick.AddHit(&owner, ground, {0.0f, 1.0f, 0.0f}, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z),
                -1);
  }
}

Box2 OutlineLook::ScreenRect(Polyline& line, RenderPass& pass) {
  const ScreenView view = ScreenViewOf(pass);
  return line.GetScreenRect(pass.passNumber, view);
}

}  // namespace caldrix
