/*
 * Queues a flat fill for the current pass, either as a plan shape or as a mesh, tinted with the
 * photograph's lighting colour. Both public entries go through Queue, which builds each GPU copy
 * on first use and then keeps it. The copies are not compared with the fill passed in, so the
 * owner has to call Reset whenever the fill, its material or its picture changes.
 */
#include "photo/photosurfacefill.h"

#include <utility>
#include <vector>

#include "foundation/math/colorbytes.h"
#include "foundation/math/matrix.h"
#include "materials/material.h"
#include "materials/objectmaterial.h"
#include "objects/object.h"
#include "photo/backpicture.h"
#include "photo/photocamera.h"
#include "photo/photoobject.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"
#include "terrain/terrain.h"

namespace caldrix {

namespace {

constexpr int kFillPlanShapeShader = 95;
constexpr float kFillUnsortedDepth = 9999998.0f;

}  // namespace

PhotoSurfaceFill::PhotoSurfaceFill() = default;
PhotoSurfaceFill::~PhotoSurfaceFill() = default;

void PhotoSurfaceFill::Reset() {
  planGeom_.reset();
  groundMesh_.reset();
}

void PhotoSurfaceFill::Draw(Object& owner, const PlanShapeGeometry& fill,
                            const ObjectMaterial& surface, float planDepth, float groundLift) {
  // The shader passed here has no effect, as a surface material names its own when the mesh is
  // built.
  Queue(owner, fill, &surface, nullptr, kMeshShader, planDepth, groundLift);
}

void PhotoSurfaceFill::DrawPicture(Object& owner, const PlanShapeGeometry& fill, Texture* picture,
                                   int32_t meshShader, float planDepth, float groundLift) {
  Queue(owner, fill, nullptr, picture, meshShader, planDepth, groundLift);
}

void PhotoSurfaceFill::Queue(Object& owner, const PlanShapeGeometry& fill,
                             const ObjectMaterial* surface, Texture* picture, int32_t meshShader,
                             float planDepth, float groundLift) {
  RenderPass* pass = CurrentPass();
  if (!pass || fill.IsEmpty()) return;
  // The surface takes precedence; the picture is looked at only without one.
  Texture* texture = surface ? surface->colorTex.get() : picture;
  const uint32_t packed = BackPicture::LightingColour();
  const Float4 colour = ColourFloats(packed, 1.0f);
  if (pass->kind == kPassPlan) {
    auto* shapes = dynamic_cast<PlanGeomShader*>(GetShader(kFillPlanShapeShader));
    if (!shapes) return;
    // Geometry alone is cached here. Texture, colour and repeat matrix go along with each item, so
    // a change of lighting needs no rebuild in plan.
    if (!planGeom_)
      planGeom_ = std::make_shared<PlanShapeRenderGeom>(
          fill.vertices.data(), static_cast<int>(fill.vertices.size()), fill.indices.data(),
          static_cast<int>(fill.indices.size()));
    // Without a surface the identity matrix keeps the fill's texture coordinates as they are.
    shapes->AddItem(planGeom_, ReadyTextureView(texture), colour,
                    surface ? surface->uvMatrix : Matrix::Identity, kPlanDepthOff, planDepth);
    return;
  }
  // The fill adds nothing to passes that record depth alone.
  if (pass->kind == kPassDepthOnly) return;
  // In the mesh the lighting colour is part of the material, so a new colour, as when switching
  // from day to night, means a new mesh.
  if (groundMesh_ && meshColour_ != packed) groundMesh_.reset();
  if (!groundMesh_) {
    meshColour_ = packed;
    std::vector<MeshVertex> vertices;
    vertices.reserve(fill.vertices.size());
    for (const PlanShapeVertex& v : fill.vertices)
      vertices.push_back({{v.x, groundLift, v.z}, {0.0f, 1.0f, 0.0f}, v.u, v.v});
    std::vector<int32_t> indices(fill.indices.begin(), fill.indices.end());
    ReadyTextureView(texture);
    std::shared_ptr<Material> material;
    if (surface) {
      material = std::make_shared<Material>(Material::FromObjectMaterial(*surface, 0, kMeshShader));
      // The lighting colour replaces the material's own, at full opacity.
      material->color = {colour.x, colour.y, colour.z, 1.0f};
    } else {
      material =
          std::make_shared<Material>(Material::FromColor(colour, picture, 0, meshShader, false));
      // Stops the picture from repeating where coordinates run past its edges.
      material->clamp = true;
    }
    // Keeps the fill visible from both sides.
    material->cull = false;
    // Stood up on the photograph the fill is part of the picture: it shows its own colours
    // whatever light falls on the upright photograph.
    if (PhotoObject::Photo()) material->pbr[2] = 1.0f;
    groundMesh_ = Mesh::Create(std::move(material), indices, vertices);
  }
  if (!groundMesh_) return;
  // On the photograph, which stands upright behind the design in the 3D views.
  const Matrix world = PhotoObject::Photo()
                           ? PhotoCamera::OfDesign().BackdropMatrix(BackPicture::kBackdropDistance)
                           : Matrix::Identity;
  DrawMesh(*groundMesh_, &owner, nullptr, nullptr, world, kFillUnsortedDepth);
}

}  // namespace caldrix
