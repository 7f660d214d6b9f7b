/*
 * Simulates textured particles and turns them into quads. Init puts the settings in order and must
 * come before Update, which ages and moves the live particles and then may give birth to one; Draw
 * queues the emitter on the particle or water decal shader, and AppendQuads writes the vertices.
 * Particle records move between a live list, kept oldest first, and a free list, so they are
 * reused. With an owner, position and axis are recomputed from owner-relative copies while it is
 * shown, but particles already born fly on in world space.
 */
#include "environment/particleemitter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "environment/effectkeys.h"
#include "foundation/math/angles.h"
#include "foundation/math/random.h"
#include "objects/controlcreator.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "persist/keyvaluefile.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/shaders/water/waterdecalshader.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

constexpr float kDegrees = kPiF / 180.0f;
// Particles living longer than this fade in over their first half second.
constexpr float kFadeInAfterLife = 1.0f;
constexpr float kFadeInTime = 0.5f;

float Length(const Point3& v) { return std::sqrt(Dot(v, v)); }

float Lerp(float low, float high, float t) { return low + (high - low) * t; }

}  // namespace

// The grid starts as 1 x 1 and is overwritten only when the whole suffix fits: "Spray_4x2.DDS"
// gives 4 columns and 2 rows, while "spray_old.dds" and "spray_0x2.dds" stay a single frame.
void GetTextureAtlasGrid(std::string_view fileName, int& columns, int& rows) {
  columns = 1;
  rows = 1;
  const size_t slash = fileName.find_last_of("\\/");
  std::string title(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
  std::transform(title.begin(), title.end(), title.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const size_t underscore = title.rfind('_');
  if (underscore == std::string::npos || title.size() < 4 ||
      title.compare(title.size() - 4, 4, ".dds") != 0)
    return;
  int c = 0;
  int r = 0;
  char tail[8] = {};
  // Seven characters and the terminator just fill `tail`. Reading the rest as a string exposes
  // leftovers: "4x2b.dds" leaves "b.dds" and is refused.
  if (std::sscanf(title.c_str() + underscore + 1, "%dx%d%7s", &c, &r, tail) != 3 ||
      std::string_view(tail) != ".dds" || c < 1 || r < 1)
    return;
  columns = c;
  rows = r;
}

ParticleSettings ParticleEmitter::ReadDefinition(const KeyValueFile& file, const Point3& offset,
                                                 const Point3& directionScale) {
  ParticleSettings s;
  s.kind = ParticleKind::kBillboard;
  s.position = ReadEffectVector(file, "Pos") + offset;
  const Point3 vel = ReadEffectVector(file, "Vel");
  s.velocity = {vel.x * directionScale.x, vel.y * directionScale.y, vel.z * directionScale.z};
  s.acceleration = ReadEffectVector(file, "Accel");
  s.startDistance = ReadEffectFloat(file, "StartDist", 0.0f);
  s.coneAngle = ReadEffectFloat(file, "ConeAngle", 0.0f) * kDegrees;
  s.minStartSpeed = ReadEffectFloat(file, "MinStartSpeed", 0.0f);
  s.maxStartSpeed = ReadEffectFloat(file, "MaxStartSpeed", 0.0f);
  s.minStartSize = ReadEffectFloat(file, "MinStartSize", 0.0f);
  s.maxStartSize = ReadEffectFloat(file, "MaxStartSize", 0.0f);
  // MinSize and MaxSize win over MinStartSize and MaxStartSize, but only when positive; a missing
  // or zero key leaves the value read above.
  if (const float size = ReadEffectFloat(file, "MinSize", 0.0f); size > 0.0f) s.minStartSize = size;
  if (const float size = ReadEffectFloat(file, "MaxSize", 0.0f); size > 0.0f) s.maxStartSize = size;
  s.minSizeRate = ReadEffectFloat(file, "MinSizeVel", 0.0f);
  s.maxSizeRate = ReadEffectFloat(file, "MaxSizeVel", 0.0f);
  s.spin = ReadEffectFloat(file, "Spin", 0.0f) * kDegrees;
  s.minLife = ReadEffectFloat(file, "MinLife", 0.0f);
  s.maxLife = ReadEffectFloat(file, "MaxLife", 0.0f);
  s.particlesPerSecond = ReadEffectFloat(file, "ParticlesSec", 0.0f);
  s.texAnimFps = ReadEffectFloat(file, "TexAnimFps", 0.0f);
  s.maxParticles = ReadEffectInt(file, "MaxParticles", 0);
  s.blendType = ReadEffectInt(file, "BlendType", 1);
  s.alpha = ReadEffectFloat(file, "Alpha", 1.0f);
  if (const KeyValueFile::Entry* e = file.Find("Texture")) s.texture = e->Value;
  s.decalValue = 0;
  return s;
}

void ParticleEmitter::Init(const ParticleSettings& settings, const ParticleOwner* owner,
                           float now) {
  settings_ = settings;
  ParticleSettings& s = settings_;
  position_ = s.position;
  velocity_ = s.velocity;
  // The floor of 0.01 avoids a division by zero and caps the interval at 100 seconds; 50 particles
  // a second give 0.02.
  spawnInterval_ = 1.0f / std::max(s.particlesPerSecond, 0.01f);
  frameDuration_ = s.texAnimFps <= 1e-5f ? 9999999.0f : 1.0f / std::max(s.texAnimFps, 1.0f);
  // Emitters made together should not give birth in step.
  lastSpawnTime_ = now - RandomUnit();

  // These write into settings_ itself, because Spawn interpolates from each minimum to its
  // maximum: start sizes 6 and 0 become 6 and 6, so every newborn measures 6.
  s.coneAngle = std::max(s.coneAngle, 0.0f);
  s.maxStartSpeed = std::max(s.minStartSpeed, s.maxStartSpeed);
  s.maxStartSize = std::max(s.minStartSize, s.maxStartSize);
  s.spin = std::max(s.spin, 0.0f);
  s.maxSizeRate = std::max(s.minSizeRate, s.maxSizeRate);
  s.maxLife = std::max(s.minLife, s.maxLife);
  s.maxParticles = std::max(s.maxParticles, 0);

  if (owner) {
    // Position and axis are carried into the owner's space here; Update applies the current world
    // matrix to these copies, which makes the emitter follow the owner's moves and turns.
    Matrix inverse = owner->world;
    inverse.Invert();
    localPosition_ = position_;
    inverse.TransformPoints(&localPosition_, 1);
    localDirection_ = velocity_;
    inverse.TransformNormal(localDirection_, false);
  } else {
    localPosition_ = position_;
    localDirection_ = velocity_;
  }

  int columns = 1;
  int rows = 1;
  GetTextureAtlasGrid(s.texture, columns, rows);
  // Frames are stored row by row as texture rectangles: a 4x2 atlas gives eight, and the sixth
  // (row 1, column 1) is {0.25, 0.5, 0.5, 1.0}.
  frames_.clear();
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      const float c = static_cast<float>(columns);
      const float r = static_cast<float>(rows);
      frames_.push_back({j / c, i / r, j / c + 1.0f / c, i / r + 1.0f / r});
    }

  ComputeBox();
}

void ParticleEmitter::ComputeBox() {
  const ParticleSettings& s = settings_;
  const float life = s.maxLife;
  // Half the box's edge: the way covered by acceleration and by the base speed, plus half the
  // growth and half the start size, since a size is a full quad edge. Acceleration 10, speed 20,
  // life 2, growth 4 and start size 6 give 20 + 40 + 4 + 3 = 67.
  const float e = 0.5f * Length(s.acceleration) * life * life + Length(velocity_) * life +
                  0.5f * s.maxSizeRate * life + 0.5f * s.maxStartSize;
  box_ = Box3{};
  box_.AddPoint(position_ - Point3{e, e, e});
  box_.AddPoint(position_ + Point3{e, e, e});
}

void ParticleEmitter::ScaleSpray(float factor) {
  // A factor that is zero, negative or not finite changes nothing. Calls multiply: 2 and then 1.5
  // scale by 3 in total.
  if (!std::isfinite(factor) || factor <= 0.0f) return;
  ParticleSettings& s = settings_;
  s.velocity = s.velocity * factor;
  s.acceleration = s.acceleration * factor;
  s.minStartSize *= factor;
  s.maxStartSize *= factor;
  s.minSizeRate *= factor;
  s.maxSizeRate *= factor;
  velocity_ = velocity_ * factor;
  // With an owner, Update rebuilds velocity_ from localDirection_, so scaling velocity_ alone
  // would be lost on the next step.
  localDirection_ = localDirection_ * factor;
  ComputeBox();
}

bool ParticleEmitter::Update(float now, float dt, const ParticleOwner* owner, bool enabled) {
  // Deaths wait too, but deathTime is absolute: particles whose time ran out meanwhile go on the
  // first step after the owner shows again.
  if (owner && !owner->shown) return true;

  // The index advances only past survivors, because erasing shifts the next particle into place i.
  // Erasing in place also keeps the oldest-first order that the full case below relies on.
  for (size_t i = 0; i < live_.size();) {
    Particle& p = *live_[i];
    if (now > p.deathTime) {
      free_.push_back(std::move(live_[i]));
      live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // Velocity changes before position, so a step already moves at the new velocity: velocity 10,
    // acceleration -4 and dt 0.5 give velocity 8 and a move of 4.
    p.velocity = p.velocity + p.acceleration * dt;
    p.size = std::max(0.0f, p.size + p.sizeRate * dt);
    p.angle += p.spinRate * dt;
    p.alpha = std::clamp(p.alpha + p.alphaRate * dt, 0.0f, 1.0f);
    p.position = p.position + p.velocity * dt;
    // Derived afresh each step, so the fade-in never disturbs the steady decline of alpha. With a
    // life of 2 seconds, at 0.25 seconds alpha is 0.875 and half the fade-in is done, which shows
    // 0.4375.
    p.displayAlpha = p.alpha;
    if (p.deathTime - p.birthTime > kFadeInAfterLife)
      p.displayAlpha *= std::clamp((now - p.birthTime) / kFadeInTime, 0.0f, 1.0f);
    ++i;
  }

  // Keeps the birth clock at the present while births are held back, so emission resumes a full
  // interval after being enabled, not at once.
  if (!enabled) lastSpawnTime_ = now;

  // Comes before the birth below, so that a newborn starts from where the owner stands now.
  if (owner) {
    position_ = localPosition_;
    owner->world.TransformPoints(&position_, 1);
    velocity_ = localDirection_;
    owner->world.TransformNormal(velocity_, false);
  }

  // At most one birth per call, and the clock restarts at `now`: an interval of 0.02 with steps of
  // 0.1 seconds gives ten births a second.
  if (emitting && now - lastSpawnTime_ >= spawnInterval_) {
    if (free_.empty()) {
      // Records are allocated only when none is free and fewer than maxParticles are live. With
      // maxParticles 0 both lists stay empty and nothing is born.
      if (live_.size() < static_cast<size_t>(settings_.maxParticles)) {
        free_.push_back(std::make_unique<Particle>());
      } else if (!live_.empty()) {
        // Full: the oldest particle makes way for the newborn.
        free_.push_back(std::move(live_.front()));
        live_.erase(live_.begin());
      }
    }
    if (!free_.empty()) {
      live_.push_back(std::move(free_.front()));
      free_.erase(free_.begin());
      Spawn(*live_.back(), now);
      lastSpawnTime_ = now;
    }
  }
  return true;
}

void ParticleEmitter::Spawn(Particle& p, float now) {
  const ParticleSettings& s = settings_;
  // A point of the emission disc about the emitter, across the emission axis.
  Matrix m;
  if (s.startDistance != 0.0f) {
    const float d = s.startDistance * RandomUnit();
    if (d != 0.0f) m.TranslateXYZ(0.0f, d, 0.0f);
    m.RotateZ(2.0f * kPiF * RandomUnit());
    // The disc lies in the XY plane until it is turned across the axis; at a speed of 1 or less it
    // is left there.
    if (Dot(velocity_, velocity_) > 1.0f) {
      Matrix frame;
      frame.SetFrame({0, 0, 0}, velocity_, {0, 1, 0});
      m.Multiply(frame);
    }
  }
  m.Translate(position_);
  p.position = {m.m[3][0], m.m[3][1], m.m[3][2]};

  const float heading = Lerp(-s.coneAngle, s.coneAngle, RandomUnit());
  const float pitch = Lerp(-s.coneAngle, s.coneAngle, RandomUnit());
  Point3 direction;
  DeviateDirection(direction, velocity_, heading, pitch);
  const float speed = Length(velocity_);
  // The deviated direction is brought back to the base speed and the random extra is added along
  // it: base 20 and extra 5 give 25.
  Point3 unit = direction;
  if (unit.Normalize() > 0.0f) direction = unit * speed;
  const float extra = Lerp(s.minStartSpeed, s.maxStartSpeed, RandomUnit());
  p.velocity = direction + unit * extra;
  // Without a base velocity there is no emission axis, so the extra speed is dropped as well; such
  // a particle starts at rest and only acceleration moves it.
  if (speed == 0.0f) p.velocity = {0, 0, 0};

  const float life = Lerp(s.minLife, s.maxLife, RandomUnit());
  p.size = Lerp(s.minStartSize, s.maxStartSize, RandomUnit());
  p.sizeRate = Lerp(s.minSizeRate, s.maxSizeRate, RandomUnit());
  p.spinRate = -s.spin + 2.0f * s.spin * RandomUnit();
  // Only spinning particles get a random start angle; with spin 0 the quads keep the same
  // orientation.
  p.angle = std::fabs(p.spinRate) > 0.0f ? 2.0f * kPiF * RandomUnit() : 0.0f;
  p.frame = frames_.empty()
                ? Float4{0, 0, 1, 1}
                : frames_[static_cast<size_t>(RandomInt(static_cast<int>(frames_.size()) - 1))];
  p.acceleration = s.acceleration;
  p.alpha = 1.0f;
  // Alpha falls from 1 to 0 over the life, -0.25 a second for 4 seconds; a life of zero takes -1
  // to avoid the division.
  p.alphaRate = life > 0.0f ? -1.0f / life : -1.0f;
  // A newborn stays invisible until the next Update works out its displayed alpha.
  p.displayAlpha = 0.0f;
  p.birthTime = now;
  p.deathTime = now + life;
}

float ParticleEmitter::DrawFade(const Point3& eye, bool distanceFade) const {
  if (!distanceFade) return settings_.alpha;
  const ParticleSettings& s = settings_;
  const float largest = s.maxLife * s.maxSizeRate + s.maxStartSize;
  // The limit lies between 720 and 1920 inches, and the fade fills its last fifth. A largest size
  // of 60 gives 1200: full alpha up to 960, half at 1080, none from 1200.
  const float far = std::min(std::max(largest, 36.0f) * 20.0f, 1920.0f);
  const float d = Length(eye - position_);
  float factor = 1.0f;
  if (d >= far)
    factor = 0.0f;
  else if (d > 0.8f * far)
    factor = 1.0f - (d - 0.8f * far) / std::max(far - 0.8f * far, 1e-5f);
  return factor * s.alpha;
}

void ParticleEmitter::AppendQuads(ParticleVertex* vertices, int& count, float fade, int capacity,
                                  const Matrix& view) const {
  static constexpr float kCorners[4][2] = {
      {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
  for (const std::unique_ptr<Particle>& record : live_) {
    // Guards the caller's array. As `count` stays put, later particles are skipped as well: a
    // capacity of 10 takes two particles, 8 vertices.
    if (count + 4 > capacity) continue;
    const Particle& p = *record;
    Matrix m;
    if (settings_.kind == ParticleKind::kBillboard) {
      m.ScaleXYZ(p.size, p.size, 1.0f);
      m.RotateZ(p.angle);
      // Only the centre goes through the view matrix; the corners keep their view-space axes,
      // which is what turns the quad to the camera.
      Point3 centre = p.position;
      view.TransformPoints(&centre, 1);
      m.Translate(centre);
    } else {
      // The quarter turn lays the XY quad into the XZ plane first, hence the scaling in x and z
      // and the spin about Y.
      m.RotateX(kPiF / 2.0f);
      m.ScaleXYZ(p.size, 1.0f, p.size);
      m.RotateY(p.angle);
      m.Translate(p.position);
    }
    // Opacity goes into the top byte, over white: fade 0.5 and displayAlpha 0.5 give 63.75, stored
    // as 63.
    const float a = std::floor(fade * p.displayAlpha * 255.0f);
    const uint32_t alpha = a <= 0.0f ? 0u : static_cast<uint32_t>(std::min(a, 255.0f));
    const float us[4] = {p.frame.x, p.frame.x, p.frame.z, p.frame.z};
    const float vs[4] = {p.frame.y, p.frame.w, p.frame.w, p.frame.y};
    for (int k = 0; k < 4; ++k) {
      Point3 corner{kCorners[k][0], kCorners[k][1], 0.0f};
      m.TransformPoints(&corner, 1);
      vertices[count++] = {corner.x, corner.y, corner.z, (alpha << 24) | 0xFFFFFFu, us[k], vs[k]};
    }
  }
}

void ParticleEmitter::AddStats(EffectStats& stats) const {
  const auto live = static_cast<int32_t>(live_.size());
  if (settings_.kind == ParticleKind::kBillboard) {
    ++stats.billboardEmitters;
    stats.billboardParticles += live;
  } else {
    ++stats.decalEmitters;
    stats.decalParticles += live;
  }
}

namespace {

// The owner of an effect as it stands now; false when the effect has an owner that is gone.
class CreatorParticleEmitter : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new ParticleEmitter(handle); }
  int32_t GetTypeId() const override { return ParticleEmitter::TypeId; }
  const char* GetTypeName() const override { return "ParticleEmitter"; }
  void BuildPropTemplate() override {}
};

// A negative index means no owner, which succeeds with `hasOwner` false. Step depends on the
// difference: an effect without an owner runs on, one whose owner no longer resolves ends.
bool ResolveOwner(const ObjectRef& ref, ParticleOwner& out, bool& hasOwner) {
  hasOwner = ref.Index >= 0;
  if (!hasOwner) return true;
  ObjectTable* table = GetObjectTable();
  Control* control = table ? table->Resolve(ref, kObjectTypeId) : nullptr;
  if (!control) return false;
  auto& object = static_cast<Object&>(*control);
  out.shown = !(object.flags & Object::kHidden);
  out.world = object.GetXform();
  return true;
}

}  // namespace

void ParticleEmitter::InitFromDefinition(const KeyValueFile& definition, const Point3& point,
                                         const Point3& direction, Object* ownerObject, float now) {
  SetOwner(ownerObject);
  // Init reads this frame during the call and keeps no pointer to it, so a local is enough.
  ParticleOwner frame;
  if (ownerObject) {
    frame.shown = !(ownerObject->flags & Object::kHidden);
    frame.world = ownerObject->GetXform();
  }
  Init(ReadDefinition(definition, point, direction), ownerObject ? &frame : nullptr, now);
}

bool ParticleEmitter::Step(float now, float dt) {
  ParticleOwner frame;
  bool hasOwner = false;
  if (!ResolveOwner(owner, frame, hasOwner)) return false;
  // Passing `emitting` as `enabled` also holds the birth clock while emission is off.
  return Update(now, dt, hasOwner ? &frame : nullptr, emitting);
}

void ParticleEmitter::Draw() {
  ParticleShader* shader = GetParticleShader();
  const RenderPass* pass = CurrentPass();
  if (!shader || !pass) return;
  // Particles move every frame: the view keeps drawing while an emitter shows.
  if (RenderDevice* device = Device(); device && (emitting || !live_.empty()))
    device->pictureAnimated = true;
  if (live_.empty()) return;
  const float fade = DrawFade(pass->eye, true);
  if (fade <= 0.0f) return;
  const Point3 toEmitter = position_ - pass->eye;
  // The texture is looked up once; a missing file draws plain (white) quads.
  if (!textureLooked_) {
    textureLooked_ = true;
    if (!settings_.texture.empty()) texture_.Set(GetTexture(settings_.texture, 0));
  }
  // Decals end here even when there is no water decal shader; they are not queued as billboards
  // instead.
  if (settings_.kind == ParticleKind::kFlatDecal) {
    if (WaterDecalShader* decals = GetWaterDecalShader())
      decals->QueueParticles(*this, settings_.maxStartSize,
                             static_cast<uint8_t>(std::clamp(fade, 0.0f, 1.0f) * 255.0f),
                             lightTint);
    return;
  }
  // The last argument is the depth along the view direction, not the distance: for a unit
  // `forward`, an emitter 30 ahead and 40 to the side gives 30, not 50.
  shader->AddItem(*this, texture_.get() ? texture_->view : nullptr, settings_.blendType, fade,
                  Dot(toEmitter, pass->forward));
}

ControlCreator& GetCreatorParticleEmitter() {
  static CreatorParticleEmitter creator;
  return creator;
}

}  // namespace caldrix
