#include "photo/photoregion.h"

#include <string>
#include <utility>

#include "foundation/math/matrix.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "materials/material.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"
#include "photo/backpicture.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"
#include "terrain/terrain.h"

namespace caldrix {

namespace {

constexpr int kRegionPlanShapeShader = 95;
constexpr uint32_t kRegionEditTitleText = 6445;
constexpr uint32_t kRegionMaterialCaption = 3504;
// Areas lie over the photograph and under every mask.
constexpr float kRegionPlanSortDepth = 1.0e5f;
constexpr float kRegionGroundLift = 0.08f;
constexpr float kRegionUnsortedDepth = 9999998.0f;
constexpr const char* kRegionTexture = "data\\region\\bark_pine.dds";
constexpr const char* kRegionLibraryFolders =
    "#material,data\\region\\,data\\road\\surface,data\\retwall\\,data\\washes\\,data\\hatch\\";

class CreatorPhotoRegion : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new PhotoRegion(handle); }
  int32_t GetTypeId() const override { return PhotoRegion::TypeId; }
  const char* GetTypeName() const override { return "PhotoRegion"; }
  void BuildPropTemplate() override { PhotoRegion::BuildPropTemplate(); }
};

void SetUpSurface(ObjectMaterial& surface) {
  surface.basePropId = PhotoRegion::kMaterialProp;
  surface.ownerTypeId = PhotoRegion::TypeId;
  surface.libraryFolders = kRegionLibraryFolders;
  surface.caption = GetResString(kRegionMaterialCaption);
}

// Ground (x, z) as texture coordinates in yards, the unit of a material's repeat matrix.
Matrix GroundUvMatrix() {
  constexpr float kInchesPerUnit = 36.0f;
  Matrix m;
  m.m[0][0] = 1.0f / kInchesPerUnit;
  m.m[1][1] = 0.0f;
  m.m[2][1] = 1.0f / kInchesPerUnit;
  return m;
}

}  // namespace

PhotoRegion::PhotoRegion(const ObjectRef& handle) : PhotoShape(handle) {
  SetUpSurface(surface);
  surface.SetTexture(caldrix::GetTexture(kRegionTexture, 0), true);
  surface.UpdateUVTransform();
  // Under the masks drawn over the photograph.
  renderPriority = kDefaultRenderPriority - 0x1000000;
}

PhotoRegion::~PhotoRegion() = default;

void PhotoRegion::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleProp));
  BuildPhotoShapePropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(PhotoShape::TypeId));
  // The rows of the default material, named without loading its picture: templates are built
  // at start-up, before any design needs a texture.
  ObjectMaterial surface;
  SetUpSurface(surface);
  surface.GetProps(props);
  for (Prop& prop : props)
    if (prop.id == kMaterialProp + ObjectMaterial::kTextureRow) prop.value = kRegionTexture;
  RegisterPropTemplate(TypeId, &props);
}

void PhotoRegion::ApplySettings(const std::vector<Prop>& values) {
  surface.ApplyPropValues(values);
  surface.UpdateUVTransform();
  MarkDirty(kDirtyFull);
}

void PhotoRegion::Save(PersistStream& stream) {
  PhotoShape::Save(stream);
  stream.WriteInt("PhotoRegionVersion", kVersion);
  surface.Save(stream);
}

void PhotoRegion::Load(PersistStream& stream) {
  PhotoShape::Load(stream);
  int32_t version = 0;
  stream.ReadInt("PhotoRegionVersion", version);
  surface.Load(stream);
  surface.UpdateUVTransform();
  MarkDirty(kDirtyFull);
}

void PhotoRegion::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.push_back(Prop::MakeSimple(kTitleProp, Prop::kTitle,
                                     FormatResString(kRegionEditTitleText, kNameText)));
  PhotoShape::GetProps(props);
  surface.GetProps(props);
}

void PhotoRegion::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (!surface.GetProp(id, value, extra)) PhotoShape::GetProp(id, value, extra);
}

void PhotoRegion::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (!surface.SetProp(id, value, extra)) {
    PhotoShape::SetProp(id, value, extra);
    return;
  }
  surface.UpdateUVTransform();
  MarkDirty(kDirtyFull);
}

void PhotoRegion::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = kNameText;
}

void PhotoRegion::Update() {
  PhotoShape::Update();
  planFill_ = HasValidOutline() ? BuildPlanShapeGeom(shape.outline.points, GroundUvMatrix(), 0.0f)
                                : PlanShapeGeometry{};
  planGeom_.reset();
  groundMesh_.reset();
}

void PhotoRegion::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass) return;
  if (!planFill_.IsEmpty()) {
    Texture* texture = surface.colorTex.get();
    // The region is lit as the photograph is.
    const uint32_t packed = BackPicture::LightingColour();
    const Float4 colour = BackPicture::ShaderColour(packed);
    if (pass->kind == kPassPlan) {
      auto* shapes = dynamic_cast<PlanGeomShader*>(GetShader(kRegionPlanShapeShader));
      if (shapes) {
        if (!planGeom_)
          planGeom_ = std::make_shared<PlanShapeRenderGeom>(
              planFill_.vertices.data(), static_cast<int>(planFill_.vertices.size()),
              planFill_.indices.data(), static_cast<int>(planFill_.indices.size()));
        shapes->AddItem(planGeom_, ReadyTextureView(texture), colour, surface.uvMatrix,
                        kPlanDepthOff, kRegionPlanSortDepth);
      }
    } else if (pass->kind != kPassDepthOnly) {
      if (groundMesh_ && meshColour_ != packed) groundMesh_.reset();
      if (!groundMesh_) {
        meshColour_ = packed;
        std::vector<MeshVertex> vertices;
        vertices.reserve(planFill_.vertices.size());
        for (const PlanShapeVertex& v : planFill_.vertices)
          vertices.push_back({{v.x, kRegionGroundLift, v.z}, {0.0f, 1.0f, 0.0f}, v.u, v.v});
        std::vector<int32_t> indices(planFill_.indices.begin(), planFill_.indices.end());
        ReadyTextureView(texture);
        auto material =
            std::make_shared<Material>(Material::FromObjectMaterial(surface, 0, kMeshShader));
        material->color = {colour.x, colour.y, colour.z, 1.0f};
        material->cull = false;
        groundMesh_ = Mesh::Create(std::move(material), indices, vertices);
      }
      if (groundMesh_)
        DrawMesh(*groundMesh_, this, nullptr, nullptr, Matrix::Identity, kRegionUnsortedDepth);
    }
  }
  DrawEditOverlay();
}

ControlCreator& GetCreatorPhotoRegion() {
  static CreatorPhotoRegion creator;
  return creator;
}

}  // namespace caldrix
