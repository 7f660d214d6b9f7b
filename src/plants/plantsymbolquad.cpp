#include "plants/plantsymbolquad.h"

#include <cmath>
#include <numbers>

#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"
#include "objects/object.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/post/selglow.h"

namespace caldrix {

namespace {

// The cut-out threshold of symbols drawn for a picture output rather than the screen.
constexpr float kScreenAlphaFactor = 1.25f;

PassRect ToPassRect(const Box2& rect) {
  return {static_cast<int>(rect.minX), static_cast<int>(rect.minY), static_cast<int>(rect.maxX),
          static_cast<int>(rect.maxY)};
}

}  // namespace

void PlantSymbolQuad::Build(const Point3& at, float diameter, float angle, Texture* symbol,
                            const Float4& tint) {
  centre = at;
  texture.Set(symbol);
  colour = tint;
  const std::string name = symbol ? platform::ToLowerCase(symbol->name()) : std::string();
  alphaFactor = name.find("_c.tga") != std::string::npos ? 8.0f : 1.25f;
  const float h = diameter / 2;
  placement = Matrix::Identity;
  placement.RotateX(std::numbers::pi_v<float> / 2);
  placement.ScaleXYZ(h, 1, h);
  placement.RotateY(angle);
  placement.Translate(centre);
  // The box of the square without its turn.
  box = Box3{};
  Matrix flat = Matrix::Identity;
  flat.RotateX(std::numbers::pi_v<float> / 2);
  if (h != 1) flat.ScaleXYZ(h, 1, h);
  flat.Translate(centre);
  Point3 corners[4] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  flat.TransformPoints(corners, 4);
  for (const Point3& p : corners) box.AddPoint(p);
  rectPass_ = 0;
}

Box2 PlantSymbolQuad::GetScreenRect(const RenderPass& pass) {
  if (rectPass_ != 0 && rectPass_ == pass.passNumber) return rect_;
  ScreenView view;
  view.viewRect = {pass.viewport.x, pass.viewport.y, pass.viewport.width, pass.viewport.height};
  view.viewProjection = pass.viewProjection;
  Box2 r;
  GetScreenBoundsOfBox(r, box, view);
  if (!r.IsEmpty()) {
    r = {std::floor(r.minX) - 2, std::floor(r.minY) - 2, std::floor(r.maxX) + 2,
         std::floor(r.maxY) + 2};
  }
  rect_ = r;
  rectPass_ = pass.passNumber;
  return rect_;
}

Matrix PlantSymbolQuad::ClipPlacement(const RenderPass& pass) const {
  Matrix m = placement;
  m.Multiply(pass.viewProjection);
  return m;
}

void PlantSymbolQuad::Draw(const RenderPass& pass, bool outputPass) {
  if (!texture) return;
  const Box2 rect = GetScreenRect(pass);
  if (rect.IsEmpty()) return;
  PlanShader* plan = GetPlanShader();
  auto* shader = plan ? dynamic_cast<PlantSymbolShader*>(plan->Child(kPlantSymbolSlot)) : nullptr;
  if (!shader) return;
  const float depth = pass.eye.y - centre.y;
  shader->AddItem(ClipPlacement(pass), colour, *texture, ToPassRect(rect), box.maxY, depth,
                  outputPass ? alphaFactor : kScreenAlphaFactor);
}

void PlantSymbolQuad::QueueSelectionGlow(Object* owner, const RenderPass& pass) {
  if (!texture) return;
  const Box2 rect = GetScreenRect(pass);
  if (rect.IsEmpty()) return;
  if (SymbolSelGlowShader* glow = GetSymbolSelGlowShader()) {
    glow->AddItem(owner, ClipPlacement(pass), colour, texture->view, ToPassRect(rect));
  }
}

void PlantSymbolQuad::Pick(PickRecord& pick, Object* plant) const {
  const float dy = pick.end.y - pick.start.y;
  if (dy == 0 || box.IsEmpty()) return;
  const float t = (centre.y - pick.start.y) / dy;
  if (t < 0 || t > 1) return;
  const Point3 p{pick.start.x + t * (pick.end.x - pick.start.x), centre.y,
                 pick.start.z + t * (pick.end.z - pick.start.z)};
  if (p.x < box.minX || p.x > box.maxX || p.z < box.minZ || p.z > box.maxZ) return;
  const float d = std::sqrt((p.x - pick.start.x) * (p.x - pick.start.x) +
                            (p.y - pick.start.y) * (p.y - pick.start.y) +
                            (p.z - pick.start.z) * (p.z - pick.start.z));
  pick.AddHit(plant, p, {0, 1, 0}, d);
}

}  // namespace caldrix
