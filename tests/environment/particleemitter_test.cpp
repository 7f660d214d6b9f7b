#include "environment/particleemitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/math/random.h"
#include "persist/keyvaluefile.h"

namespace caldrix {
namespace {

constexpr float kStep = 0.1f;

// A steady emitter: a birth every step, particles living 10 s, resting where they are born.
ParticleSettings Steady(int maxParticles) {
  ParticleSettings s;
  s.position = {10, 20, 30};
  s.particlesPerSecond = 100.0f;
  s.minLife = s.maxLife = 10.0f;
  s.minStartSize = s.maxStartSize = 4.0f;
  s.maxParticles = maxParticles;
  return s;
}

// Runs `steps` animation steps from time `now` on, returning the time after them.
float Step(ParticleEmitter& emitter, float now, int steps, const ParticleOwner* owner = nullptr) {
  for (int i = 0; i < steps; ++i) {
    now += kStep;
    emitter.Update(now, kStep, owner);
  }
  return now;
}

TEST(ParticleEmitterDefinition, ReadsKeysWithDefaultsUnitsAndOverrides) {
  KeyValueFile file;
  file.Set("pos", "1,2");  // keys are found without regard to case; a missing component is 0
  file.Set("Vel", "10,20,30");
  file.Set("ConeAngle", "90");
  file.Set("Spin", "180");
  file.Set("MinStartSize", "1");
  file.Set("MaxStartSize", "2");
  file.Set("MinSize", "3");
  file.Set("MaxSize", "0");  // 0 leaves MaxStartSize in force
  file.Set("MaxParticles", "40");
  file.Set("Texture", "data\\fx\\spray_4x2.dds");
  const ParticleSettings s = ParticleEmitter::ReadDefinition(file, {5, 5, 5}, {-1, 1, 2});
  EXPECT_EQ(s.position, (Point3{6, 7, 5}));
  EXPECT_EQ(s.velocity, (Point3{-10, 20, 60}));
  EXPECT_FLOAT_EQ(s.coneAngle, 3.14159265f / 2);
  EXPECT_FLOAT_EQ(s.spin, 3.14159265f);
  EXPECT_EQ(s.minStartSize, 3.0f);
  EXPECT_EQ(s.maxStartSize, 2.0f);
  EXPECT_EQ(s.maxParticles, 40);
  EXPECT_EQ(s.texture, "data\\fx\\spray_4x2.dds");
  // Keys that are not there take their defaults.
  EXPECT_EQ(s.blendType, 1);
  EXPECT_EQ(s.alpha, 1.0f);
  EXPECT_EQ(s.particlesPerSecond, 0.0f);
  EXPECT_EQ(s.kind, ParticleKind::kBillboard);
}

TEST(ParticleEmitterDefinition, AtlasGridComesFromTheFileName) {
  struct Case {
    const char* name;
    int columns, rows;
  };
  for (const Case& c : {Case{"data\\fx\\spray_4x2.dds", 4, 2}, Case{"mist_2x3.DDS", 2, 3},
                        Case{"spray.dds", 1, 1}, Case{"spray_4x2.png", 1, 1},
                        Case{"spray_x2.dds", 1, 1}, Case{"spray_0x2.dds", 1, 1}, Case{"", 1, 1}}) {
    int columns = 0;
    int rows = 0;
    GetTextureAtlasGrid(c.name, columns, rows);
    EXPECT_EQ(columns, c.columns) << c.name;
    EXPECT_EQ(rows, c.rows) << c.name;
  }
  ParticleSettings s = Steady(4);
  s.texture = "spray_4x2.dds";
  ParticleEmitter emitter;
  emitter.Init(s, nullptr, 0.0f);
  ASSERT_EQ(emitter.Frames().size(), 8u);
  EXPECT_TRUE(Float4::IsNear(emitter.Frames().front(), {0, 0, 0.25f, 0.5f}, 1e-6f));
  EXPECT_TRUE(Float4::IsNear(emitter.Frames().back(), {0.75f, 0.5f, 1, 1}, 1e-6f));
}

TEST(ParticleEmitterBirths, OneBirthPerStepUpToTheLimitThenTheOldestMakesWay) {
  RandomState = 11;
  ParticleEmitter emitter;
  emitter.Init(Steady(5), nullptr, 0.0f);
  float now = Step(emitter, 1.0f, 3);
  EXPECT_EQ(emitter.LiveCount(), 3u);
  now = Step(emitter, now, 4);
  EXPECT_EQ(emitter.LiveCount(), 5u);
  EXPECT_EQ(emitter.RecordCount(), 5u);  // records are reused, never more than the limit
  // The oldest now is the third born: the first two made way.
  EXPECT_NEAR(emitter.Live(0).birthTime, 1.0f + 3 * kStep, 1e-4f);
  EXPECT_NEAR(emitter.Live(4).birthTime, now, 1e-4f);
}

TEST(ParticleEmitterBirths, NoParticlesAtAllIsQuiet) {
  struct Case {
    int maxParticles;
    float perSecond;
    size_t live;
  };
  // No room, or one birth per hundred seconds.
  for (const Case& c : {Case{0, 100.0f, 0u}, Case{10, 0.0f, 0u}}) {
    ParticleSettings s = Steady(c.maxParticles);
    s.particlesPerSecond = c.perSecond;
    ParticleEmitter emitter;
    emitter.Init(s, nullptr, 0.0f);
    Step(emitter, 0.0f, 50);
    EXPECT_EQ(emitter.LiveCount(), c.live) << c.maxParticles << " " << c.perSecond;
    std::vector<ParticleVertex> vertices(8);
    int count = 0;
    emitter.AppendQuads(vertices.data(), count, 1.0f, 8, Matrix::Identity);
    EXPECT_EQ(count, 0);
    EffectStats stats;
    emitter.AddStats(stats);
    EXPECT_EQ(stats.billboardEmitters, 1);
    EXPECT_EQ(stats.billboardParticles, 0);
  }
}

TEST(ParticleEmitterBirths, RangesUpsideDownGiveTheLowerBound) {
  RandomState = 3;
  ParticleSettings s = Steady(20);
  s.velocity = {0, 10, 0};
  s.minStartSpeed = 5.0f;
  s.maxStartSpeed = 1.0f;
  s.minStartSize = 3.0f;
  s.maxStartSize = 0.5f;
  s.minLife = 2.0f;
  s.maxLife = 1.0f;
  ParticleEmitter emitter;
  emitter.Init(s, nullptr, 0.0f);
  Step(emitter, 0.0f, 10);
  ASSERT_EQ(emitter.LiveCount(), 10u);
  for (size_t i = 0; i < emitter.LiveCount(); ++i) {
    const Particle& p = emitter.Live(i);
    EXPECT_NEAR(p.velocity.y, 15.0f, 1e-4f);  // base 10 plus the minimum 5, straight up
    EXPECT_NEAR(p.size, 3.0f, 1e-5f);
    EXPECT_NEAR(p.deathTime - p.birthTime, 2.0f, 1e-5f);
  }
}

TEST(ParticleEmitterBirths, ASlowEmitterSpreadsItsDiscInTheXYPlane) {
  RandomState = 5;
  ParticleSettings s = Steady(30);
  s.startDistance = 12.0f;
  s.velocity = {0, 0, 0.5f};  // too slow to turn the disc across it
  ParticleEmitter emitter;
  emitter.Init(s, nullptr, 0.0f);
  for (int i = 1; i <= 30; ++i) emitter.Update(i * kStep, 0.0f, nullptr);  // paused: no motion
  ASSERT_EQ(emitter.LiveCount(), 30u);
  float widest = 0.0f;
  for (size_t i = 0; i < emitter.LiveCount(); ++i) {
    const Point3 d = emitter.Live(i).position - s.position;
    EXPECT_NEAR(d.z, 0.0f, 1e-3f);
    EXPECT_LE(std::hypot(d.x, d.y), 12.0f + 1e-3f);
    widest = std::max(widest, std::hypot(d.x, d.y));
  }
  EXPECT_GT(widest, 1.0f);
}

TEST(ParticleEmitterMotion, ParticlesFadeInOnlyWhenTheyLiveLongerThanASecond) {
  struct Case {
    float life;
    float displayAfterQuarter;  // display alpha a quarter second after birth
  };
  for (const Case& c : {Case{1.0f, 0.75f}, Case{1.5f, (1.0f - 0.25f / 1.5f) * 0.5f}}) {
    ParticleSettings s = Steady(1);
    s.minLife = s.maxLife = c.life;
    s.particlesPerSecond = 0.5f;  // no second birth to take the record
    ParticleEmitter emitter;
    emitter.Init(s, nullptr, -5.0f);
    emitter.Update(1.0f, 0.0f, nullptr);  // born at 1
    ASSERT_EQ(emitter.LiveCount(), 1u);
    emitter.Update(1.25f, 0.25f, nullptr);
    EXPECT_NEAR(emitter.Live(0).displayAlpha, c.displayAfterQuarter, 1e-4f) << c.life;
  }
}

TEST(ParticleEmitterMotion, AHiddenOwnerFreezesAndAMovingOwnerCarriesTheEmitter) {
  RandomState = 9;
  ParticleSettings s = Steady(50);
  s.velocity = {0, 10, 0};
  s.acceleration = {0, -5, 0};
  ParticleOwner owner;
  owner.world.TranslateXYZ(100, 0, 0);
  s.position = {110, 0, 0};  // 10 inches along x from the owner
  ParticleEmitter emitter;
  emitter.Init(s, &owner, 0.0f);
  float now = Step(emitter, 0.0f, 5, &owner);
  const size_t live = emitter.LiveCount();
  const Point3 before = emitter.Live(0).position;
  owner.shown = false;
  now = Step(emitter, now, 5, &owner);
  EXPECT_EQ(emitter.LiveCount(), live);
  EXPECT_EQ(emitter.Live(0).position, before);
  // Shown again and moved: the particles go on and new ones are born at the owner's new place.
  owner.shown = true;
  owner.world = Matrix{};
  owner.world.TranslateXYZ(500, 0, 0);
  Step(emitter, now, 1, &owner);
  EXPECT_EQ(emitter.LiveCount(), live + 1);
  EXPECT_NE(emitter.Live(0).position, before);
  EXPECT_EQ(emitter.Position(), (Point3{510, 0, 0}));
  EXPECT_NEAR(emitter.Live(emitter.LiveCount() - 1).position.x, 510.0f, 1e-3f);
}

TEST(ParticleEmitterDrawing, FarEmittersFadeOutExceptInMovies) {
  ParticleSettings s = Steady(4);
  s.position = {0, 0, 0};
  s.alpha = 0.8f;
  ParticleEmitter emitter;
  emitter.Init(s, nullptr, 0.0f);
  // Particles never grow past 36 inches: they vanish at 720 and start to fade at 576.
  struct Case {
    float distance;
    bool distanceFade;
    float fade;
  };
  for (const Case& c : {Case{2000.0f, true, 0.0f}, Case{2000.0f, false, 0.8f},
                        Case{500.0f, true, 0.8f}, Case{648.0f, true, 0.4f}})
    EXPECT_NEAR(emitter.DrawFade({c.distance, 0, 0}, c.distanceFade), c.fade, 1e-4f) << c.distance;
}

TEST(ParticleEmitterDrawing, QuadsFaceTheCameraOrLieFlatAndStopAtTheCapacity) {
  RandomState = 1;
  ParticleSettings s = Steady(600);
  s.particlesPerSecond = 1000.0f;
  ParticleEmitter billboard;
  billboard.Init(s, nullptr, 0.0f);
  float now = 0.0f;
  for (int i = 0; i < 600; ++i) billboard.Update(now += 0.01f, 0.01f, nullptr);
  ASSERT_EQ(billboard.LiveCount(), 600u);
  // Room for the drawn maximum only: the rest is skipped.
  constexpr int kCapacity = ParticleEmitter::kMaxDrawnParticles * 4;
  std::vector<ParticleVertex> vertices(kCapacity);
  int count = 0;
  Matrix view;
  view.TranslateXYZ(0, 0, 100);
  billboard.AppendQuads(vertices.data(), count, 1.0f, kCapacity, view);
  EXPECT_EQ(count, kCapacity);
  // The first quad: its corners about the particle's place in view space, size 4, in the
  // screen plane, with the full frame and the fading alpha in the top byte only.
  const Particle& first = billboard.Live(0);
  Point3 centre{0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    centre = centre + Point3{vertices[k].x, vertices[k].y, vertices[k].z} * 0.25f;
    EXPECT_NEAR(vertices[k].z, first.position.z + 100, 1e-3f);
    EXPECT_EQ(vertices[k].colour & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(vertices[k].colour >> 24,
              static_cast<uint32_t>(std::floor(first.displayAlpha * 255.0f)));
  }
  EXPECT_TRUE(Point3::IsNear(centre, first.position + Point3{0, 0, 100}, 1e-3f));
  EXPECT_NEAR(std::hypot(vertices[0].x - vertices[2].x, vertices[0].y - vertices[2].y),
              4.0f * std::sqrt(2.0f), 1e-3f);
  EXPECT_EQ(vertices[0].u, 0.0f);
  EXPECT_EQ(vertices[1].v, 1.0f);
  EXPECT_EQ(vertices[2].u, 1.0f);

  // A decal lies flat in world space whatever the view.
  s.kind = ParticleKind::kFlatDecal;
  s.maxParticles = 1;
  ParticleEmitter decal;
  decal.Init(s, nullptr, 0.0f);
  decal.Update(2.0f, 0.0f, nullptr);
  count = 0;
  decal.AppendQuads(vertices.data(), count, 0.5f, kCapacity, view);
  ASSERT_EQ(count, 4);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(vertices[k].y, 20.0f, 1e-4f);
  EffectStats stats;
  decal.AddStats(stats);
  billboard.AddStats(stats);
  EXPECT_EQ(stats.decalEmitters, 1);
  EXPECT_EQ(stats.decalParticles, 1);
  EXPECT_EQ(stats.billboardParticles, 600);
}

}  // namespace
}  // namespace caldrix
