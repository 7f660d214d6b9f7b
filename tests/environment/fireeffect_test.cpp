#include "environment/fireeffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/math/angles.h"
#include "persist/keyvaluefile.h"
#include "persist/startupoptions.h"
#include "render/device/renderpass.h"
#include "render/testobject.h"

namespace caldrix {
namespace {

KeyValueFile FireDefinition(std::initializer_list<std::pair<const char*, const char*>> keys) {
  KeyValueFile file;
  for (const auto& [key, value] : keys) file.Set(key, value);
  return file;
}

TEST(FireEffectInit, ReadsTheDefinitionAtItsAnchor) {
  FireEffect fire;
  fire.Init(FireDefinition({{"Pos", "1,2,3"},
                            {"Size", "8,20"},
                            {"Texture", "data\\effect\\flame_4x2.dds"},
                            {"TexAnimFps", "16"},
                            {"LightColor", "255,0,51"},
                            {"LightRange", "100"},
                            {"LightBrightness", "400"}}),
            {10, 0, 20});
  EXPECT_EQ(fire.pos, (Point3{11, 2, 23}));
  EXPECT_EQ(fire.width, 8.0f);
  EXPECT_EQ(fire.height, 20.0f);
  EXPECT_EQ(fire.columns, 4);
  EXPECT_EQ(fire.rows, 2);
  EXPECT_EQ(fire.texAnimFps, 16.0f);
  EXPECT_TRUE(fire.facing);
  EXPECT_TRUE(fire.shiftToCamera);
  EXPECT_FLOAT_EQ(fire.lightColor[0], 1.0f);
  EXPECT_FLOAT_EQ(fire.lightColor[2], std::pow(0.2f, 2.2f));
  EXPECT_TRUE(fire.hasLight);
  // The light's reach is part of the bounds; the phase starts from the flame's place.
  EXPECT_EQ(fire.bounds.minX, 11.0f - 100.0f);
  EXPECT_EQ(fire.bounds.maxY, 2.0f + 5.0f + 100.0f);
  EXPECT_GE(fire.phase, 11.0f + 23.0f);
  EXPECT_LT(fire.phase, 11.0f + 23.0f + 100.0f);
}

TEST(FireEffectInit, MissingKeysAndOddGridNames) {
  struct Case {
    const char* texture;
    int columns;
    int rows;
  };
  for (const Case& c : {Case{"data\\effect\\flame_4x4.dds", 4, 4}, Case{"flame_4x.dds", 1, 1},
                        Case{"flame_x4.dds", 1, 1}, Case{"", 1, 1}}) {
    FireEffect fire;
    fire.Init(FireDefinition({{"Texture", c.texture}, {"Facing", "0"}, {"Size", "1,3"}}), {});
    EXPECT_EQ(fire.columns, c.columns) << c.texture;
    EXPECT_EQ(fire.rows, c.rows) << c.texture;
    EXPECT_FLOAT_EQ(fire.texAnimFps, 0.1f) << "an absent frame rate";
    EXPECT_FALSE(fire.facing);
    EXPECT_FALSE(fire.hasLight);
    EXPECT_FALSE(fire.shiftToCamera) << "narrow flames stay where they stand";
    EXPECT_EQ(fire.bounds.maxY, 3.0f);
  }
}

TEST(FireEffectDraw, FadesOutWithDistance) {
  const std::pair<float, float> cases[] = {
      {0.0f, 1.0f}, {2400.0f, 1.0f}, {2640.0f, 0.5f}, {2880.0f, 0.0f}, {5000.0f, 0.0f}};
  for (const auto& [distance, fade] : cases)
    EXPECT_FLOAT_EQ(FireEffect::DistanceFade(distance), fade) << distance;
}

// Without facing the quad keeps its owner's orientation and does not sway; its square spans
// the flame's width and its height from the base up.
TEST(FireEffectDraw, AQuadThatDoesNotFaceTurnsWithItsOwner) {
  FireEffect fire;
  fire.Init(FireDefinition({{"Size", "10,30"}, {"Facing", "0"}}), {100, 0, 0});
  Matrix owner;
  owner.RotateY(kPiF / 2);
  owner.TranslateXYZ(100, 0, 0);
  const Matrix view;  // the identity: view space is world space
  for (float t : {0.0f, 1.0f, 7.0f}) {
    const Matrix m = fire.BuildMatrix(view, {0, 0, 1}, t, &owner);
    Point3 corners[2] = {{-1, -1, 0}, {1, 1, 0}};
    m.TransformPoints(corners, 2);
    EXPECT_NEAR(corners[0].y, 0.0f, 1e-4f) << t;
    EXPECT_NEAR(corners[1].y, 30.0f, 1e-4f) << t;
    // Turned with the owner: the quad's width runs along z.
    EXPECT_NEAR(std::fabs(corners[1].z - corners[0].z), 10.0f, 1e-3f) << t;
    EXPECT_NEAR(corners[0].x, 100.0f, 1e-3f) << t;
  }
}

// While the sample pictures are exported every flame starts at the same frame.
TEST(FireEffectInit, TheSampleExportStartsEveryFlameAtOnePhase) {
  const StartupOptions saved = GetStartupOptions();
  StartupOptions exporting = saved;
  exporting.ExportSamplesMode = true;
  SetStartupOptions(exporting);
  FireEffect fire;
  fire.Init(FireDefinition({{"Pos", "5,0,7"}, {"Size", "4,10"}}), {100, 0, 200});
  SetStartupOptions(saved);
  EXPECT_EQ(fire.phase, 0.0f);
  FireEffect ordinary;
  ordinary.Init(FireDefinition({{"Pos", "5,0,7"}, {"Size", "4,10"}}), {100, 0, 200});
  EXPECT_GE(ordinary.phase, 105.0f + 207.0f);
}

// The flame follows the scene's rule for its owner: hidden owners and owners the pass leaves
// out show no flame.
TEST(FireEffectDraw, TheOwnerDecidesWhetherItsFlameShows) {
  struct Case {
    uint32_t viewMask;
    bool hidden;
    uint32_t passMask;
    bool shows;
  };
  for (const Case& c : {Case{0xFFFFFFFF, false, kRenderInteractive, true},
                        Case{0xFFFFFFFF, true, kRenderInteractive, false},
                        Case{kRenderFinal, false, kRenderInteractive, false},
                        Case{kRenderFinal, false, kRenderFinal, true}}) {
    test::RenderTestObject owner(test::MakeBox3(0, 0, 0, 1, 1, 1));
    owner.viewMask = c.viewMask;
    if (c.hidden) owner.flags |= Object::kHidden;
    EXPECT_EQ(FireEffect::OwnerShowsInPass(owner, c.passMask), c.shows)
        << c.viewMask << " " << c.hidden << " " << c.passMask;
  }
}

// The flicker stays between half and all of the light's brightness over 4 pi, times the
// pass's light scale.
TEST(FireEffectDraw, TheLightFlickersInProportionToThePassLightScale) {
  const float full = 400.0f / (4 * kPiF);
  EXPECT_FLOAT_EQ(FireEffect::LightIntensity(0.0f, 400.0f, 1.0f), 0.75f * full);
  EXPECT_FLOAT_EQ(FireEffect::LightIntensity(0.0f, 400.0f, 2.0f), 1.5f * full);
  EXPECT_EQ(FireEffect::LightIntensity(0.0f, 400.0f, 0.0f), 0.0f);
  for (float t = 0.0f; t < 3.0f; t += 0.05f) {
    const float value = FireEffect::LightIntensity(t, 400.0f, 1.0f);
    EXPECT_GE(value, 0.5f * full - 1e-4f) << t;
    EXPECT_LE(value, full + 1e-4f) << t;
  }
}

}  // namespace
}  // namespace caldrix
