/*
 * Draws a flame as a textured quad that steps through the frames of a picture atlas, with a
 * flickering point light. Init runs first: it reads the definition, scales it by the owner object
 * and prepares the phase, the bounds and the light record. Draw then tests for each pass whether
 * the flame shows, queues the quad with two neighbouring frames to blend, and lets QueueLight
 * queue the light. Flame and light run on the same time, the shared animation clock plus the
 * flame's phase.
 */
#include "environment/fireeffect.h"

#include <algorithm>
#include <cmath>

#include "environment/effectkeys.h"
#include "environment/particleemitter.h"
#include "foundation/math/angles.h"
#include "foundation/math/random.h"
#include "objects/controlcreator.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "persist/keyvaluefile.h"
#include "persist/settings.h"
#include "persist/startupoptions.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "render/shaders/alpha/fireshader.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace {

constexpr int kPointLightGeom = 40;
constexpr int kPointLightQuad = 41;
// The sway turns the flame by up to 35 degrees either way.
constexpr float kSwayRange = 1.2217305f;
// Half of kSwayRange, so a sway of 0..1 becomes -35..+35 degrees.
constexpr float kSwayCentre = 0.61086524f;

// The length of a row of the 3x3 part is the matrix's scale along that axis.
float RowLength(const Matrix& m, int row) {
  return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] +
                   m.m[row][2] * m.m[row][2]);
}

class CreatorFireEffect : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new FireEffect(handle); }
  int32_t GetTypeId() const override { return FireEffect::TypeId; }
  const char* GetTypeName() const override { return "FireEffect"; }
  void BuildPropTemplate() override {}
};

}  // namespace

// False when the owner no longer resolves, with the outputs left untouched. Outside a pass, the
// visibility test uses the interactive mask.
bool FireEffect::OwnerMatrix(Matrix& world, bool& hidden, bool& changing) const {
  ObjectTable* table = GetObjectTable();
  Control* control = table ? table->Resolve(owner, kObjectTypeId) : nullptr;
  if (!control) return false;
  auto& object = static_cast<Object&>(*control);
  world = object.GetXform();
  const RenderPass* pass = CurrentPass();
  hidden = !OwnerShowsInPass(object, pass ? pass->mask : kRenderInteractive);
  changing = object.IsInChange();
  return true;
}

bool FireEffect::OwnerShowsInPass(Object& object, uint32_t passMask) {
  // The scene's own test for its objects: hidden ones (by layer, kind or view) and those the
  // pass leaves out are not drawn, nor are their flames.
  return (object.flags & Object::kHidden) == 0 && object.IsVisibleInPass(passMask);
}

// The mean of three sines lies in -1..1 and is mapped to a factor of 0.5..1, so the light flickers
// between half and full strength and never goes out. Dividing by 4 pi spreads the brightness over
// the full sphere. At t = 0 the factor is 0.75: a brightness of 100 gives about 5.97 before the
// light scale.
float FireEffect::LightIntensity(float t, float brightness, float lightScale) {
  const float s = (std::sin(12 * t) + std::sin(16 * t) + std::sin(24 * t)) / 3;
  return (0.5f + 0.5f * (0.5f + 0.5f * s)) * brightness / (4 * kPiF) * lightScale;
}

void FireEffect::Init(const KeyValueFile& definition, const Point3& anchor) {
  const Point3 size = ReadEffectVector(definition, "Size");
  width = size.x;
  height = size.y;
  // The floor of 0.1 also covers a missing, zero or negative rate.
  texAnimFps = std::max(ReadEffectFloat(definition, "TexAnimFps", 0.0f), 0.1f);
  if (const KeyValueFile::Entry* e = definition.Find("Texture")) texturePath = e->Value;
  GetTextureAtlasGrid(texturePath, columns, rows);
  // A flame faces the camera unless the definition has the key with a value of 0 or less.
  facing = !definition.Find("Facing") || ReadEffectInt(definition, "Facing", 1) > 0;
  const Point3 colour = ReadEffectVector(definition, "LightColor");
  // From 0..255 with a gamma of 2.2 to linear light: 128 becomes about 0.22.
  lightColor[0] = std::pow(std::clamp(colour.x / 255.0f, 0.0f, 1.0f), 2.2f);
  lightColor[1] = std::pow(std::clamp(colour.y / 255.0f, 0.0f, 1.0f), 2.2f);
  lightColor[2] = std::pow(std::clamp(colour.z / 255.0f, 0.0f, 1.0f), 2.2f);
  lightRange = ReadEffectFloat(definition, "LightRange", 0.0f);
  lightBrightness = ReadEffectFloat(definition, "LightBrightness", 0.0f);
  pos = ReadEffectVector(definition, "Pos") + anchor;

  Matrix world;
  bool hidden = false;
  bool changing = false;
  float seed = 0.0f;
  if (!owner.IsNone() && OwnerMatrix(world, hidden, changing)) {
    // The largest of the three axis scales, so an unevenly scaled owner still gets a flame of
    // unchanged proportions.
    const float scale = std::max({RowLength(world, 0), RowLength(world, 1), RowLength(world, 2)});
    width *= scale;
    height *= scale;
    lightRange *= scale;
    lightBrightness *= scale;
    seed = static_cast<float>(owner.Magic & 0xFF);
  } else {
    seed = static_cast<float>(RandomInt(100));
  }
  // Place and seed shift the clock for this flame, so that neighbouring flames do not move in
  // step.
  phase = pos.x + pos.z + seed;
  // The sample pictures show every flame at the same frame, run after run.
  if (GetStartupOptions().ExportSamplesMode) phase = 0.0f;

  bounds = Box3{};
  // `pos` is the middle of the flame's foot. The box is as deep as it is wide, because a facing
  // flame turns about the upright.
  bounds.AddPoint({pos.x - width / 2, pos.y, pos.z - width / 2});
  bounds.AddPoint({pos.x + width / 2, pos.y + height, pos.z + width / 2});
  // A positive range is also needed for the divisions by lightRange below.
  hasLight = lightBrightness > 0.0f && lightRange > 0.0f;
  if (hasLight) {
    const Point3 at{pos.x, pos.y + height / 4, pos.z};
    light_ = LightEmitterRecord();
    light_.position = at;
    light_.range = lightRange;
    light_.volumeKind = kLightVolumePoint;
    // The unit cube onto the light's reach, and back.
    light_.inverseViewProjection.ScaleXYZ(lightRange, lightRange, lightRange);
    light_.inverseViewProjection.Translate(at);
    // The inverse of the two steps above, so it undoes them in the opposite order.
    light_.viewProjection.Translate(at * -1.0f);
    light_.viewProjection.ScaleXYZ(1 / lightRange, 1 / lightRange, 1 / lightRange);
    // The light's reach belongs to the bounds: Draw culls by them, and a flame just outside the
    // view may still light what is inside.
    bounds.AddPoint(at - Point3{lightRange, lightRange, lightRange});
    bounds.AddPoint(at + Point3{lightRange, lightRange, lightRange});
  }
  shiftToCamera = width > 2.0f;
}

// 1 up to kFadeStart, 0 from kFadeEnd on, linear in between.
float FireEffect::DistanceFade(float distance) {
  const float f = std::clamp((distance - kFadeStart) / (kFadeEnd - kFadeStart), 0.0f, 1.0f);
  return 1.0f - f;
}

Matrix FireEffect::BuildMatrix(const Matrix& view, const Point3& forward, float t,
                               const Matrix* ownerWorld) const {
  Matrix m;
  // Lifting by 1 before halving puts the lower edge of a quad spanning -1..1 at 0, so the flame
  // stands on its position: a height of 3 reaches from 0 to 3.
  m.TranslateXYZ(0.0f, 1.0f, 0.0f);
  m.ScaleXYZ(width / 2, height / 2, 1.0f);
  // The tilt is half the camera's pitch, at most 45 degrees: a pitch of 60 tilts by 30. A negative
  // pitch gives none.
  if (facing) {
    // Tilted towards a camera that looks down, swaying about the upright.
    m.RotateX(kPiF / 4 * std::max(GetPitch(forward) / (kPiF / 2), 0.0f));
    const float sway =
        std::clamp((std::sin(t / 2) + std::sin(t) + std::sin(2 * t)) / 3 * 0.5f + 0.5f, 0.0f, 1.0f);
    m.RotateY(GetHeadingXZ(forward) + kPiF / 2 + kSwayRange * sway - kSwayCentre);
  }
  if (facing || !ownerWorld) {
    m.Translate(pos);
  } else {
    // The flame's place in the owner's frame, then the owner's placement: it turns with it.
    const Point3 offset =
        pos - Point3{ownerWorld->m[3][0], ownerWorld->m[3][1], ownerWorld->m[3][2]};
    Point3 inverse[3];
    ownerWorld->Invert3x3(inverse);
    // The offset is expressed along the owner's own axes, so that multiplying by the owner's
    // matrix brings the foot back to `pos`.
    m.Translate(inverse[0] * offset.x + inverse[1] * offset.y + inverse[2] * offset.z);
    m.Multiply(*ownerWorld);
  }
  // A wide flame moves a quarter of its width towards the camera, level with the ground: 1 for a
  // width of 4. For a view straight up or down the level direction has no length, and the move is
  // left out rather than dividing by zero.
  if (facing && shiftToCamera) {
    Point3 level{forward.x, 0.0f, forward.z};
    const float length = std::sqrt(Dot(level, level));
    if (length > 1e-6f) m.Translate(level * (-width / 4 / length));
  }
  m.Multiply(view);
  return m;
}

// The early returns drop the light together with the flame: one that is culled, faded out, hidden
// or without its owner lights nothing.
void FireEffect::Draw() {
  const Settings* settings = Settings::Global();
  if (settings && !settings->FireEnabled) return;
  RenderPass* pass = CurrentPass();
  FireShader* shader = GetFireShader();
  if (!pass || !shader || pass->kind != kPassPerspective) return;
  if (!pass->frustum.IntersectsBox(bounds)) return;
  const Point3 toFire = pos - pass->eye;
  const float distance = std::sqrt(Dot(toFire, toFire));
  const float alpha = DistanceFade(distance);
  if (alpha < 0.00001f) return;
  Matrix world;
  const Matrix* ownerWorld = nullptr;
  if (!owner.IsNone()) {
    bool hidden = false;
    bool changing = false;
    if (!OwnerMatrix(world, hidden, changing) || hidden) return;
    // A flame being dragged with its owner holds still.
    if (changing) phase = 0.0f;
    ownerWorld = &world;
  }
  // Looked up once, by the first draw that gets this far; a texture that was not found is not
  // asked for again.
  if (!textureLooked_) {
    textureLooked_ = true;
    if (!texturePath.empty()) texture_.Set(GetTexture(texturePath, 0));
  }
  const float t = GetRenderInputs().animationClock + phase;
  // Time counted in frames: the whole part picks the frame, the fraction is how far it has moved
  // on to the next.
  const float p = t * texAnimFps;
  const int frames = std::max(columns * rows, 1);
  // Wrapped into 0..frames-1 also before the clock passes a negative phase.
  const float whole = std::floor(p);
  // With 16 frames a whole of 37 gives 5. For -3 the inner fmod stays at -3, adding 16 makes 13,
  // and the outer fmod keeps it.
  const int frame = static_cast<int>(
      std::fmod(std::fmod(whole, static_cast<float>(frames)) + static_cast<float>(frames),
                static_cast<float>(frames)));
  const int next = (frame + 1) % frames;
  // Scale and offset of one atlas cell, counted row by row. In a grid of 4 by 4, frame 6 is column
  // 2 of row 1: scale 0.25 and 0.25, offset 0.5 and 0.25.
  auto transform = [this](int k, float out[4]) {
    out[0] = 1.0f / static_cast<float>(columns);
    out[1] = 1.0f / static_cast<float>(rows);
    out[2] = static_cast<float>(k % columns) / static_cast<float>(columns);
    out[3] = static_cast<float>(k / columns) / static_cast<float>(rows);
  };
  float current[4];
  float following[4];
  transform(frame, current);
  transform(next, following);
  shader->AddItem(BuildMatrix(pass->view, pass->forward, t, ownerWorld), current, following, alpha,
                  p - whole, texture_.get() ? texture_->view : nullptr, distance);
  // Flames move every frame: the view keeps drawing while one shows.
  if (RenderDevice* device = Device()) device->pictureAnimated = true;
  if (hasLight) QueueLight(t);
}

void FireEffect::QueueLight(float t) {
  RenderPass* pass = CurrentPass();
  // Tested again with the light's box alone, since the bounds Draw tested hold the flame as well.
  Box3 box;
  const Point3 reach{lightRange, lightRange, lightRange};
  box.AddPoint(light_.position - reach);
  box.AddPoint(light_.position + reach);
  if (!pass->frustum.IntersectsBox(box)) return;
  // The pass's light scale (the options' float at byte 28, 1 unless the view sets it).
  const float intensity = LightIntensity(t, lightBrightness, pass->options.value28);
  // Just the colour changes from draw to draw; position, range and matrices stay as Init set them.
  for (int i = 0; i < 3; ++i) light_.colour[i] = intensity * lightColor[i];
  // The light's volume is drawn as geometry if its box lies beyond the near plane, which would
  // otherwise cut it open; a box that reaches the plane takes the quad shader.
  const int index = pass->frustum.BoxBeyondNear(box) ? kPointLightGeom : kPointLightQuad;
  // The cast gives null for a missing shader or one of another type, and the light is then left
  // out.
  if (auto* lights = dynamic_cast<PointLightShaderBase*>(GetShader(index))) lights->AddItem(light_);
}

void FireEffect::CountKind(EffectStats& stats) const { ++stats.fires; }

// The one creator is made on the first call and lives until the program ends, so the reference
// stays valid.
ControlCreator& GetCreatorFireEffect() {
  static CreatorFireEffect creator;
  return creator;
}

}  // namespace caldrix
