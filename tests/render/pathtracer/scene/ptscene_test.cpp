#include "render/pathtracer/scene/ptscene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/math/angles.h"
#include "render/pathtracer/kernel/ptbsdf.h"
#include "render/pathtracer/pttest.h"

namespace caldrix {
namespace {

using test::PtTriangles;

PtImage Bytes(int width, int height, std::vector<uint8_t> rgba) {
  PtImage image;
  image.CopyFrom(width, height, width * 4, kPtRGBA8, rgba.data());
  return image;
}

TEST(PtImageTest, CutOutIsAnAlphaOfAtMost242) {
  EXPECT_TRUE(Bytes(2, 1, {0, 0, 0, 255, 0, 0, 0, 242}).cutOut);
  EXPECT_FALSE(Bytes(2, 1, {0, 0, 0, 255, 0, 0, 0, 243}).cutOut);
  const float texel[4] = {1.0f, 1.0f, 1.0f, 0.9f};
  PtImage floats;
  floats.CopyFrom(1, 1, 16, kPtFloatRGBA, reinterpret_cast<const uint8_t*>(texel));
  EXPECT_TRUE(floats.cutOut);
}

TEST(PtImageTest, CoordinatesWrapAndNeighboursClamp) {
  // Four texels in a row: 0, 85, 170, 255.
  const PtImage image = Bytes(4, 1, {0, 0, 0, 255, 85, 0, 0, 255, 170, 0, 0, 255, 255, 0, 0, 255});
  EXPECT_NEAR(image.SampleR(-0.25f, 0.0f), image.SampleR(0.75f, 0.0f), 1e-6f);
  EXPECT_NEAR(image.SampleR(0.75f, 0.0f), 1.0f, 1e-6f);  // texel 3, its neighbour clamped
  EXPECT_NEAR(image.SampleR(1.0f, 0.0f), 0.0f, 1e-6f);   // 1.0 wraps to 0
  EXPECT_NEAR(image.SampleR(0.125f, 0.0f), 42.5f / 255.0f, 1e-5f);  // half way between 0 and 1
  EXPECT_EQ(PtImage().SampleRGBA(0.5f, 0.5f).w, 0.0f);              // no pixels: black, alpha 0
}

TEST(PtMaterialTest, ColourIsLinearAndKindOneFadesAboveTheCut) {
  PtMaterialDesc desc;
  desc.colour = {0.5f, 1.0f, 1.0f, 1.0f};
  const PtImage grey = Bytes(1, 1, {128, 128, 128, 255});
  desc.colourImage = &grey;
  const Float4 c = desc.SampleColour(0.5f, 0.5f);
  EXPECT_NEAR(c.x, std::pow(128.0f / 255.0f, 2.2f) * 0.5f, 1e-5f);
  EXPECT_NEAR(c.w, 1.0f, 1e-6f);
  desc.kind = 1;
  desc.cutValue = 0.5f;
  EXPECT_NEAR(desc.SampleColour(0.5f, 0.49f).w, 0.5f, 1e-4f);
  EXPECT_EQ(desc.SampleColour(0.5f, 0.6f).w, 0.0f);
}

TEST(PtSceneTest, FillHitMakesMirrorsAndNeverZeroRoughness) {
  PtHit hit;
  PtFillHit(hit, {0, -1, 0}, {}, {0, -1, 0}, {1, 1, 1}, {0.95f, 0.95f, 0.0f});
  EXPECT_TRUE(hit.mirror);
  EXPECT_NEAR(hit.roughness, 0.05f, 1e-6f);
  EXPECT_EQ(hit.normal.y, 1.0f);  // turned towards the ray's origin
  PtFillHit(hit, {0, -1, 0}, {}, {0, 1, 0}, {1, 1, 1}, {0.0f, 1.0f, 0.0f});
  EXPECT_EQ(hit.roughness, 0.01f);
  EXPECT_FALSE(hit.mirror);
  EXPECT_NEAR(hit.f0.x, 0.04f, 1e-6f);
}

PtRay Down(float x, float z, float height = 500.0f) {
  PtRay ray;
  ray.origin = {x, height, z};
  ray.direction = {0, -1, 0};
  return ray;
}

TEST(PtSceneTest, RaysFindTheClosestSurfaceAndItsShadow) {
  PtScene scene;
  PtTriangles::Ground(1000).AddTo(scene, test::GreyMaterial());
  PtTriangles::Box({-50, 0, -50}, {50, 100, 50}).AddTo(scene, test::GreyMaterial(0.8f));
  scene.Commit();
  PtHit hit;
  PtRay ray = Down(0, 0);
  scene.Intersect(ray, hit);
  ASSERT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.y, 100.0f, 1e-3f);  // the box's top
  EXPECT_NEAR(ray.farDistance, 400.0f, 1e-3f);
  EXPECT_NEAR(hit.albedo.x, 0.8f, 1e-6f);
  ray = Down(500, 0);
  scene.Intersect(ray, hit);
  ASSERT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-6f);
  ray = Down(5000, 0);
  scene.Intersect(ray, hit);
  EXPECT_FALSE(hit.hit);
  // A shadow ray from the ground beside the box towards it is blocked; one away is not.
  EXPECT_TRUE(scene.Occluded({100, 1, 0}, {-1, 0, 0}, 1000.0f, 0xFFFFFFFFu));
  EXPECT_FALSE(scene.Occluded({100, 1, 0}, {1, 0, 0}, 1000.0f, 0xFFFFFFFFu));
  EXPECT_FALSE(scene.Occluded({100, 1, 0}, {-1, 0, 0}, 10.0f, 0xFFFFFFFFu));  // too short
}

TEST(PtSceneTest, EqualGeometryAndMaterialShareOneMesh) {
  PtScene scene;
  const PtTriangles box = PtTriangles::Box({0, 0, 0}, {10, 10, 10});
  const int key = 0;
  Matrix moved;
  moved.TranslateXYZ(100, 0, 0);
  box.AddTo(scene, test::GreyMaterial(), kPtMaskObjects, &key);
  box.AddTo(scene, test::GreyMaterial(), kPtMaskObjects, &key, true, moved);
  box.AddTo(scene, test::GreyMaterial(0.1f), kPtMaskObjects, &key);  // another material
  box.AddTo(scene, test::GreyMaterial());                            // no key: never shared
  PtTriangles().AddTo(scene, test::GreyMaterial());                  // nothing to add
  EXPECT_EQ(scene.Meshes().size(), 3u);
  EXPECT_EQ(scene.Instances().size(), 4u);
  scene.Commit();
  PtHit hit;
  PtRay ray = Down(105, 5);
  scene.Intersect(ray, hit);  // the moved instance
  ASSERT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.y, 10.0f, 1e-3f);
}

TEST(PtSceneTest, CulledAndShadowlessMeshesFilterTheirRays) {
  PtScene scene;
  // A roof at y = 100 facing up; rays come from below, meeting its back.
  PtMaterialDesc culled = test::GreyMaterial();
  culled.cull = true;
  PtTriangles roof;
  roof.AddQuad({-50, 100, -50}, {-50, 100, 50}, {50, 100, 50}, {50, 100, -50}, {0, 1, 0});
  roof.AddTo(scene, culled);
  // A shadowless wall at x = 200 (both faces).
  PtTriangles wall;
  wall.AddQuad({200, 0, -50}, {200, 100, -50}, {200, 100, 50}, {200, 0, 50}, {-1, 0, 0});
  wall.AddTo(scene, test::GreyMaterial(), kPtMaskObjects, nullptr, false);
  scene.Commit();
  PtHit hit;
  PtRay up;
  up.origin = {0, 0, 0};
  up.direction = {0, 1, 0};
  scene.Intersect(up, hit);
  EXPECT_FALSE(hit.hit);  // the culled roof's back
  EXPECT_FALSE(scene.Occluded({0, 0, 0}, {0, 1, 0}, 1000.0f, 0xFFFFFFFFu));
  PtRay down = Down(0, 0);
  scene.Intersect(down, hit);
  EXPECT_TRUE(hit.hit);  // its front
  PtRay across;
  across.origin = {0, 50, 0};
  across.direction = {1, 0, 0};
  scene.Intersect(across, hit);
  EXPECT_TRUE(hit.hit);  // the shadowless wall is seen
  EXPECT_FALSE(scene.Occluded({0, 50, 0}, {1, 0, 0}, 1000.0f, 0xFFFFFFFFu));  // casts nothing
}

TEST(PtSceneTest, DeepDiffuseBouncesIgnorePlants) {
  PtScene scene;
  PtTriangles::Box({-50, 0, -50}, {50, 100, 50}).AddTo(scene, test::GreyMaterial(), kPtMaskPlants);
  scene.Commit();
  PtHit hit;
  PtRay ray = Down(0, 0);
  hit.bounceIndex = 2;
  scene.Intersect(ray, hit);
  EXPECT_TRUE(hit.hit);
  ray = Down(0, 0);
  hit.bounceIndex = 3;
  hit.firstBounceDiffuse = true;
  scene.Intersect(ray, hit);
  EXPECT_FALSE(hit.hit);
  ray = Down(0, 0);
  hit.firstBounceDiffuse = false;  // a specular path still sees them
  scene.Intersect(ray, hit);
  EXPECT_TRUE(hit.hit);
}

TEST(PtLightTest, FalloffEndsAtTheRangeAndIsAtMostOne) {
  const float range = 100.0f / 0.0254f;  // 100 m in inches
  const float inverse = 1.0f / (100.0f * 100.0f);
  EXPECT_EQ(PtWindowedFalloff(range, inverse), 0.0f);
  EXPECT_LE(PtWindowedFalloff(0.5f, inverse), 1.0f);
  EXPECT_GT(PtWindowedFalloff(range * 0.5f, inverse), 0.0f);
}

TEST(PtLightTest, AStripSegmentLightsWithinItsBeamAndReach) {
  // A 40-inch segment 20 inches up along x, shining down.
  PtStripSegment segment;
  segment.start = {0, 20, 0};
  segment.tangent = {1, 0, 0};
  segment.length = 40.0f;
  segment.axis = {0, -1, 0};
  const float reach = 48.0f * 0.0254f;
  const float inverseReach = 1.0f / (reach * reach);
  // A 90-degree beam: full on the axis, nothing beyond 45 degrees off it.
  const float scale = 1.0f / (1.0f - std::cos(kPiF / 4));
  const float bias = -std::cos(kPiF / 4) * scale;
  Point3 l;
  float d = 0.0f;
  const Point3 up{0, 1, 0};
  const float below =
      PtStripSegmentFactor(segment, up, {20, 0, 0}, scale, bias, 0.0f, inverseReach, l, d);
  EXPECT_GT(below, 0.0f);
  EXPECT_NEAR(d, 20.0f, 1e-4);
  EXPECT_NEAR(l.y, 1.0f, 1e-5);
  // Past the end the nearest point is the end; far to the side the beam gives nothing.
  EXPECT_LT(PtStripSegmentFactor(segment, up, {60, 0, 0}, scale, bias, 0.0f, inverseReach, l, d),
            below);
  EXPECT_EQ(PtStripSegmentFactor(segment, up, {20, 19, 30}, scale, bias, 0.0f, inverseReach, l, d),
            0.0f);
  // Beyond the reach, and on a surface facing away, nothing arrives.
  EXPECT_EQ(PtStripSegmentFactor(segment, up, {20, -40, 0}, scale, bias, 0.0f, inverseReach, l, d),
            0.0f);
  EXPECT_EQ(PtStripSegmentFactor(segment, -up, {20, 0, 0}, scale, bias, 0.0f, inverseReach, l, d),
            0.0f);
  PtStripLightDesc desc;
  desc.box.AddPoint({-48, -28, -48});
  desc.box.AddPoint({88, 20, 48});
  desc.segments.push_back(segment);
  PtStripLight light(desc);
  EXPECT_EQ(light.box, desc.box);
}

TEST(PtLightTest, AStripLightFadesInWithinItsStartRange) {
  // A long segment 40 inches up along x, shining straight down, lit from 12 inches out.
  PtStripSegment segment;
  segment.start = {-400, 40, 0};
  segment.tangent = {1, 0, 0};
  segment.length = 800.0f;
  segment.axis = {0, -1, 0};
  const float startMetres = 12.0f * 0.0254f;
  const float inverseReach = 1.0f / std::pow(96.0f * 0.0254f, 2.0f);
  const Point3 up{0, 1, 0};
  const auto at = [&](float below, float start) {
    Point3 l;
    float d = 0.0f;
    return PtStripSegmentFactor(segment, up, {0, 40 - below, 0}, 1.0f, 0.0f, start, inverseReach, l,
                                d);
  };
  // Inside the start range the light grows from almost nothing at the strip to its peak at the
  // start range, without a step there; outside it falls off again.
  const float edge = at(12.0f, startMetres);
  EXPECT_LT(at(0.5f, startMetres), edge * 0.02f);
  EXPECT_LT(at(3.0f, startMetres), at(6.0f, startMetres));
  EXPECT_LT(at(6.0f, startMetres), at(11.0f, startMetres));
  EXPECT_NEAR(at(11.99f, startMetres), edge, edge * 0.01f);
  EXPECT_LT(at(30.0f, startMetres), edge);
  // Without a start range nothing fades: the nearest point is the brightest.
  EXPECT_GT(at(0.5f, 0.0f), at(12.0f, 0.0f));

  struct Case {
    float across, start, fade;
  };
  for (const Case& c : {Case{0.0f, 0.3f, 0.0f}, Case{0.15f, 0.3f, 0.5f}, Case{0.3f, 0.3f, 1.0f},
                        Case{2.0f, 0.3f, 1.0f}, Case{0.0f, 0.0f, 1.0f}, Case{-1.0f, 0.3f, 0.0f}})
    EXPECT_NEAR(StripStartFade(c.across, c.start), c.fade, 1e-6) << c.across << " " << c.start;
}

TEST(PtLightTest, GridBinsLightsByTheirBoxes) {
  PtScene scene;
  PtEmitter near;
  near.position = {0, 100, 0};
  near.range = 200.0f;
  scene.AddLight(std::make_unique<PtPsLight>(scene, near));
  PtEmitter far = near;
  far.position = {2000, 100, 0};
  scene.AddLight(std::make_unique<PtPsLight>(scene, far));
  PtEmitter dark = near;
  dark.range = 0.0f;  // an empty box: in no cell
  scene.AddLight(std::make_unique<PtPsLight>(scene, dark));
  scene.BuildLightGrid();
  EXPECT_EQ(scene.gridBox[0], -212.0f);
  EXPECT_EQ(scene.gridBox[2], 2212.0f);
  EXPECT_EQ(scene.gridColumns, 1 + static_cast<int>(std::lround(2424.0f / 360.0f)));
  const std::vector<PtLight*>* cell = scene.LightsAt({0, 0, 0});
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(cell->size(), 1u);
  EXPECT_EQ((*cell)[0], scene.Lights()[0].get());
  EXPECT_EQ(scene.LightsAt({-5000, 0, 0}), nullptr);  // outside the grid
  const std::vector<PtLight*>* farCell = scene.LightsAt({2000, 0, 0});
  ASSERT_NE(farCell, nullptr);
  EXPECT_EQ(farCell->size(), 1u);
}

TEST(PtEnvironmentTest, DirectionsPickTheirFaces) {
  PtScene scene;
  for (int face = 0; face < 6; ++face) {
    const float texel[4] = {static_cast<float>(face), 0.0f, 0.0f, 1.0f};
    std::vector<uint8_t> data(4 * 16);
    for (int i = 0; i < 4; ++i) std::memcpy(data.data() + i * 16, texel, 16);
    scene.environment[static_cast<size_t>(face)].CopyFrom(2, 2, 32, kPtFloatRGBA, data.data());
  }
  const Point3 directions[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  for (int face = 0; face < 6; ++face)
    EXPECT_EQ(SampleEnvironmentCube(scene.environment, directions[face]).x, face);
  EXPECT_EQ(SampleEnvironmentCube(std::array<PtImage, 6>{}, {0, 1, 0}).x, 0.0f);  // no faces
}

}  // namespace
}  // namespace caldrix
