// A generated tree drawn by the renderer: the library's oak, grown in three levels of detail,
// in a lit perspective frame on the software device.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "environment/leaf.h"
#include "materials/registertypes.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "render/lightscene.h"
#include "render/shaders/mesh/hdplantshader.h"
#include "trees/hdtreeseed.h"
#include "trees/leafformlibrary.h"
#include "trees/treegenerator.h"

namespace caldrix {
namespace {

class TreeDrawTest : public test::LightSceneTest {
 protected:
  void SetUp() override {
    LightSceneTest::SetUp();
    RegisterMaterials();  // the meshes' materials shade them
    for (const std::string& name : BuiltInLeafFormNames())
      forms_.AddForm(MakeBuiltInLeafForm(name));
  }
  void TearDown() override {
    UnregisterMaterials();
    LightSceneTest::TearDown();
  }

  // The summer oak of the starter library at twenty years, grown with plant seed 3.
  void GrowOak(Model& model) {
    seed_ = std::make_unique<HDTreeSeed>("data\\hdplant\\form\\oak.hdt");
    ASSERT_EQ(seed_->LoadFile(), SeedReadStatus::kOk);
    int32_t lo = 0, hi = 0;
    float factor = 0.0f;
    ASSERT_TRUE(seed_->FindStylePair(240.0f, kSummer, lo, hi, factor));
    seed_->GetBlendedStyle(style_, lo, hi, factor);
    TreeGenerator generator(seed_.get(), style_, 3, &forms_);
    generator.GetModel(model, 240, false, true);
  }

  // The whole output picture, RGBA rows from the top.
  std::vector<std::array<int, 4>> WholeFrame() {
    std::vector<uint8_t> bytes(static_cast<size_t>(kSize) * kSize * 4);
    EXPECT_TRUE(platform::gpu::ReadPixels(outputRead_, 0, 0, kSize, kSize,
                                          std::as_writable_bytes(std::span(bytes))));
    std::vector<std::array<int, 4>> pixels(static_cast<size_t>(kSize) * kSize);
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = {bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]};
    return pixels;
  }

  LeafFormLibrary forms_;
  std::unique_ptr<HDTreeSeed> seed_;
  HDTreeStyle style_;
};

// Seen from above one side in the morning sun, the tree stands as a trunk under a leafy crown:
// much of the crown's screen box shows the tree instead of the ground behind, the crown's
// colour leans to green, and the plant programs drew it. The trunk stands at the origin.
TEST_F(TreeDrawTest, GeneratedTreeStandsInPerspective) {
  Model oak("oak");
  GrowOak(oak);
  ASSERT_FALSE(oak.Root()->Children().empty());
  const ModelPart& finest = *oak.Root()->Children()[0];
  ASSERT_FALSE(finest.Meshes().empty());
  Box3 box;
  finest.ExtendBounds(box);
  const float height = box.maxY - box.minY;
  ASSERT_GT(height, 100.0f);
  const Point3 centre{(box.minX + box.maxX) / 2, box.minY + height / 2, (box.minZ + box.maxZ) / 2};
  SetCamera({centre.x, box.maxY + height * 0.4f, centre.z - height * 1.1f}, centre,
            test::SunOptions(9.0f));
  items_.meshes = {ground_.get()};
  bool withTree = false;
  SetFrameQueue([&] {
    items_.Queue();
    if (!withTree) return;
    for (const auto& mesh : finest.Meshes())
      DrawMesh(*mesh, nullptr, nullptr, nullptr, Matrix(), kUnsortedInstanceable);
  });
  RenderFrame();
  const std::vector<std::array<int, 4>> ground = WholeFrame();
  withTree = true;
  const uint64_t variants = GetHDPlantShader()->variantBinds;
  RenderFrame();
  const std::vector<std::array<int, 4>> frame = WholeFrame();
  auto at = [](const std::vector<std::array<int, 4>>& picture, int x, int y) {
    return picture[static_cast<size_t>(y * kSize + x)];
  };
  EXPECT_GT(GetHDPlantShader()->variantBinds, variants) << "drawn by the plant programs";

  // The crown: the upper half of the tree's box on screen.
  const auto [left, top] = Project({box.minX, box.maxY, centre.z});
  const auto [right, middle] = Project({box.maxX, centre.y, centre.z});
  int pixels = 0, tree = 0;
  long red = 0, green = 0, blue = 0;
  for (int y = std::max(top, 0); y < std::min(middle, kSize); ++y)
    for (int x = std::max(left, 0); x < std::min(right, kSize); ++x) {
      const std::array<int, 4> p = at(frame, x, y);
      const std::array<int, 4> g = at(ground, x, y);
      ++pixels;
      if (std::abs(p[0] - g[0]) + std::abs(p[1] - g[1]) + std::abs(p[2] - g[2]) < 24) continue;
      ++tree;
      red += p[0], green += p[1], blue += p[2];
    }
  ASSERT_GT(pixels, 1000);
  // Leaves a few inches long are a pixel or less here: the crown is a scatter of them.
  EXPECT_GT(tree * 50, pixels) << tree << " of " << pixels << " crown pixels show the tree";
  EXPECT_GT(green, red) << "leaves: green " << green << ", red " << red;
  EXPECT_GT(green, blue) << "leaves: green " << green << ", blue " << blue;

  // The trunk just above the ground stands out from the ground behind it.
  const auto [tx, ty] = Project({0.0f, 10.0f, 0.0f});
  const std::array<int, 4> trunk = at(frame, tx, ty);
  const std::array<int, 4> behind = at(ground, tx, ty);
  EXPECT_LT(trunk[0] + trunk[1] + trunk[2] + 60, behind[0] + behind[1] + behind[2]) << "dark bark";
}

// A leaf falling from a tree is drawn in the perspective view where it is, with its picture on
// both faces, and it moves on as it falls.
TEST_F(TreeDrawTest, AFallingLeafIsDrawnWhereItFalls) {
  HDTreeFoliage slot;
  slot.enabled = true;
  slot.fallInWind = true;
  slot.texturePath = "data\\hdplant\\foliage\\leaf_autumn.dds";
  slot.size = MakeTreeRange(0.5f, 120.0f, 40.0f);
  std::shared_ptr<Model> model = slot.GetLeafModel(&forms_);
  ASSERT_NE(model, nullptr);
  Leaf leaf({-1, 0});
  leaf.Setup(model, {0, 60, 0}, {1.5f, 1.5f, 1.5f});
  // A plant designer's leaf: it falls outside the walkthrough too.
  leaf.walkthroughOnly = false;
  SetCamera({0, 90, -220}, {0, 60, 0}, test::SunOptions(10.0f));
  items_.meshes = {ground_.get()};
  bool withLeaf = false;
  SetFrameQueue([&] {
    items_.Queue();
    if (withLeaf) leaf.Draw();
  });
  RenderFrame();
  const std::vector<std::array<int, 4>> ground = WholeFrame();
  withLeaf = true;
  auto changed = [&](const std::vector<std::array<int, 4>>& frame, int& sumY) {
    int count = 0;
    sumY = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const std::array<int, 4>& p = frame[static_cast<size_t>(y * kSize + x)];
        const std::array<int, 4>& g = ground[static_cast<size_t>(y * kSize + x)];
        if (std::abs(p[0] - g[0]) + std::abs(p[1] - g[1]) + std::abs(p[2] - g[2]) < 24) continue;
        ++count;
        sumY += y;
      }
    return count;
  };
  RenderFrame();
  int firstY = 0;
  const int first = changed(WholeFrame(), firstY);
  EXPECT_GT(first, 100) << "the leaf shows";
  // A second later it has fallen: lower on the screen.
  for (int i = 0; i < 20; ++i) leaf.Step(0, 0.05f);
  RenderFrame();
  int laterY = 0;
  const int later = changed(WholeFrame(), laterY);
  ASSERT_GT(later, 20);
  EXPECT_GT(laterY / later, firstY / first) << "falls down the picture";
}

}  // namespace
}  // namespace caldrix
