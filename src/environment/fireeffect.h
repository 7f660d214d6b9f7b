#pragma once

#include <cstdint>
#include <string>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "objects/effect.h"
#include "objects/resref.h"
#include "render/shaders/lights/lightshaders.h"
#include "render/textures/texture.h"

namespace caldrix {

class ControlCreator;
class KeyValueFile;
class Object;
struct EffectStats;

// A flame at a marker of a library model: a quad that plays a flip-book, turns towards the
// camera with a slow sway, fades out between 2400 and 2880 inches from the eye and may carry a
// flickering point light. Made by the effect library for "Fire" definitions while the design
// setting "FireEnabled" is on; it lives until its owner removes it. UI thread only.
class FireEffect : public Effect {
 public:
  static constexpr int32_t TypeId = kFireEffectTypeId;
  static constexpr float kFadeStart = 2400.0f;
  static constexpr float kFadeEnd = 2880.0f;

  explicit FireEffect(const ObjectRef& handle = {-1, 0}) : Effect(handle) {}

  int32_t GetTypeId() const override { return TypeId; }

  // Reads the definition's keys; the flame stands at `anchor` plus its "Pos". The owner
  // (SetOwner first) scales its size and light and seeds its phase.
  void Init(const KeyValueFile& definition, const Point3& anchor);
  // Queues the flame (and its light) on the current 3D pass.
  void Draw() override;
  // A fire lives until its owner removes it.
  bool Step(float /*now*/, float /*dt*/) override { return true; }
  void CountKind(EffectStats& stats) const override;

  // The matrix that takes the flame quad's -1..1 square (y up) to the view space of `view`,
  // for a camera looking along `forward`, at animation time `t` (phase included); `owner`
  // (null: none) the owner's world matrix.
  Matrix BuildMatrix(const Matrix& view, const Point3& forward, float t, const Matrix* owner) const;
  // The distance fade: 1 up to 2400 inches, 0 from 2880.
  static float DistanceFade(float distance);
  // Whether the scene draws `object` in a pass of `passMask`; its flames follow it.
  static bool OwnerShowsInPass(Object& object, uint32_t passMask);
  // The flickering light's intensity at time `t` (phase included) for `brightness`, times
  // the pass's light scale.
  static float LightIntensity(float t, float brightness, float lightScale);

  Point3 pos;
  float width = 1.0f;
  float height = 1.0f;
  int columns = 1;
  int rows = 1;
  float phase = 0.0f;
  float texAnimFps = 0.0f;
  bool facing = true;
  Box3 bounds;
  float lightColor[3] = {0.0f, 0.0f, 0.0f};  // linear
  float lightRange = 0.0f;
  float lightBrightness = 0.0f;
  bool hasLight = false;
  bool shiftToCamera = true;
  std::string texturePath;

 private:
  // The owner's world matrix when it resolves; false when it is gone.
  bool OwnerMatrix(Matrix& world, bool& hidden, bool& changing) const;
  void QueueLight(float t);

  ResRef<Texture> texture_;
  bool textureLooked_ = false;
  LightEmitterRecord light_;
};

ControlCreator& GetCreatorFireEffect();

}  // namespace caldrix
