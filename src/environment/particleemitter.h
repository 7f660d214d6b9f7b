#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "objects/effect.h"
#include "objects/resref.h"
#include "render/shaders/alpha/particleshader.h"
#include "render/textures/texture.h"

// Textured particle effects (spray of sprinkler jets, mist of fountains, rings of splashes):
// an emitter gives birth to particles at a steady rate, moves them each animation step and
// writes them as quads for the renderer. Emitters are made from effect definitions or by the
// water surfaces and are never saved with the design. UI thread only: births draw from the
// program-wide random generator.

namespace caldrix {

class ControlCreator;
class KeyValueFile;

// How the quads of an emitter face.
enum class ParticleKind : int32_t {
  kBillboard = 0,  // towards the camera, in view space
  kFlatDecal = 1,  // flat on the ground (XZ plane), in world space
};

// One particle; records are reused between the emitter's live and free lists.
struct Particle {
  Point3 position;
  Point3 velocity;      // inches per second
  Point3 acceleration;  // inches per second squared
  float angle = 0.0f;
  float spinRate = 0.0f;
  float size = 0.0f;  // edge of the quad, never below 0
  float sizeRate = 0.0f;
  float alpha = 0.0f;  // 1 at birth, 0 at death
  float alphaRate = 0.0f;
  float displayAlpha = 0.0f;  // alpha after the fade-in
  float birthTime = 0.0f;
  float deathTime = 0.0f;
  Float4 frame{0.0f, 0.0f, 1.0f, 1.0f};  // atlas rectangle {uMin, vMin, uMax, vMax}
};

// Everything an emitter is made from. Lengths in inches, times in seconds, angles in radians,
// position, velocity and acceleration in world coordinates.
struct ParticleSettings {
  ParticleKind kind = ParticleKind::kBillboard;
  Point3 position;
  Point3 velocity;  // direction = emission axis, length = base speed
  Point3 acceleration;
  float startDistance = 0.0f;  // radius of the emission disc
  float coneAngle = 0.0f;      // largest deviation of the emission direction
  float minStartSpeed = 0.0f;
  float maxStartSpeed = 0.0f;
  float minStartSize = 0.0f;
  float maxStartSize = 0.0f;
  float minSizeRate = 0.0f;
  float maxSizeRate = 0.0f;
  float spin = 0.0f;  // largest spin rate, radians per second
  float minLife = 0.0f;
  float maxLife = 0.0f;
  float particlesPerSecond = 0.0f;
  float texAnimFps = 0.0f;
  int32_t maxParticles = 0;
  int32_t blendType = 1;
  float alpha = 1.0f;
  std::string texture;  // data path; empty = the default white texture
  int32_t decalValue = 0;
};

// The emitter's owner (the object an effect is attached to) as it stands this step.
struct ParticleOwner {
  bool shown = true;
  Matrix world;  // the owner's world transform
};

// The atlas grid of a particle texture from its file name: a title ending in "_<C>x<R>.dds"
// holds C columns and R rows of frames, anything else is one frame.
void GetTextureAtlasGrid(std::string_view fileName, int& columns, int& rows);

class ParticleEmitter : public Effect, public ParticleQuadSource {
 public:
  static constexpr int32_t TypeId = kParticleEmitterTypeId;

  // The effect library makes emitters through the object table; water surfaces and tests
  // hold their own, without a handle.
  explicit ParticleEmitter(const ObjectRef& handle = {-1, 0}) : Effect(handle) {}

  int32_t GetTypeId() const override { return TypeId; }

  // Sets the emitter up from an effect definition at `point` (world), its velocity turned by
  // `direction`, attached to `owner` (null: none) at animation time `now`.
  void InitFromDefinition(const KeyValueFile& definition, const Point3& point,
                          const Point3& direction, Object* owner, float now);

  // One step as an effect of the scene: follows the owner; finished when the owner is gone.
  bool Step(float now, float dt) override;
  // Queues the live particles on the particle program of the current 3D pass; decals lie on
  // the water and go to the water's foam program.
  void Draw() override;
  void CountKind(EffectStats& stats) const override { AddStats(stats); }

  // The largest number of particles of one emitter drawn at once.
  static constexpr int kMaxDrawnParticles = 500;

  // The particle keys of an effect definition ("Pos", "Vel", "ConeAngle", …; missing keys take
  // their defaults): `offset` is added to the position and the velocity is scaled by
  // `directionScale` component by component. The kind is a billboard.
  static ParticleSettings ReadDefinition(const KeyValueFile& definition, const Point3& offset,
                                         const Point3& directionScale);

  // Makes the emitter ready at animation time `now`: ranges whose upper bound is below the
  // lower one take the lower; an owner fixes the emitter to its frame so it follows it.
  void Init(const ParticleSettings& settings, const ParticleOwner* owner, float now);

  // Scales the reach of the emitter by `factor`: its velocity, acceleration, start sizes and
  // size growth (what makes a jet reach a larger radius in the same time).
  void ScaleSpray(float factor);

  // One animation step at time `now`, `dt` seconds after the last (0 while paused). A hidden
  // owner freezes the particles; `enabled` off holds back births. Always true: an emitter
  // never ends by itself.
  bool Update(float now, float dt, const ParticleOwner* owner, bool enabled = true);

  // The opacity to draw with for an eye at `eye`: the emitter's alpha, fading out with the
  // distance in the design view and the walkthrough (`distanceFade`), as the particles would
  // be too small to see; movies draw with the full alpha.
  float DrawFade(const Point3& eye, bool distanceFade) const;

  // Appends four vertices per live particle, oldest first, to `vertices` from `count` on and
  // advances `count`; a particle that no longer fits in `capacity` vertices is skipped.
  // Billboards are written in view space (`view`), decals in world space.
  void AppendQuads(ParticleVertex* vertices, int& count, float fade, int capacity,
                   const Matrix& view) const override;

  void AddStats(EffectStats& stats) const;

  const Box3& GetBox() const { return box_; }
  const ParticleSettings& Settings() const { return settings_; }
  const std::vector<Float4>& Frames() const { return frames_; }
  size_t LiveCount() const override { return live_.size(); }
  size_t RecordCount() const { return live_.size() + free_.size(); }
  const Particle& Live(size_t index) const { return *live_[index]; }
  Point3 Position() const { return position_; }

  bool emitting = true;
  // The colour of the owner's light that brightens decal particles on the water (zero while the
  // light is off); linear.
  float lightTint[3] = {0.0f, 0.0f, 0.0f};

 private:
  void Spawn(Particle& particle, float now);
  // Room for every particle the emitter can produce, wherever its randomness sends it.
  void ComputeBox();

  ParticleSettings settings_;
  Point3 localPosition_;
  Point3 localDirection_;
  Point3 position_;
  Point3 velocity_;
  float spawnInterval_ = 0.0f;
  float lastSpawnTime_ = 0.0f;
  float frameDuration_ = 0.0f;  // kept for animated atlases; particles keep their first frame
  Box3 box_;
  std::vector<Float4> frames_;
  std::vector<std::unique_ptr<Particle>> free_;
  std::vector<std::unique_ptr<Particle>> live_;  // oldest first
  ResRef<Texture> texture_;
  bool textureLooked_ = false;
};

// The factory of particle emitters (the effect library makes them; they are never saved).
ControlCreator& GetCreatorParticleEmitter();

}  // namespace caldrix
