#include "render/shaders/lights/lightshaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "render/lightscene.h"
#include "render/rendertest.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/terrain/tileshaders.h"

namespace caldrix {
namespace {

class LightShadersTest : public test::ShaderDeviceTest {
 protected:
  void TearDown() override { EndShaderFrame(); }
};

// The spot block: range in metres inverted and squared, direction negated, the shadow map's
// size inverted (1 without one), matrices transposed.
TEST_F(LightShadersTest, SpotItemsCarryTheEmitter) {
  ShadowTarget map;
  map.size = 1024;
  LightEmitterRecord emitter;
  emitter.range = 100.0f;
  emitter.direction = {0.0f, -1.0f, 0.5f};
  emitter.position = {1, 2, 3};
  emitter.inverseViewProjection.TranslateXYZ(7, 8, 9);
  emitter.colour[1] = 0.75f;
  for (int index = 34; index <= 37; ++index) {
    auto& shader = *dynamic_cast<SpotLightShaderBase*>(GetShader(index));
    emitter.shadowMap = index % 2 ? &map : nullptr;
    shader.AddItem(emitter, index % 2 != 0);
    const auto& item = static_cast<const SpotLightItem&>(*shader.Queue().Tail());
    EXPECT_NEAR(item.constants.inverseRangeSquared, 0.155f, 0.0005f);
    EXPECT_FLOAT_EQ(item.constants.inverseRangeSquared, 1.0f / (2.54f * 2.54f));
    EXPECT_FLOAT_EQ(item.constants.inverseShadowSize, index % 2 ? 1.0f / 1024.0f : 1.0f);
    EXPECT_EQ(item.constants.negatedDirection[1], 1.0f);
    EXPECT_EQ(item.constants.negatedDirection[2], -0.5f);
    EXPECT_EQ(item.constants.position[2], 3.0f);
    EXPECT_EQ(item.constants.inverseViewProjection[3], 7.0f);  // translation x in the first column
    EXPECT_EQ(item.constants.colour[1], 0.75f);
    EXPECT_EQ(item.emitter, &emitter);
  }
}

// A strand of more than 512 segments is queued as consecutive runs; none overflows its item.
TEST_F(LightShadersTest, LongStripsSplitIntoRuns) {
  auto& strips = *dynamic_cast<StripLightShaderBase*>(GetShader(38));
  struct Case {
    size_t segments;
    std::vector<int> counts;
  };
  for (const Case& c : {Case{0, {0}}, Case{3, {3}}, Case{512, {512}}, Case{513, {512, 1}},
                        Case{1300, {512, 512, 276}}}) {
    std::vector<StripLightSegment> segments(c.segments);
    for (size_t i = 0; i < segments.size(); ++i) segments[i].values[0] = static_cast<float>(i);
    StripLightRecord strip;
    strip.colour[0] = 0.5f;
    strip.segments = segments;
    strips.AddItem(strip);
    std::vector<int> counts;
    float next = 0.0f;
    for (ShaderItem* entry = strips.Queue().Head(); entry; entry = entry->next) {
      const auto& item = static_cast<const StripLightItem&>(*entry);
      counts.push_back(item.constants.segmentCount);
      EXPECT_EQ(item.constants.colour[0], 0.5f);
      for (int i = 0; i < item.constants.segmentCount; ++i, next += 1.0f)
        ASSERT_EQ(item.constants.segments[i].values[0], next) << c.segments;
    }
    EXPECT_EQ(counts, c.counts) << c.segments;
    strips.EndFrame();
  }
}

// Region items queue on their parent in their tile's cell with their slot among the parent's
// children; what they hold goes when the frame ends.
TEST_F(LightShadersTest, TileRegionItemsQueueOnTheirParent) {
  auto& regions = *dynamic_cast<TileRegionShader*>(GetShader(122));
  auto& tiles = *dynamic_cast<TileParentShader*>(regions.parent);
  GetTerrainDrawInputs().tileCount = 4;
  tiles.BeginFrame();
  TileDrawGeom geom;
  geom.positions = std::make_shared<TileRenderGeom>(nullptr, nullptr, 0, nullptr, 0);
  const float placement[3] = {0, 0, 0};
  regions.QueueTileItem(3, geom, placement, TileRegionLayer{}, false);
  const auto& item = static_cast<const TileRegionItem&>(*tiles.Queue().Tail());
  EXPECT_EQ(item.childSlot, 122 - 119);
  EXPECT_EQ(tiles.CellHead(3), &item);
  EXPECT_TRUE(item.firstInCell);
  EXPECT_EQ(geom.positions.use_count(), 2);
  tiles.EndFrame();
  EXPECT_EQ(geom.positions.use_count(), 1);
  EXPECT_EQ(tiles.CellHead(3), nullptr);
  GetTerrainDrawInputs() = TerrainDrawInputs{};
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

constexpr float kQuarterTurn = 1.5707963f;

// A spot emitter as the light code makes one: the light camera looks along the beam, its
// projection spans the cone from 1 inch to the range, the cone fades from the axis to its edge.
LightEmitterRecord MakeSpot(Point3 position, Point3 direction, float angle, float range,
                            float candela) {
  LightEmitterRecord e;
  e.position = position;
  e.direction = direction;
  e.range = range;
  e.angle = angle;
  e.shadowRange = range;
  const Point3 up = std::fabs(direction.y) > 0.9f ? Point3{0, 0, 1} : Point3{0, 1, 0};
  e.view.SetLookAt(position, position + direction, up);
  e.projection.SetPerspective(angle, 1.0f, 1.0f, range);
  e.viewProjection = e.view;
  e.viewProjection.Multiply(e.projection);
  e.inverseViewProjection = e.viewProjection;
  e.inverseViewProjection.Invert();
  for (float& c : e.colour) c = candela;
  const float edge = std::cos(angle / 2.0f);
  e.coneScale = 1.0f / (1.0f - edge);
  e.coneBias = -edge * e.coneScale;
  e.shadowDistance = std::max(10.0f * range, 240.0f);
  e.shadowFadeStart = 0.9f * e.shadowDistance;
  return e;
}

// The lit picture at night (no sun, no sky light) with lights queued in the frame.
class LightVolumeTest : public test::LightSceneTest {
 protected:
  void SetUp() override {
    LightSceneTest::SetUp();
    night_.colour1[0] = night_.colour1[1] = night_.colour1[2] = 0.0f;
    night_.colour2[0] = night_.colour2[1] = night_.colour2[2] = 0.0f;
    SetCamera({0, 1400, -10}, {0, 0, 0}, night_);
  }
  // One frame with `queue` adding the lights after the meshes.
  void RenderWith(std::function<void()> queue, bool withMeshes = true) {
    SetFrameQueue([this, queue] {
      items_.Queue();
      queue();
    });
    RenderFrame(withMeshes);
  }
  template <class T>
  T& Entry(int index) {
    return *dynamic_cast<T*>(GetShader(index));
  }
  RenderPassOptions night_;
};

// A spot pointing down lights the ground inside its cone and nowhere else; the volume form and
// the full-screen form give the same picture.
TEST_F(LightVolumeTest, SpotLightsItsConeAlike) {
  const LightEmitterRecord spot = MakeSpot({300, 200, 0}, {0, -1, 0}, kQuarterTurn, 400, 1000);
  const Point3 inside{300, 0, 0};
  const Point3 probes[] = {inside, {360, 0, 60}, {300, 0, 250}, {-300, 0, 0}, {0, 100, 0}};
  std::vector<int> brightness[2];
  for (int index : {34, 36}) {
    RenderWith([&] { Entry<SpotLightShaderBase>(index).AddItem(spot, false); });
    EXPECT_EQ(Entry<SpotLightShaderBase>(index).lightsDrawn, 1) << index;
    for (const Point3& probe : probes) brightness[index == 36].push_back(Brightness(probe));
  }
  EXPECT_GT(brightness[0][0], 150);               // under the light
  EXPECT_GT(brightness[0][1], 20);                // inside the cone, further out
  EXPECT_LT(brightness[0][1], brightness[0][0]);  // falling off from the axis
  EXPECT_EQ(brightness[0][2], 0);                 // outside the cone
  EXPECT_EQ(brightness[0][3], 0);                 // far side
  EXPECT_EQ(brightness[0][4], 0);                 // the box top, beside the beam
  for (size_t i = 0; i < brightness[0].size(); ++i)
    EXPECT_NEAR(brightness[0][i], brightness[1][i], 6) << i;
}

// A mirrored pass turns the picture over: the volume form culls the other faces and still
// lights what the full-screen form lights.
TEST_F(LightVolumeTest, VolumeFormLightsAlikeInAMirroredPass) {
  RenderPassParams params;
  params.targetSet = set_.get();
  params.camera.view.SetLookAt({0, 1400, -10}, {0, 0, 0}, {0, 1, 0});
  params.camera.view.ScaleXYZ(-1.0f, 1.0f, 1.0f);
  params.camera.world = params.camera.view;
  params.camera.world.Invert();
  params.projection.SetPerspective(1.0471976f, 1.0f, 10.0f, 48000.0f);
  params.fieldOfView = 1.0471976f;
  params.options = &night_;
  pass_.Setup(params);
  ASSERT_TRUE(pass_.mirrored);
  const LightEmitterRecord spot = MakeSpot({300, 200, 0}, {0, -1, 0}, kQuarterTurn, 400, 1000);
  const Point3 probes[] = {{300, 0, 0}, {360, 0, 60}, {300, 0, 250}};
  std::vector<int> brightness[2];
  for (int index : {34, 36}) {
    RenderWith([&] { Entry<SpotLightShaderBase>(index).AddItem(spot, false); });
    for (const Point3& probe : probes) brightness[index == 36].push_back(Brightness(probe));
  }
  EXPECT_GT(brightness[1][0], 150);
  EXPECT_EQ(brightness[1][2], 0);
  for (size_t i = 0; i < brightness[0].size(); ++i)
    EXPECT_NEAR(brightness[0][i], brightness[1][i], 6) << i;
}

// Light reaches only pixels scene geometry covered: with nothing drawn the picture stays black.
TEST_F(LightVolumeTest, LightsLeaveUncoveredPixelsAlone) {
  const LightEmitterRecord spot = MakeSpot({0, 300, 0}, {0, -1, 0}, 2.0f, 1000, 5000);
  RenderWith([&] { Entry<SpotLightShaderBase>(36).AddItem(spot, false); }, false);
  EXPECT_EQ(Brightness({0, 0, 0}), 0);
  EXPECT_EQ(Brightness({100, 0, 100}), 0);
}

// The shadowed forms render the emitter's map and darken what the box hides from the light;
// the same light without its map lights that ground. Ground the box does not hide is lit alike.
TEST_F(LightVolumeTest, ShadowedSpotDarkensWhatTheBoxHides) {
  Point3 direction{-1, -1, 0};
  direction.Normalize();
  LightEmitterRecord spot = MakeSpot({200, 200, 0}, direction, kQuarterTurn, 800, 3000);
  spot.shadowMap = &device().smallShadowTargets[3];
  const Point3 hidden{-100, 0, 0};
  const Point3 open{100, 0, 120};
  for (int index : {35, 37}) {
    RenderWith([&] { Entry<SpotLightShaderBase>(index - 1).AddItem(spot, false); });
    const int plainHidden = Brightness(hidden);
    const int plainOpen = Brightness(open);
    RenderWith([&] { Entry<SpotLightShaderBase>(index).AddItem(spot, true); });
    EXPECT_GT(plainHidden, 60) << index;
    EXPECT_LT(Brightness(hidden), plainHidden / 4) << index;
    EXPECT_NEAR(Brightness(open), plainOpen, 6) << index;
  }
  // Without a map the shadowed form lights as the plain one.
  spot.shadowMap = nullptr;
  RenderWith([&] { Entry<SpotLightShaderBase>(35).AddItem(spot, true); });
  EXPECT_GT(Brightness(hidden), 60);
}

// A strip lights the ground along its whole length and fades out at its reach; both forms
// agree, and an empty run draws nothing.
TEST_F(LightVolumeTest, StripLightsAlongItsLength) {
  std::vector<StripLightSegment> segments(4);
  for (size_t i = 0; i < segments.size(); ++i) {
    const float x = -200.0f + 100.0f * static_cast<float>(i);
    segments[i].values[0] = x;
    segments[i].values[1] = 30.0f;
    segments[i].values[2] = 300.0f;
    segments[i].values[3] = 100.0f;  // length
    segments[i].values[4] = 1.0f;    // tangent +x
    segments[i].values[9] = -1.0f;   // emitting downwards
  }
  const float reach = 200.0f;
  StripLightRecord strip;
  strip.matrix.ScaleXYZ(200.0f + reach, 30.0f + reach, reach);
  strip.matrix.m[3][2] = 300.0f;
  for (float& c : strip.colour) c = 2.0f;
  strip.coneScale = 0.0f;
  strip.coneBias = 1.0f;
  strip.feetPerMetre = 1.0f / 0.3048f;
  strip.inverseReachSquared = 1.0f / ((reach * 0.0254f) * (reach * 0.0254f));
  strip.segments = segments;
  const Point3 probes[] = {{-150, 0, 300}, {150, 0, 300}, {0, 0, 300}, {0, 0, 200}, {0, 0, 0}};
  std::vector<int> brightness[2];
  for (int index : {38, 39}) {
    RenderWith([&] { Entry<StripLightShaderBase>(index).AddItem(strip); });
    for (const Point3& probe : probes) brightness[index == 39].push_back(Brightness(probe));
  }
  EXPECT_GT(brightness[0][0], 100);
  EXPECT_NEAR(brightness[0][0], brightness[0][1], 4);  // even along the strip
  EXPECT_GT(brightness[0][2], brightness[0][0]);       // most light mid-strip
  EXPECT_LT(brightness[0][3], brightness[0][2] / 4);   // fading with distance
  EXPECT_EQ(brightness[0][4], 0);                      // beyond the reach
  for (size_t i = 0; i < brightness[0].size(); ++i)
    EXPECT_NEAR(brightness[0][i], brightness[1][i], 6) << i;

  // A 90-degree beam turned upwards leaves the ground below dark.
  for (StripLightSegment& segment : segments) segment.values[9] = 1.0f;
  strip.coneScale = 1.0f / (std::cos(0.3926991f) - std::cos(0.7853982f));
  strip.coneBias = -std::cos(0.7853982f) * strip.coneScale;
  RenderWith([&] { Entry<StripLightShaderBase>(38).AddItem(strip); });
  EXPECT_EQ(Brightness({0, 0, 300}), 0);

  strip.segments = {};
  RenderWith([&] { Entry<StripLightShaderBase>(38).AddItem(strip); });
  EXPECT_EQ(Entry<StripLightShaderBase>(38).lightsDrawn, 0);
  EXPECT_EQ(Brightness({0, 0, 300}), 0);
}

}  // namespace
}  // namespace caldrix
