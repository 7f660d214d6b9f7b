/*
 * Switches photo lights on and off with the photograph's lighting and draws their glow. Each light
 * enters a shared registry when built and leaves it when destroyed; QueuePhotoLightSources walks
 * that registry to light the photo view's pictures. LightsOn, read from the global settings,
 * governs the queued sources, the glow and the light in 3D alike. Placing, removing or destroying
 * a light raises a shared revision number, by which callers can tell that earlier lighting is out
 * of date. DrawGlow keeps its mesh until one of its inputs changes.
 */
#include "photo/photolight.h"

#include <algorithm>
#include <utility>

#include "foundation/geometry/meshvertex.h"
#include "materials/material.h"

#include "foundation/text/stringtable.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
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

// The pointers do not own the lights; the constructor and destructor keep the list true. As a
// function static it exists from its first use, whenever that is.
std::vector<PhotoLight*>& PhotoLightRegistry() {
  static std::vector<PhotoLight*> lights;
  return lights;
}

// Starts at 1, which leaves 0 free for a caller to mean "nothing seen yet".
uint64_t& PhotoLightsRevisionCounter() {
  static uint64_t revision = 1;
  return revision;
}

}  // namespace

PhotoLight::PhotoLight(const ObjectRef& handle) : PhotoModel<Light>(handle) {
  PhotoLightRegistry().push_back(this);
}

PhotoLight::~PhotoLight() {
  std::vector<PhotoLight*>& lights = PhotoLightRegistry();
  lights.erase(std::remove(lights.begin(), lights.end(), this), lights.end());
  ++PhotoLightsRevisionCounter();
}

uint64_t PhotoLight::LightsRevision() { return PhotoLightsRevisionCounter(); }

void PhotoLight::QueuePhotoLightSources(const Object* except) {
  const bool lit = LightsOn();
  if (!lit) return;
  for (PhotoLight* light : PhotoLightRegistry()) {
    // The registry holds every existing photo light, so the model, horizon and scene flags must
    // pick out those that really stand in the design and show.
    if (light == except || !light->model() || light->stance().AboveHorizon()) continue;
    if (!(light->flags & kInScene) || (light->flags & kHidden)) continue;
    // Passing true is right here because the early return above has already ruled out unlit
    // photographs.
    light->light.Draw(true);
  }
}

void PhotoLight::OnRemovedFromScene() {
  PhotoModel<Light>::OnRemovedFromScene();
  ++PhotoLightsRevisionCounter();
}

void PhotoLight::OnPlacedOnGround() {
  // The light's sources come from the model's parts where the model now stands.
  light.Update(model());
  // Raised after the sources have moved, so whoever sees the new revision finds them in their new
  // place.
  ++PhotoLightsRevisionCounter();
}

void PhotoLight::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A filled template is left alone, so repeated calls add no second set of rows.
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
  // Only the value 1 selects PhotoLights1; any other time of day uses PhotoLights0. Without
  // settings the lights count as off.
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
  // A range of 100 gives 25 inches; a range of 30 would give 7.5 and is raised to 12, and 400
  // would give 100 and is cut to 60.
  return std::clamp(light.EffectiveRange() * 0.25f, kMinGlowRadius, kMaxGlowRadius);
}

void PhotoLight::Draw() {
  if (!model()) return;
  // The photograph's lighting, not the design's hour, switches a photo light.
  if (InPhotoView() && LightsOn() && !stance().AboveHorizon()) DrawGlow();
  PhotoModel<Light>::Draw();
}

void PhotoLight::DrawOnGround() {
  light.Draw(LightsOn());
  Accessory::Draw();
}

// The glow lies on the ground around the light's foot: a square of the ground seen through
// the photo camera, in cells small enough that the foreshortening shows.
void PhotoLight::DrawGlow() {
  Point3 emitted, display;
  light.GetCurrentColor(emitted, display);
  const Point3 colour{std::clamp(display.x, 0.0f, 1.0f), std::clamp(display.y, 0.0f, 1.0f),
                      std::clamp(display.z, 0.0f, 1.0f)};
  // A black light throws no glow; the cached mesh is left as it is.
  if (colour.x + colour.y + colour.z <= 0.0f) return;
  const float radius = GlowRadius();
  const PhotoCamera camera = PhotoCamera::OfDesign();
  const Point3 foot = stance().Ground();
  // These four inputs shape the mesh or its material. Anything new that affects either must be
  // compared and stored here too, or the old glow stays on show.
  if (!glowMesh_ || radius != glowRadius_ || !(colour == glowColour_) || !(foot == glowGround_) ||
      !(camera.values() == glowCamera_)) {
    // Dropped before rebuilding, so that if no cell can be seen no old glow is drawn and the next
    // draw tries again.
    glowMesh_.reset();
    glowRadius_ = radius;
    glowColour_ = colour;
    glowGround_ = foot;
    glowCamera_ = camera.values();
    constexpr int kCells = 8;
    const Point3 up{0.0f, 1.0f, 0.0f};
    std::vector<MeshVertex> vertices;
    std::vector<int32_t> indices;
    // One entry for each of the 9 x 9 grid points; -1 marks a point the camera cannot place in the
    // frame.
    std::vector<int32_t> index((kCells + 1) * (kCells + 1), -1);
    for (int j = 0; j <= kCells; ++j) {
      for (int i = 0; i <= kCells; ++i) {
        const float u = static_cast<float>(i) / kCells;
        const float v = static_cast<float>(j) / kCells;
        // Runs from -radius to +radius about the foot, with v = 0 at the larger z. At radius 24
        // neighbouring points lie 6 inches apart.
        const Point3 ground{foot.x + (2.0f * u - 1.0f) * radius, 0.0f,
                            foot.z + (1.0f - 2.0f * v) * radius};
        Point3 frame;
        if (!camera.FramePoint(ground, frame)) continue;
        index[static_cast<size_t>(j * (kCells + 1) + i)] = static_cast<int32_t>(vertices.size());
        vertices.push_back({frame, up, u, v});
      }
    }
    for (int j = 0; j < kCells; ++j) {
      for (int i = 0; i < kCells; ++i) {
        const auto at = [&](int di, int dj) {
          return index[static_cast<size_t>((j + dj) * (kCells + 1) + i + di)];
        };
        // The corners go round the cell: for i = 2, j = 1 they are entries 11, 12, 21 and 20.
        const int32_t a = at(0, 0), b = at(1, 0), c = at(1, 1), d = at(0, 1);
        // A cell with a corner missing is left out whole, since -1 is no vertex index.
        if (a < 0 || b < 0 || c < 0 || d < 0) continue;
        indices.insert(indices.end(), {a, c, b, a, d, c});
      }
    }
    if (indices.empty()) return;
    Texture* texture = GetTexture(kGlowTexture, 0);
    ReadyTextureView(texture);
    auto material = std::make_shared<Material>(Material::FromColor(
        {colour.x, colour.y, colour.z, 1.0f}, texture, 0, kPlanPhotoLightShader, false));
    material->cull = false;
    material->clamp = true;
    glowMesh_ = Mesh::Create(std::move(material), indices, vertices);
  }
  if (!glowMesh_) return;
  // The vertices are already frame points, so the identity matrix leaves them where the camera put
  // them.
  DrawMesh(*glowMesh_, this, nullptr, nullptr, Matrix::Identity, kGlowUnsortedDepth);
}

ControlCreator& GetCreatorPhotoLight() {
  static KindCreator<PhotoLight> creator("PhotoLight");
  return creator;
}

}  // namespace caldrix
