/*
 * Checks the splashes made where something meets water: a spray emitter, a ripple on the surface,
 * or both, held together by one record in a list. The tests put a counting surface inside an
 * object from the object table, create splashes on it directly, from collected points or along a
 * shore outline, and then read what the surface and the scene were asked to do. Splashes refer to
 * emitters and hit objects by handle, so several tests delete one of these first and then use or
 * destroy the splash. Destroying the record takes its emitter and ripple with it.
 */
#include "watersurfaces/watersplash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "environment/particleemitter.h"
#include "objects/objectsfixture.h"
#include "watersurfaces/water.h"
#include "watersurfaces/waterlist.h"

namespace caldrix {
namespace {

// A surface of any kind that hands out ripple ids and counts the removals it is asked for.
class CountingWater : public Water {
 public:
  // The box is empty because these tests go by the surface's kind and its ripple calls, not its
  // extent.
  explicit CountingWater(int32_t kind) : Water(kind, Box3{}), kind(kind) {}
  void Draw() override {}
  int32_t GetKind() const override { return kind; }
  uint32_t AddRipple(Object*, const Point3& point, int32_t rippleKind, float, float span,
                     float offset, bool repeat) override {
    added.push_back(point);
    lastKind = rippleKind;
    lastSpan = span;
    lastOffset = offset;
    lastRepeat = repeat;
    // Ids count up from 40, so a test can tell the first ripple from the second. Setting nextId to
    // 0 makes the surface refuse ripples: the call is still recorded but returns 0, the id that
    // means no ripple.
    return nextId ? nextId++ : 0;
  }
  // Takes down any id in the order asked, known or not, so a missing, repeated or misplaced
  // removal shows up in the list.
  void RemoveRipple(uint32_t id) override { removed.push_back(id); }

  int32_t kind;
  uint32_t nextId = 40;
  std::vector<Point3> added;
  std::vector<uint32_t> removed;
  int32_t lastKind = 0;
  float lastSpan = 0.0f;
  float lastOffset = 0.0f;
  bool lastRepeat = false;
};

// A design object whose water list holds one counting surface.
class WaterObject : public test::TestObject {
 public:
  WaterObject(const ObjectRef& handle, int32_t typeId) : TestObject(handle, typeId) {
    // The water list owns the surface; the plain pointer is for the tests and is good only as long
    // as this object lives.
    surface = static_cast<CountingWater*>(water.Add(std::make_unique<CountingWater>(kWaterPool)));
  }
  WaterList* GetWaterList() override { return &water; }
  WaterList water;
  CountingWater* surface = nullptr;
};

class WaterObjectCreator : public test::TestCreator {
 public:
  using TestCreator::TestCreator;
  Control* Create(const ObjectRef& handle) override { return new WaterObject(handle, kPoolTypeId); }
};

class WaterSplashTest : public test::ObjectsTest {
 protected:
  // The base fixture is set up first, then both factories are attached, because the table can make
  // pools and emitters only for type ids it has a creator for.
  void SetUp() override {
    ObjectsTest::SetUp();
    ASSERT_TRUE(registry.AttachFactory(ParticleEmitter::TypeId, &GetCreatorParticleEmitter()));
    ASSERT_TRUE(registry.AttachFactory(kPoolTypeId, &poolCreator));
  }
  WaterObject* MakePool() { return static_cast<WaterObject*>(table.CreateObject(kPoolTypeId)); }
  // Looks the emitter up by handle on every call and keeps no pointer, so the result is null once
  // the emitter has been deleted or when the splash never had one.
  ParticleEmitter* Emitter(const WaterSplash& splash) {
    return dynamic_cast<ParticleEmitter*>(table.Resolve(splash.emitter(), kEffectTypeId));
  }

  WaterObjectCreator poolCreator{kPoolTypeId};
};

TEST_F(WaterSplashTest, SplashOnPoolWaterMakesSprayAndARepeatingRipple) {
  WaterObject* pool = MakePool();
  test::TestObject* owner = Make();
  WaterSplashList list;
  // The owner and the hit object differ here on purpose: the emitter must belong to the first,
  // while the splash remembers the second, where its ripple lives.
  CreateSplash(list, owner, {10, 5, 20}, pool, pool->surface, true);
  ASSERT_EQ(list.size(), 1u);
  const WaterSplash& splash = *list[0];
  EXPECT_EQ(splash.hitObject(), pool->handle);
  EXPECT_EQ(splash.rippleId(), 40u);
  EXPECT_EQ(pool->surface->lastKind, 2);
  EXPECT_FLOAT_EQ(pool->surface->lastSpan, 0.1f);
  EXPECT_FLOAT_EQ(pool->surface->lastOffset, 0.1f);
  EXPECT_TRUE(pool->surface->lastRepeat);
  ParticleEmitter* emitter = Emitter(splash);
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->owner, owner->handle);
  EXPECT_EQ(emitter->Settings().kind, ParticleKind::kFlatDecal);
  EXPECT_EQ(emitter->Settings().maxParticles, 8);
  // Five degrees, in radians.
  EXPECT_FLOAT_EQ(emitter->Settings().spin, 5.0f * 3.14159265f / 180.0f);
  ASSERT_EQ(scene.effects.size(), 1u);
  EXPECT_EQ(scene.effects[0].first, emitter->handle);
}

TEST_F(WaterSplashTest, TheOwnersLightReachesTheSprayWhileItLives) {
  WaterObject* pool = MakePool();
  WaterSplashList list;
  CreateSplash(list, pool, {0, 0, 0}, pool, pool->surface, true);
  ParticleEmitter* emitter = Emitter(*list[0]);
  ASSERT_NE(emitter, nullptr);
  list[0]->SetLightColor(0.5f, 0.25f, 1.0f);
  EXPECT_FLOAT_EQ(emitter->lightTint[0], 0.5f);
  EXPECT_FLOAT_EQ(emitter->lightTint[2], 1.0f);
  table.QueueDelete(emitter);
  // QueueDelete alone is not enough: the flush carries out the deletion, after which the splash's
  // handle finds nothing.
  table.FlushDeletes();
  list[0]->SetLightColor(0.0f, 0.0f, 0.0f);  // the emitter is gone: only the record changes
  EXPECT_FLOAT_EQ(list[0]->lightColour()[0], 0.0f);
}

TEST_F(WaterSplashTest, WithoutAnEmitterOnlyTheRipple) {
  WaterObject* pool = MakePool();
  WaterSplashList list;
  // The last argument turns off the spray alone; the ripple is still asked for.
  CreateSplash(list, pool, {0, 0, 0}, pool, pool->surface, false);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list[0]->emitter().IsNone());
  EXPECT_NE(list[0]->rippleId(), 0u);
  EXPECT_TRUE(scene.effects.empty());
}

TEST_F(WaterSplashTest, OnlyStillWaterTakesSplashes) {
  WaterSplashList list;
  for (int32_t kind : {kWaterStream, kWaterSheet, kWaterJet}) {
    CountingWater water(kind);
    CreateSplash(list, nullptr, {0, 0, 0}, nullptr, &water, true);
    EXPECT_TRUE(water.added.empty()) << kind;
  }
  // No water at all is accepted too and leaves the list as it was.
  CreateSplash(list, nullptr, {0, 0, 0}, nullptr, nullptr, true);
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(scene.effects.empty());
}

TEST_F(WaterSplashTest, AStillSurfaceWithoutSimulationStillGetsItsSpray) {
  CountingWater water(kWaterPool);
  water.nextId = 0;  // no simulation: no ripple
  WaterSplashList list;
  CreateSplash(list, nullptr, {0, 0, 0}, nullptr, &water, true);
  // One of the two parts is enough for a record: here the spray exists and the ripple id is 0.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->rippleId(), 0u);
  EXPECT_NE(Emitter(*list[0]), nullptr);
  // With neither spray nor ripple nothing is recorded.
  CreateSplash(list, nullptr, {0, 0, 0}, nullptr, &water, false);
  EXPECT_EQ(list.size(), 1u);
}

TEST_F(WaterSplashTest, DestructionRemovesTheEmitterAndTheRipple) {
  WaterObject* pool = MakePool();
  WaterSplashList list;
  SplashPointList points;
  AddSplashPoint(points, {0, 0, 0}, pool, pool->surface);
  // Twenty units from the first point, far enough for the two to stay separate splashes with
  // ripples 40 and 41.
  AddSplashPoint(points, {20, 0, 0}, pool, pool->surface);
  CreateSplashes(points, list, pool, true);
  ASSERT_EQ(list.size(), 2u);
  ASSERT_NE(Emitter(*list[0]), nullptr);
  // Copied before the erase, which destroys the splash that holds the handle.
  const ObjectRef first = list[0]->emitter();
  list.erase(list.begin());
  EXPECT_EQ(table.Resolve(first, kEffectTypeId), nullptr);
  EXPECT_EQ(pool->surface->removed, std::vector<uint32_t>{40u});
  list.clear();
  EXPECT_EQ(pool->surface->removed, (std::vector<uint32_t>{40u, 41u}));
}

TEST_F(WaterSplashTest, DestroyingASplashWhoseHitObjectWentStillRemovesItsEmitter) {
  WaterObject* pool = MakePool();
  WaterSplashList list;
  CreateSplash(list, nullptr, {0, 0, 0}, pool, pool->surface, true);
  ASSERT_NE(Emitter(*list[0]), nullptr);
  const ObjectRef emitter = list[0]->emitter();
  // The pool takes its water list and surface with it, so the splash must find the surface through
  // the hit object's handle; a kept pointer would dangle when the list is cleared.
  table.QueueDelete(pool);
  table.FlushDeletes();
  list.clear();
  EXPECT_EQ(table.Resolve(emitter, kEffectTypeId), nullptr);
}

TEST_F(WaterSplashTest, AnEmitterDeletedEarlierIsSkipped) {
  WaterObject* pool = MakePool();
  WaterSplashList list;
  CreateSplash(list, nullptr, {0, 0, 0}, pool, pool->surface, true);
  table.QueueDelete(Emitter(*list[0]));
  table.FlushDeletes();
  // The missing emitter must not cut the clean-up short: the ripple is still removed.
  list.clear();
  EXPECT_EQ(pool->surface->removed.size(), 1u);
}

// The probes of a square outline lie one unit in from its edge, whichever way it is drawn: where
// other water reaches over the edge, it lies over the region's own.
TEST(EdgeSplashProbesTest, EitherWindingProbesTheSameSide) {
  const std::vector<Point3> square = {{0, 0, 0}, {30, 0, 0}, {30, 0, 30}, {0, 0, 30}};
  // The same corners backwards give the opposite winding, so an inward side taken from the drawing
  // direction alone would put one set of probes outside.
  const std::vector<Point3> reversed(square.rbegin(), square.rend());
  for (const auto* outline : {&square, &reversed}) {
    const std::vector<Point3> probes = EdgeSplashProbes(*outline, true);
    ASSERT_EQ(probes.size(), 80u);  // 120 units every 1.5
    for (const Point3& q : probes) {
      const bool inside = q.x > 0.0f && q.x < 30.0f && q.z > 0.0f && q.z < 30.0f;
      EXPECT_TRUE(inside) << q.x << "," << q.z;
      const float edge = std::min({q.x, 30.0f - q.x, q.z, 30.0f - q.z});
      EXPECT_LE(edge, 1.0001f) << q.x << "," << q.z;
    }
  }
}

TEST(EdgeSplashProbesTest, ALongOutlineIsCappedAndADegenerateOneHasNone) {
  // The outline is 60020 units long, which at one probe every 1.5 units would be some 40000
  // probes; the cap holds it to 10000.
  const std::vector<Point3> line = {{0, 0, 0}, {30000, 0, 0}, {30000, 0, 10}, {0, 0, 10}};
  EXPECT_LE(EdgeSplashProbes(line, true).size(), 10000u);
  EXPECT_TRUE(EdgeSplashProbes({{0, 0, 0}}, true).empty());
}

TEST_F(WaterSplashTest, ShoreSplashesRippleTheRegionsOwnWaterWhereOtherWaterLies) {
  WaterObject* pond = MakePool();
  WaterObject* other = MakePool();
  // The other water (a stream running in) reaches over the pond's right edge (x > 28).
  int picks = 0;
  const WaterRayTest rayTest = [&](PickRecord& pick) {
    ++picks;
    // The ray passes over the pond itself, or it would report the pond's own water at every probe.
    EXPECT_EQ(pick.skipObject, pond);
    EXPECT_EQ(pick.mode, 5);
    EXPECT_EQ(pick.flags, 0x80008);
    EXPECT_FLOAT_EQ(pick.start.y, 3600.0f);
    // Leaving the record without a hit means no other water here. The probes along the right edge,
    // at about x = 29, do get one.
    if (pick.start.x <= 28.0f) return;
    pick.hit = true;
    pick.hitObject = other;
    pick.hitValue = kWaterHitValue;
    pick.hitExtra = other->surface;
    pick.hitPoint = {pick.start.x, 2.0f, pick.start.z};
  };
  const std::vector<Point3> square = {{0, 0, 0}, {30, 0, 0}, {30, 0, 30}, {0, 0, 30}};
  WaterSplashList list;
  FindEdgeSplashes(*pond, square, true, pond->surface, list, rayTest);
  EXPECT_EQ(picks, 80);
  // The 30-unit contact, merged every 6 units.
  ASSERT_GE(list.size(), 5u);
  EXPECT_LE(list.size(), 6u);
  for (const auto& splash : list) {
    // The ripple goes to the pond although the ray hit the other object, and the shore makes no
    // spray.
    EXPECT_EQ(splash->hitObject(), pond->handle);
    EXPECT_TRUE(splash->emitter().IsNone());
  }
  EXPECT_EQ(pond->surface->added.size(), list.size());
  EXPECT_TRUE(other->surface->added.empty());
  EXPECT_TRUE(scene.effects.empty());
}

TEST_F(WaterSplashTest, APondFarFromOtherWaterMakesNoSplashes) {
  WaterObject* pond = MakePool();
  WaterSplashList list;
  FindEdgeSplashes(*pond, {{0, 0, 0}, {30, 0, 0}, {30, 0, 30}}, true, pond->surface, list,
                   [](PickRecord&) {});
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace caldrix
