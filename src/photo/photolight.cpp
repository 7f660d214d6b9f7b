#include "photo/photolight.h"

#include <algorithm>
#include <utility>

#include "foundation/geometry/meshvertex.h"
#include "materials/material.h"

#include "foundation/text/stringtable.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "persist/settings.h"
#include "render/device/renderpass.h"
#include "render/shaders/meshdraw.h"
#include "render/textures/texture.h"
#include "terrain/terrain.h"

namespace caldrix {

namespace {

// The plan view's shader that brightens what lies under its items.
constexpr int32_t kPlanPhotoLightShader = 100;
constexpr float kGlowUnsortedDepth = 9999998.0f;
constexpr float kMinGlowRadius = 12.0f;
constexpr float kMaxGlowRadius = 60.0f;

class CreatorPhotoLight : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new PhotoLight(handle); }
  int32_t GetTypeId() const override { return PhotoLight::TypeId; }
  const char* GetTypeName() const override { return "PhotoLight"; }
  void BuildPropTemplate() override { PhotoLight::BuildPropTemplate(); }
};

}  // namespace

PhotoLight::PhotoLight(const ObjectRef& handle) : PhotoModel<Light>(handle) {}

void PhotoLight::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitlePropId));
  PhotoAccessory::BuildPropTemplate();
  // A copy of the garden light's rows: the light settings of the garden light tool, made
  // once, with this kind's model chooser.
  GetCreatorLight().BuildPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(Light::TypeId));
  PutProp(props, MakeLightModelRow(Light::kDefaultModelPath, TypeId, 0));
  RegisterPropTemplate(TypeId, &props);
}

bool PhotoLight::LightsOn() {
  const Settings* settings = Settings::Global();
  if (!settings) return false;
  return settings->PhotoTimeOfDay == 1 ? settings->PhotoLights1 : settings->PhotoLights0;
}

Prop PhotoLight::MakeModelRow(const std::string& path, int32_t optionsButton) const {
  return MakeLightModelRow(path, TypeId, optionsButton);
}

void PhotoLight::Save(PersistStream& stream) {
  Light::Save(stream);
  stream.WriteInt("PhotoLightVersion", kVersion);
  SaveOrder(stream);
}

void PhotoLight::Load(PersistStream& stream) {
  Light::Load(stream);
  int32_t version = 0;
  stream.ReadInt("PhotoLightVersion", version);
  LoadOrder(stream);
}

float PhotoLight::GlowRadius() const {
  return std::clamp(light.EffectiveRange() * 0.25f, kMinGlowRadius, kMaxGlowRadius);
}

void PhotoLight::Draw() {
  if (!model()) return;
  // The photograph's lighting, not the design's hour, switches a photo light.
  const bool lit = LightsOn();
  light.Draw(lit);
  Accessory::Draw();
  if (lit) DrawGlow();
}

void PhotoLight::DrawGlow() {
  const RenderPass* pass = CurrentPass();
  if (!pass || pass->kind != kPassPlan) return;
  Point3 emitted, display;
  light.GetCurrentColor(emitted, display);
  const Point3 colour{std::clamp(display.x, 0.0f, 1.0f), std::clamp(display.y, 0.0f, 1.0f),
                      std::clamp(display.z, 0.0f, 1.0f)};
  if (colour.x + colour.y + colour.z <= 0.0f) return;
  const float radius = GlowRadius();
  if (!glowMesh_ || radius != glowRadius_ || colour.x != glowColour_.x ||
      colour.y != glowColour_.y || colour.z != glowColour_.z) {
    glowRadius_ = radius;
    glowColour_ = colour;
    const Point3 up{0.0f, 1.0f, 0.0f};
    const std::vector<MeshVertex> vertices = {{{-radius, 0.0f, radius}, up, 0.0f, 0.0f},
                                              {{radius, 0.0f, radius}, up, 1.0f, 0.0f},
                                              {{radius, 0.0f, -radius}, up, 1.0f, 1.0f},
                                              {{-radius, 0.0f, -radius}, up, 0.0f, 1.0f}};
    Texture* texture = GetTexture(kGlowTexture, 0);
    ReadyTextureView(texture);
    auto material = std::make_shared<Material>(Material::FromColor(
        {colour.x, colour.y, colour.z, 1.0f}, texture, 0, kPlanPhotoLightShader, false));
    material->cull = false;
    material->clamp = true;
    glowMesh_ = Mesh::Create(std::move(material), {0, 2, 1, 0, 3, 2}, vertices);
  }
  if (!glowMesh_) return;
  Matrix world;
  world.Translate({position.x, position.y, position.z});
  DrawMesh(*glowMesh_, this, nullptr, nullptr, world, kGlowUnsortedDepth);
}

ControlCreator& GetCreatorPhotoLight() {
  static CreatorPhotoLight creator;
  return creator;
}

}  // namespace caldrix
