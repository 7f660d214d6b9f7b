/*
 * Keeps one plant's flat symbol ready for drawing, glow, shadow and picking. Build must come
 * first: it sets the placement and the box the other methods rely on, and drops the cached screen
 * rectangle and queued shader values. Draw and the glow share the rectangle within a pass, while
 * Draw also keeps its values across passes until the look changes. The mesh serves the plan
 * shadow; the symbol and glow shaders get a matrix, a rectangle and the texture instead.
 */
#include "plants/plantsymbolquad.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"
#include "materials/material.h"
#include "mesh/meshbuilder.h"
#include "objects/object.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/post/selglow.h"
#include "scene/planshadows.h"

namespace caldrix {

namespace {

// The cut-out threshold of symbols drawn for a picture output rather than the screen.
constexpr float kScreenAlphaFactor = 1.25f;

// The casts drop fractions, which loses nothing for rectangles from GetScreenRect, as their edges
// are already whole pixels.
PassRect ToPassRect(const Box2& rect) {
  return {static_cast<int>(rect.minX), static_cast<int>(rect.minY), static_cast<int>(rect.maxX),
          static_cast<int>(rect.maxY)};
}

}  // namespace

std::unique_ptr<Mesh> MakePictureQuad(Texture* texture, float halfWidth, float bottom, float top,
                                      const Point3& normal, bool bothFaces, bool loadMaps) {
  const PictureArea area = GetPictureArea(texture);
  const float h = halfWidth;
  // Only the used area of the texture is mapped, with v0 on the top edge so that the picture
  // stands upright.
  const MeshVertex corners[4] = {{{-h, bottom, 0}, normal, area.u0, area.v1},
                                 {{-h, top, 0}, normal, area.u0, area.v0},
                                 {{h, top, 0}, normal, area.u1, area.v0},
                                 {{h, bottom, 0}, normal, area.u1, area.v1}};
  MeshBuilder builder(true);
  builder.AddQuad(corners[0], corners[1], corners[2], corners[3]);
  if (bothFaces) {
    MeshVertex back[4];
    for (int i = 0; i < 4; ++i) {
      // Taking the corners in reverse order turns the winding round for the back face. Each corner
      // keeps its texture coordinates, so the picture appears mirrored from behind.
      back[i] = corners[3 - i];
      back[i].normal = -normal;
    }
    builder.AddQuad(back[0], back[1], back[2], back[3]);
  }
  auto material = std::make_shared<Material>(
      Material::FromColor({1, 1, 1, 1}, texture, 0, kPictureShader, loadMaps));
  MeshList meshes;
  builder.EmitMesh(meshes, std::move(material), true);
  return meshes.empty() ? nullptr : std::move(meshes.front());
}

void PlantSymbolQuad::Build(const Point3& at, float diameter, float angle, Texture* symbol,
                            const Float4& tint) {
  centre = at;
  texture.Set(symbol);
  colour = tint;
  const std::string name = symbol ? platform::ToLowerCase(symbol->name()) : std::string();
  // The name is lowered first so that the suffix matches in any case. Without a symbol the name is
  // empty and the factor is 1.25.
  alphaFactor = name.find("_c.tga") != std::string::npos ? 8.0f : 1.25f;
  const float h = diameter / 2;
  // The order matters: the upright square is laid flat before it is scaled in x and z, then turned
  // about its own centre, and moved last. With diameter 48, h is 24 and the unturned corners end
  // 24 either side of the centre.
  placement = Matrix::Identity;
  placement.RotateX(std::numbers::pi_v<float> / 2);
  placement.ScaleXYZ(h, 1, h);
  placement.RotateY(angle);
  placement.Translate(centre);
  // The box of the square without its turn.
  box = Box3{};
  // Picking and the screen rectangle both use this box, so neither changes with the plant's angle.
  Matrix flat = Matrix::Identity;
  flat.RotateX(std::numbers::pi_v<float> / 2);
  if (h != 1) flat.ScaleXYZ(h, 1, h);
  flat.Translate(centre);
  Point3 corners[4] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  flat.TransformPoints(corners, 4);
  for (const Point3& p : corners) box.AddPoint(p);
  // Both caches depend on the square, and QueuedLook does not record its placement, so they have
  // to be dropped here by hand.
  rectPass_ = 0;
  queuedValid_ = false;
  // The square's own geometry holds no placement: only another picture makes it again, or the
  // same texture loaded again (a symbol made after its stand-in was shown), whose padding
  // may differ.
  const void* picture = symbol ? symbol->view.get() : nullptr;
  // A null mesh, from the first call or an earlier build that gave nothing, is tried again at
  // every Build.
  if (!mesh || meshTexture_ != symbol || meshPicture_ != picture) {
    mesh = MakePictureQuad(symbol, 1.0f, -1.0f, 1.0f, {0, 1, 0}, false, true);
    if (mesh) {
      // Seen from above or below alike.
      auto material = std::make_shared<Material>(*mesh->GetMaterial());
      material->cull = false;
      mesh->SetMaterial(std::move(material));
    }
    meshTexture_ = symbol;
    meshPicture_ = picture;
  }
}

Box2 PlantSymbolQuad::GetScreenRect(const RenderPass& pass) {
  // Zero marks an empty cache, so a pass numbered 0 is worked out afresh each time.
  if (rectPass_ != 0 && rectPass_ == pass.passNumber) return rect_;
  const ScreenView view = ScreenViewOf(pass);
  Box2 r;
  GetScreenBoundsOfBox(r, box, view);
  if (!r.IsEmpty()) {
    // Edges are rounded down before growing: 10.7 to 20.3 becomes 8 to 22. An empty rectangle is
    // left alone so that callers can still recognise it.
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

bool PlantSymbolQuad::QueuedLook::Matches(const QueuedLook& other) const {
  // Bit for bit: values equal as numbers (zeros of either sign) may still give other bytes.
  return std::memcmp(&viewProjection, &other.viewProjection, sizeof(viewProjection)) == 0 &&
         std::memcmp(&viewRect, &other.viewRect, sizeof(viewRect)) == 0 &&
         std::memcmp(&colour, &other.colour, sizeof(colour)) == 0 &&
         std::memcmp(&extra, &other.extra, sizeof(extra)) == 0 &&
         std::memcmp(&dim, &other.dim, sizeof(dim)) == 0;
}

void PlantSymbolQuad::Draw(const RenderPass& pass, bool outputPass) {
  if (!texture) return;
  const ScreenView view = ScreenViewOf(pass);
  // Output passes use the factor chosen from the symbol's name, other passes the fixed one. It is
  // part of the look, so switching between them remakes the values.
  const QueuedLook look{view.viewProjection, view.viewRect, colour,
                        outputPass ? alphaFactor : kScreenAlphaFactor, PlanDimAmount()};
  // A still plan queues every symbol as it was: its values are made again only when the view,
  // the look or the square itself (`Build`) changed.
  if (!queuedValid_ || !queuedLook_.Matches(look)) {
    const Box2 rect = GetScreenRect(pass);
    // Being off the view is remembered too, so an unseen symbol is not projected again while the
    // view stands still.
    queuedOff_ = rect.IsEmpty();
    if (!queuedOff_)
      queued_ = PlantSymbolShader::MakeValues(ClipPlacement(pass), colour, ToPassRect(rect),
                                              box.maxY, look.extra);
    queuedLook_ = look;
    queuedValid_ = true;
  }
  if (queuedOff_) return;
  PlanShader* plan = GetPlanShader();
  PlantSymbolShader* shader = plan ? plan->SymbolChild() : nullptr;
  if (!shader) return;
  // The texture and the eye's height above the symbol are passed fresh each time and are not part
  // of the cached values.
  shader->AddItem(queued_, *texture, pass.eye.y - centre.y);
}

void PlantSymbolQuad::QueueSelectionGlow(Object* owner, const RenderPass& pass) {
  if (!texture) return;
  const Box2 rect = GetScreenRect(pass);
  if (rect.IsEmpty()) return;
  if (SymbolSelGlowShader* glow = GetSymbolSelGlowShader()) {
    glow->AddItem(owner, ClipPlacement(pass), colour, texture->view, ToPassRect(rect));
  }
}

void PlantSymbolQuad::QueuePlanShadow(PlanShadows& shadows) const {
  // The mesh is a unit square, so the placement is what gives the shadow its size, turn and
  // position.
  if (mesh) shadows.AddObject(placement, *mesh);
}

void PlantSymbolQuad::Pick(PickRecord& pick, Object* plant) const {
  const float dy = pick.end.y - pick.start.y;
  // A level ray never crosses the symbol's plane at a single point, and dy is the divisor below.
  if (dy == 0 || box.IsEmpty()) return;
  // The share of the way from start to end at which the ray reaches the symbol's height: from y
  // 100 to 0 with the centre at 25, t is 0.75. Outside 0 to 1 the segment stops short or points
  // away.
  const float t = (centre.y - pick.start.y) / dy;
  if (t < 0 || t > 1) return;
  const Point3 p{pick.start.x + t * (pick.end.x - pick.start.x), centre.y,
                 pick.start.z + t * (pick.end.z - pick.start.z)};
  if (p.x < box.minX || p.x > box.maxX || p.z < box.minZ || p.z > box.maxZ) return;
  // The hit's distance is measured from the start of the ray in world units, not as the share t.
  const float d = std::sqrt((p.x - pick.start.x) * (p.x - pick.start.x) +
                            (p.y - pick.start.y) * (p.y - pick.start.y) +
                            (p.z - pick.start.z) * (p.z - pick.start.z));
  pick.AddHit(plant, p, {0, 1, 0}, d);
}

}  // namespace caldrix
