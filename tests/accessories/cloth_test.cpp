#include "accessories/cloth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/programconstants.h"
#include "render/lightscene.h"

namespace caldrix {
namespace {

// A flag 100 units high over the origin, its picture twice as wide as high.
Box3 FlagBounds() {
  Box3 box;
  box.AddPoint({0, 0, 0});
  box.AddPoint({50, 100, 0});
  return box;
}

// Steps `cloth` through `frames` frames of 1/90 s from `clock`; returns the clock after them.
float RunFrames(Cloth& cloth, int frames, ClothFrame frame) {
  for (int n = 0; n < frames; ++n) {
    frame.clock += kClothStep;
    cloth.Update(false, frame);
  }
  return frame.clock;
}

float LargestOffPlane(const Cloth& cloth) {
  float largest = 0.0f;
  for (const ClothParticle& p : cloth.Particles())
    largest = std::max(largest, std::fabs(p.position.z));
  return largest;
}

TEST(ClothBuild, TheGridTakesThePicturesProportions) {
  Cloth cloth;
  ClothFrame frame;
  frame.clock = 1.0f;
  cloth.BuildGrid(Matrix(), FlagBounds(), 2.0f, 3, frame);
  EXPECT_FLOAT_EQ(cloth.width, 200.0f);
  EXPECT_FLOAT_EQ(cloth.height, 100.0f);
  EXPECT_FLOAT_EQ(cloth.unit, 100.0f / 39.0f);
  ASSERT_EQ(cloth.Particles().size(), 800u);
  EXPECT_EQ(cloth.Indices().size(), 4446u);
  // Six indices per quad: (a, a + 40, a + 1) and (a + 1, a + 40, a + 41).
  const std::vector<uint32_t> first(cloth.Indices().begin(), cloth.Indices().begin() + 6);
  EXPECT_EQ(first, (std::vector<uint32_t>{0, 40, 1, 1, 40, 41}));
  // Near springs 780 + 760 + 741, far ones 760 + 720 + 684; the last far kind is one column
  // across and two rows up.
  EXPECT_EQ(cloth.Springs().size(), 4445u);
  EXPECT_EQ(cloth.Springs()[2281 + 2].b, 81);
  const ClothParticle& corner = cloth.At(39, 19);
  EXPECT_FLOAT_EQ(corner.anchor.x, 200.0f);
  EXPECT_FLOAT_EQ(corner.anchor.y, 100.0f);
  EXPECT_EQ(corner.u, 1.0f);
  EXPECT_EQ(corner.v, 0.0f);
  EXPECT_EQ(cloth.At(0, 0).v, 1.0f);
}

TEST(ClothBuild, WindModesAndTheirStrengths) {
  struct Case {
    int windAmount;
    int mode;
  };
  for (const Case& c : {Case{0, 2}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{7, -1}})
    EXPECT_EQ(Cloth::ModeFromWindAmount(c.windAmount), c.mode) << c.windAmount;
  const float strengths[] = {0.0f, 0.0f, 0.25f, 0.5f, 1.0f, 0.0f};
  for (int mode = 0; mode <= 5; ++mode) EXPECT_EQ(Cloth::WindStrength(mode), strengths[mode]);
}

// The hoist's two columns stay exactly where they were built while the wind blows the rest.
TEST(ClothStep, TheHoistStaysAndTheWindMovesTheFly) {
  Cloth cloth;
  ClothFrame frame;
  frame.clock = 1.0f;
  cloth.BuildGrid(Matrix(), FlagBounds(), 2.0f, 4, frame);
  RunFrames(cloth, 300, frame);
  for (int j = 0; j < Cloth::kRows; ++j) {
    for (int i = 0; i < 2; ++i) {
      const ClothParticle& p = cloth.At(i, j);
      EXPECT_EQ(p.position, p.anchor) << i << "," << j;
    }
  }
  // The wind blows across the flag's plane: the free end leaves it by several units.
  EXPECT_GT(LargestOffPlane(cloth), 2.0f * cloth.unit);
  EXPECT_FALSE(cloth.settled);
  EXPECT_EQ(cloth.restarts, 0);
}

// "WindAmt" 1 and the design's wind: the flag starts with its wave, hangs and stops stepping
// once no particle moves by 5 % of the unit in a step.
TEST(ClothStep, WithoutWindTheFlagHangsAndSettles) {
  Cloth cloth;
  ClothFrame frame;
  frame.clock = 1.0f;
  frame.windAmount = 1;
  cloth.BuildGrid(Matrix(), FlagBounds(), 2.0f, Cloth::kModeFromDesign, frame);
  EXPECT_EQ(cloth.mode, Cloth::kModeNone);
  EXPECT_GT(LargestOffPlane(cloth), 0.0f) << "the wave";
  frame.clock = RunFrames(cloth, 3000, frame);
  ASSERT_TRUE(cloth.settled);
  // Hanging: the free corner dropped below where it was built.
  EXPECT_LT(cloth.At(39, 19).position.y, cloth.At(39, 19).anchor.y - cloth.unit);
  const std::vector<ClothParticle> before = cloth.Particles();
  RunFrames(cloth, 20, frame);
  for (size_t k = 0; k < before.size(); ++k)
    EXPECT_EQ(cloth.Particles()[k].position, before[k].position);
}

// "Wind" 5 keeps the shape of the single build step; "Wind" 3 restarts it from the wave.
TEST(ClothStep, AStaticFlagKeepsItsFirstShapeUntilTheWindChanges) {
  Cloth cloth;
  ClothFrame frame;
  frame.clock = 1.0f;
  cloth.BuildGrid(Matrix(), FlagBounds(), 2.0f, Cloth::kModeStatic, frame);
  EXPECT_TRUE(cloth.settled);
  const std::vector<ClothParticle> first = cloth.Particles();
  frame.clock = RunFrames(cloth, 50, frame);
  for (size_t k = 0; k < first.size(); ++k)
    EXPECT_EQ(cloth.Particles()[k].position, first[k].position);
  cloth.SetRequestedMode(3);
  EXPECT_FALSE(cloth.settled);
  RunFrames(cloth, 100, frame);
  EXPECT_GT(LargestOffPlane(cloth), cloth.unit);
}

// A dialog's pause freezes the flag, unless a movie is recorded.
TEST(ClothStep, PausedFlagsStandStillUnlessAMovieIsRecorded) {
  Cloth cloth;
  ClothFrame frame;
  frame.clock = 1.0f;
  cloth.BuildGrid(Matrix(), FlagBounds(), 2.0f, 4, frame);
  frame.clock = RunFrames(cloth, 30, frame);
  frame.paused = true;
  const std::vector<ClothParticle> before = cloth.Particles();
  frame.clock = RunFrames(cloth, 30, frame);
  for (size_t k = 0; k < before.size(); ++k)
    EXPECT_EQ(cloth.Particles()[k].position, before[k].position);
  frame.paused = false;
  frame.clock = RunFrames(cloth, 1, frame);
  EXPECT_EQ(cloth.lastStep, frame.clock) << "one step per frame outside a movie";
  // While a movie records the flag catches up with its clock, at most ten steps a frame.
  frame.paused = true;
  frame.recordingMovie = true;
  frame.clock += 3.5f * kClothStep;
  float last = cloth.lastStep;
  cloth.Update(false, frame);
  EXPECT_NEAR(cloth.lastStep, last + 3 * kClothStep, 1e-4f);
  frame.clock += 30.5f * kClothStep;
  last = cloth.lastStep;
  cloth.Update(false, frame);
  EXPECT_NEAR(cloth.lastStep, last + 10 * kClothStep, 1e-4f);
}

TEST(ClothStep, ANonFiniteStepStartsTheFlagAgain) {
  Cloth cloth;
  ClothFrame frame;
  frame.clock = 1.0f;
  cloth.BuildGrid(Matrix(), FlagBounds(), 2.0f, 4, frame);
  cloth.At(20, 10).position.x = std::numeric_limits<float>::quiet_NaN();
  cloth.Step();
  EXPECT_EQ(cloth.restarts, 1);
  for (const ClothParticle& p : cloth.Particles()) {
    EXPECT_EQ(p.position, p.anchor);
    EXPECT_TRUE(std::isfinite(p.previous.x));
  }
  RunFrames(cloth, 10, frame);
  for (const ClothParticle& p : cloth.Particles()) EXPECT_TRUE(std::isfinite(p.position.z));
}

// ---- Drawing on the software device.

// The flag's mesh in red, everything else grey.
class FlagShading : public MeshShadingSource {
 public:
  void Describe(const Mesh& mesh, MeshShading* shading) const override {
    shading->colour =
        &mesh == flag ? Float4{1.0f, 0.0f, 0.0f, 1.0f} : Float4{0.6f, 0.6f, 0.6f, 1.0f};
    shading->cull = false;
  }
  const Mesh* flag = nullptr;
};

class ClothRenderTest : public test::LightSceneTest {};

// A flag 100 units above the ground draws where its mesh stood, in its material's colour.
TEST_F(ClothRenderTest, AFlagDrawsThroughTheClothShader) {
  Model model("flag");
  auto root = std::make_unique<ModelPart>("", &model);
  auto part = std::make_unique<ModelPart>("nocol_clothflag", &model);
  const std::vector<MeshVertex> vertices = {{{0, 0, 0}, {0, 0, -1}, 0, 1},
                                            {{60, 0, 0}, {0, 0, -1}, 1, 1},
                                            {{60, 60, 0}, {0, 0, -1}, 1, 0},
                                            {{0, 60, 0}, {0, 0, -1}, 0, 0}};
  part->AddMesh(Mesh::Create(std::make_shared<Material>(), {0, 1, 2, 0, 2, 3}, vertices));
  part->local.TranslateXYZ(0, 100, 0);
  ModelPart* flagPart = part.get();
  root->AddChild(std::move(part));
  model.SetRootPart(std::move(root));
  model.RefreshTransforms();
  std::vector<FoundPart> found;
  model.Root()->FindByPrefix("nocol_clothflag", found, Matrix::Identity, true);
  ASSERT_EQ(found.size(), 1u);

  FlagShading shading;
  shading.flag = flagPart->Meshes().front().get();
  SetMeshShadingSource(&shading);
  items_.meshes = {ground_.get()};
  SetCamera({30, 130, -300}, {30, 130, 0}, test::SunOptions(12.0f));
  const Point3 middle{20, 130, 0};
  RenderFrame();
  const std::array<int, 4> without = Pixel(Project(middle)[0], Project(middle)[1]);

  Cloth cloth;
  ClothFrame frame;
  frame.clock = 1.0f;
  frame.windAmount = 1;
  ASSERT_TRUE(cloth.Build(found.front(), Cloth::kModeNone, frame));
  EXPECT_EQ(shading.flag->GetMaterial()->shader, -1) << "the mesh itself is no longer drawn";
  SetFrameQueue([&] {
    items_.Queue();
    cloth.Draw(nullptr);
  });
  RenderFrame();
  const std::array<int, 4> with = Pixel(Project(middle)[0], Project(middle)[1]);
  EXPECT_LT(without[0], 40) << "the sky behind the flag";
  EXPECT_GT(with[0], without[0] + 40);
  EXPECT_GT(with[0], with[1] + 40) << "red, as its material";
}

}  // namespace
}  // namespace caldrix
