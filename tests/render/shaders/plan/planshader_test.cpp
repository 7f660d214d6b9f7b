#include "render/shaders/plan/planshader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "persist/settings.h"
#include "platform/gpupipeline.h"
#include "platform/image.h"
#include "platform/testing/testkit.h"
#include "render/device/geom.h"
#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/framerender.h"
#include "render/renderinputs.h"
#include "render/rendertest.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

// A texture of RGBA8 texels (sRGB when `srgb`), as items hold it.
TextureRef MakeTexture(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba,
                       bool srgb) {
  gpu::TextureDesc desc;
  desc.format = srgb ? gpu::Format::kR8G8B8A8UnormSrgb : gpu::Format::kR8G8B8A8Unorm;
  desc.width = width;
  desc.height = height;
  desc.bindings = gpu::kBindShaderResource;
  auto texture = std::make_shared<gpu::Texture>(gpu::CreateTexture(desc));
  gpu::WritePixels(
      *texture, 0, 0, width, height,
      std::span<const std::byte>(reinterpret_cast<const std::byte*>(rgba.data()), rgba.size()));
  return std::make_shared<const gpu::View>(
      gpu::View::Create(*texture, gpu::ViewKind::kShaderResource, desc.format));
}

// A quad of two triangles from (x0, y0) to (x1, y1) in clip space, uv 0..1 across it.
std::shared_ptr<const RenderGeom> Quad(float x0, float y0, float x1, float y1, float z = 0.5f) {
  const float vertices[4][5] = {
      {x0, y0, z, 0, 0}, {x1, y0, z, 1, 0}, {x1, y1, z, 1, 1}, {x0, y1, z, 0, 1}};
  const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  return std::make_shared<PlanShapeRenderGeom>(vertices, 4, indices, 6);
}

// The placement of the screen quad over the clip-space box (x0, y0)-(x1, y1).
Matrix QuadPlacement(float x0, float y0, float x1, float y1) {
  Matrix m;
  m.ScaleXYZ((x1 - x0) / 2.0f, (y1 - y0) / 2.0f, 1.0f);
  Matrix offset;
  offset.TranslateXYZ((x0 + x1) / 2.0f, (y0 + y1) / 2.0f, 0.0f);
  m.Multiply(offset);
  return m;
}

class QueueFunction : public RenderItems {
 public:
  explicit QueueFunction(std::function<void()> queue) : queue_(std::move(queue)) {}
  void Queue() override { queue_(); }

 private:
  std::function<void()> queue_;
};

class PlanShaderTest : public test::DeviceTest {
 protected:
  static void SetUpTestSuite() {
    platform::testkit::App();  // text is laid out by the window toolkit
    DeviceTest::SetUpTestSuite();
    CreateShaders();
  }
  static void TearDownTestSuite() {
    ReleaseShaders();
    DeviceTest::TearDownTestSuite();
  }

  void SetUp() override {
    GetRenderInputs().environmentReady = true;  // the pass builds its constant block
    set_ = std::make_unique<RenderTargetSet>(kSize, kSize, nullptr, false);
    RenderPassParams params;
    params.kind = kPassPlan;
    params.mask = kRenderInteractive;
    params.targetSet = set_.get();
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
    plan_ = GetPlanShader();
    ASSERT_NE(plan_, nullptr);
  }
  void TearDown() override {
    RenderPass::Apply(&device().DefaultPass());
    set_.reset();
  }

  template <class T>
  T& Child(int index) {
    return *dynamic_cast<T*>(GetShader(index));
  }

  // Renders one plan frame of what `queue` adds, over white.
  void Render(std::function<void()> queue) {
    QueueFunction items(std::move(queue));
    const float white[4] = {1, 1, 1, 1};
    device().RenderPasses(&items, white, nullptr, false);
  }

  platform::Image ReadColour() {
    std::vector<std::byte> texels(kSize * kSize * 4);
    EXPECT_TRUE(gpu::ReadPixels(set_->colour.renderTargetView, 0, 0, kSize, kSize, texels));
    platform::Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const std::byte* t = &texels[static_cast<size_t>((y * kSize + x) * 4)];
        image.SetPixel(x, y,
                       {static_cast<uint8_t>(t[0]), static_cast<uint8_t>(t[1]),
                        static_cast<uint8_t>(t[2]), 255});
      }
    return image;
  }

  static constexpr int kSize = 128;
  std::unique_ptr<RenderTargetSet> set_;
  RenderPass pass_;
  PlanShader* plan_ = nullptr;
};

// Items file by sort depth: the two unsorted lists first, then descending, then the two
// last lists, which also lose their depth test.
TEST_F(PlanShaderTest, ItemsDrawInListOrderAndSortedByDepth) {
  PlanShapeShader& shapes = Child<PlanShapeShader>(95);
  const float depths[] = {9999999.0f, 9999998.0f, 5.0f, 7.0f, -9999999.0f, -10000000.0f};
  for (float depth : depths)
    shapes.AddItem(Quad(-1, -1, 1, 1), nullptr, {1, 1, 1, 1}, Matrix(), kPlanDepthTest, depth);
  std::vector<float> order;
  std::vector<int> depthModes;
  for (int list = 0; list < kPlanListCount; ++list)
    for (ShaderItem* item = plan_->List(list).Head(); item; item = item->next) {
      order.push_back(item->sortDepth);
      depthModes.push_back(item->depthMode);
    }
  EXPECT_EQ(order,
            (std::vector<float>{9999999.0f, 9999998.0f, 7.0f, 5.0f, -9999999.0f, -10000000.0f}));
  EXPECT_EQ(depthModes, (std::vector<int>{1, 1, 1, 1, 0, 0}));

  // Equal depths keep queue order; NaN goes last.
  plan_->EndFrame();
  const float sorted[] = {3.0f, NAN, 3.0f, 8.0f};
  for (int i = 0; i < 4; ++i)
    shapes.AddItem(Quad(-1, -1, 1, 1), nullptr, {1, 1, 1, 1}, Matrix(), i, sorted[i]);
  std::vector<int> tags;
  for (ShaderItem* item = plan_->List(2).Head(); item; item = item->next)
    tags.push_back(item->depthMode);
  EXPECT_EQ(tags, (std::vector<int>{3, 0, 2, 1}));
  // The sorted list is linked both ways.
  std::vector<int> backwards;
  for (ShaderItem* item = plan_->List(2).Tail(); item; item = item->previous)
    backwards.push_back(item->depthMode);
  EXPECT_EQ(backwards, (std::vector<int>{1, 2, 0, 3}));
  plan_->EndFrame();
  for (int list = 0; list < kPlanListCount; ++list) EXPECT_TRUE(plan_->List(list).Empty());
  EXPECT_GE(shapes.Pool().Count(), 6u);
}

// Frame after frame the sorted list orders its items as a fresh sort would: a frame queued at
// the depths of the last takes the last order, one whose depths differ anywhere (or whose
// count does) is sorted again. The tag is the item's place in the queue.
TEST_F(PlanShaderTest, RepeatedFramesSortAsAFreshSortWould) {
  PlanShapeShader& shapes = Child<PlanShapeShader>(95);
  struct Frame {
    std::vector<float> depths;
    std::vector<int> tags;
  };
  const Frame frames[] = {
      {{3.0f, NAN, 3.0f, 8.0f}, {3, 0, 2, 1}},
      {{3.0f, NAN, 3.0f, 8.0f}, {3, 0, 2, 1}},  // the same depths
      {{3.0f, NAN, 8.0f, 3.0f}, {2, 0, 3, 1}},  // as many, two swapped
      {{3.0f, NAN, 8.0f, 3.0f}, {2, 0, 3, 1}},
      {{3.0f, 8.0f}, {1, 0}},                    // fewer
      {{3.0f, 8.0f, 5.0f, 9.0f}, {3, 1, 2, 0}},  // more, the first ones as before
  };
  for (const Frame& frame : frames) {
    for (size_t i = 0; i < frame.depths.size(); ++i)
      shapes.AddItem(Quad(-1, -1, 1, 1), nullptr, {1, 1, 1, 1}, Matrix(), static_cast<int>(i),
                     frame.depths[i]);
    std::vector<int> tags;
    for (ShaderItem* item = plan_->List(2).Head(); item; item = item->next)
      tags.push_back(item->depthMode);
    EXPECT_EQ(tags, frame.tags) << "frame of " << frame.depths.size() << " items";
    std::vector<int> backwards;
    for (ShaderItem* item = plan_->List(2).Tail(); item; item = item->previous)
      backwards.push_back(item->depthMode);
    EXPECT_EQ(backwards, std::vector<int>(frame.tags.rbegin(), frame.tags.rend()));
    plan_->EndFrame();
  }
}

// An item a caller takes out of a sorted list stays out of the sorts after it.
TEST_F(PlanShaderTest, AnItemTakenOutOfASortedListStaysOut) {
  PlanShapeShader& shapes = Child<PlanShapeShader>(95);
  const float depths[] = {3.0f, 8.0f, 5.0f};
  for (int i = 0; i < 3; ++i)
    shapes.AddItem(Quad(-1, -1, 1, 1), nullptr, {1, 1, 1, 1}, Matrix(), i, depths[i]);
  ShaderItemList& list = plan_->MutableList(2);
  ShaderItem* taken = list.Head();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->depthMode, 1);
  list.Remove(taken);
  shapes.AddItem(Quad(-1, -1, 1, 1), nullptr, {1, 1, 1, 1}, Matrix(), 3, 9.0f);
  std::vector<int> tags;
  for (ShaderItem* item = plan_->List(2).Head(); item; item = item->next)
    tags.push_back(item->depthMode);
  EXPECT_EQ(tags, (std::vector<int>{3, 2, 0}));
  plan_->MutableList(2).PushBack(taken);
  plan_->EndFrame();
}

// The last item drawn covers the others: the order shows in the picture too, and state
// changes happen only where consecutive items differ.
TEST_F(PlanShaderTest, DrawsTheListsInOrderChangingStateOnlyOnDifferences) {
  PlanShapeShader& shapes = Child<PlanShapeShader>(95);
  const float depths[] = {-10000000.0f, -9999999.0f, 5.0f, 7.0f, 9999998.0f, 9999999.0f};
  const Float4 colours[] = {{0, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1},
                            {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
  Render([&] {
    for (int i = 0; i < 6; ++i)
      shapes.AddItem(Quad(-1, -1, 1, 1), nullptr, colours[i], Matrix(), kPlanDepthTest, depths[i]);
  });
  const platform::Color pixel = ReadColour().Pixel(64, 64);
  EXPECT_EQ(pixel.r, 0);
  EXPECT_EQ(pixel.g, 0);
  EXPECT_EQ(pixel.b, 255);  // -10000000 is drawn last
  EXPECT_EQ(plan_->lastDraw.items, 6u);
  EXPECT_EQ(plan_->lastDraw.childChanges, 1u);
  EXPECT_EQ(plan_->lastDraw.blendChanges, 1u);
  EXPECT_EQ(plan_->lastDraw.depthChanges, 2u);  // tested, then off for the last two lists
  EXPECT_EQ(plan_->lastDraw.rasterChanges, 1u);
  EXPECT_EQ(shapes.constantUploads > 0, true);
}

// Plant-mass ids follow the merge rule, walking the symbols in list order.
TEST_F(PlanShaderTest, PlantMassIdsFollowTheMergeRule) {
  Settings settings;
  Texture symbolA("a", 0), symbolB("b", 0);
  symbolA.view = MakeTexture(1, 1, {255, 255, 255, 255}, true);
  symbolB.view = symbolA.view;
  struct Case {
    int mode;
    std::vector<uint32_t> ids;
  };
  const float heights[] = {100, 130, 148, 149, 300};
  const Texture* symbols[] = {&symbolA, &symbolA, &symbolB, &symbolA, &symbolB};
  for (const Case& c :
       {Case{0, {1, 2, 3, 4, 5}}, Case{1, {1, 1, 1, 1, 1}}, Case{2, {1, 1, 1, 2, 3}},
        Case{3,
             {uint32_t(symbolA.serial), uint32_t(symbolA.serial), uint32_t(symbolB.serial),
              uint32_t(symbolA.serial), uint32_t(symbolB.serial)}}}) {
    settings.PlantMassBlend = c.mode;
    PlantSymbolShader& plants = Child<PlantSymbolShader>(115);
    std::vector<Float4> ids;
    QueueFunction items([&] {
      for (int i = 0; i < 5; ++i)
        plants.AddItem(QuadPlacement(-0.5f, -0.5f, 0.5f, 0.5f), {0, 0.5f, 0, 1}, *symbols[i], {},
                       heights[i], 10.0f - static_cast<float>(i), 0.0f);
    });
    BeginShaderFrame();
    items.Queue();
    plan_->Draw();
    for (ShaderItem* item = plan_->List(3).Head(); item; item = item->next) {
      const float* id = static_cast<PlantSymbolItem*>(item)->constants.massId;
      ids.push_back({id[0], id[1], id[2], id[3]});
    }
    EndShaderFrame();
    ASSERT_EQ(ids.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
      const Float4 expected = PlantMassIdColour(c.ids[i]);
      EXPECT_EQ(ids[i].x, expected.x) << "mode " << c.mode << " item " << i;
      EXPECT_EQ(ids[i].w, expected.w) << "mode " << c.mode << " item " << i;
      EXPECT_EQ(ids[i].z, expected.z) << "mode " << c.mode << " item " << i;
    }
  }
  EXPECT_EQ(PlantMassIdColour(0x01020304u).x, 1.0f / 255.0f);
  EXPECT_EQ(PlantMassIdColour(0x01020304u).w, 4.0f / 255.0f);
}

// The plan with every 2D child: shapes, a dashed wide line, a gradient, two plant symbols that
// merge into one mass, a sprite and Czech text with its diacritics.
TEST_F(PlanShaderTest, GoldenPlanPicture) {
  Settings settings;
  settings.PlantMassBlend = 1;
  // A plant symbol: a dark ring around a light disc, transparent outside.
  std::vector<uint8_t> disc(32 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const float r = std::hypot(x + 0.5f - 16.0f, y + 0.5f - 16.0f);
      uint8_t* t = &disc[static_cast<size_t>((y * 32 + x) * 4)];
      const bool ring = r >= 12.0f && r < 16.0f;
      const bool inside = r < 12.0f;
      t[0] = ring ? 20 : 255;
      t[1] = ring ? 60 : 255;
      t[2] = ring ? 20 : 255;
      t[3] = ring || inside ? 255 : 0;
    }
  Texture symbol("symbol", 0);
  symbol.view = MakeTexture(32, 32, disc, true);
  TextureRef dash = MakeTexture(4, 1, {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0}, true);
  TextureRef ramp = MakeTexture(2, 1, {255, 0, 0, 255, 0, 0, 255, 255}, true);
  TextureRef marker = MakeTexture(1, 1, {255, 255, 255, 255}, true);

  // A wide line from (-0.9, -0.8) to (0.9, -0.8), 0.06 wide; u counts 8 dash repeats.
  const float line[4][5] = {{-0.9f, -0.77f, 0.5f, 0, 0},
                            {-0.9f, -0.83f, 0.5f, 0, 1},
                            {0.9f, -0.77f, 0.5f, 1, 0},
                            {0.9f, -0.83f, 0.5f, 1, 1}};
  auto wide = std::make_shared<WideLineRenderGeom>(line, 4);
  Matrix dashes;
  dashes.ScaleXYZ(8.0f, 1.0f, 1.0f);
  Render([&] {
    Child<PlanShapeShader>(95).AddItem(Quad(-0.9f, 0.3f, -0.3f, 0.9f), nullptr,
                                       {0.2f, 0.6f, 0.2f, 1}, Matrix(), kPlanDepthTest, 3.0f);
    Child<PlanShapeShader>(95).AddItem(Quad(-0.6f, 0.1f, 0.0f, 0.6f), nullptr,
                                       {0.9f, 0.7f, 0.2f, 0.6f}, Matrix(), kPlanDepthTest, 2.0f);
    Child<PlanWideLineShader>(96).AddItem(wide, dash, {1, 1, 1, 1}, dashes, kPlanDepthTest, 1.0f);
    Child<PlanGradientShader>(97).AddItem(Quad(0.2f, 0.3f, 0.9f, 0.9f), ramp, {1, 1, 1, 1},
                                          Matrix(), kPlanDepthTest, 1.0f);
    PlantSymbolShader& plants = Child<PlantSymbolShader>(115);
    plants.AddItem(QuadPlacement(-0.7f, -0.6f, -0.2f, -0.1f), {0.5f, 0.8f, 0.5f, 1}, symbol, {},
                   100, 1.0f, 0.0f);
    plants.AddItem(QuadPlacement(-0.4f, -0.6f, 0.1f, -0.1f), {0.5f, 0.8f, 0.5f, 1}, symbol, {}, 110,
                   0.5f, 0.0f);
    Child<PlanSpriteUIShader>(117).AddItem(QuadPlacement(0.5f, -0.5f, 0.7f, -0.3f),
                                           {0.1f, 0.2f, 0.9f, 1}, marker, kPlanLast);
    const float at[6] = {1, 0, 0, 1, 52, 20};
    platform::FontDesc font;
    font.face = "Arial";
    font.pixelHeight = 16;
    PassRect rect{52, 20, 112, 40};
    Child<PlanTextShader>(118).AddItem("Výsadba", font, 0xFF202020u, at, rect, kPlanLast);
  });
  EXPECT_EQ(Child<PlanTextShader>(118).lastRun.left, 48);
  EXPECT_EQ(Child<PlanTextShader>(118).lastRun.bottom, 44);
  EXPECT_TRUE(platform::testkit::ExpectGolden(
      ReadColour(), std::string(CALDRIX_SOURCE_DIR) + "/tests/render/data/plan_golden.png", 2,
      0.005));
}

// Where symbols of one mass overlap, the later shows its plant's own colour, not the white of
// the plants' quads: a mass of red-flowered plants stays red, and its pictures' texture shows
// outside the overlap.
TEST_F(PlanShaderTest, AMassOfPlantsShowsThePlantsColourNotWhite) {
  Settings settings;
  settings.PlantMassBlend = 3;
  // Red flowers on a green mound, transparent around it, with its mip chain as the program
  // loads symbols.
  constexpr uint32_t kSide = 32;
  std::vector<uint8_t> picture(kSide * kSide * 4, 0);
  for (uint32_t y = 0; y < kSide; ++y)
    for (uint32_t x = 0; x < kSide; ++x) {
      const float r = std::hypot(x + 0.5f - 16.0f, y + 0.5f - 16.0f);
      if (r >= 15.0f) continue;
      uint8_t* t = &picture[(y * kSide + x) * 4];
      const bool flower = (x / 4 + y / 4) % 2 == 0;
      t[0] = flower ? 220 : 40;
      t[1] = flower ? 30 : 140;
      t[2] = flower ? 30 : 40;
      t[3] = 255;
    }
  gpu::TextureDesc desc;
  desc.format = gpu::Format::kR8G8B8A8UnormSrgb;
  desc.width = desc.height = kSide;
  desc.mipLevels = 6;
  desc.bindings = gpu::kBindShaderResource;
  auto texture = std::make_shared<gpu::Texture>(gpu::CreateTexture(desc));
  gpu::WritePixels(*texture, 0, 0, kSide, kSide,
                   std::span<const std::byte>(reinterpret_cast<const std::byte*>(picture.data()),
                                              picture.size()));
  gpu::GenerateMips(*texture);
  Texture symbol("flowers", 0);
  symbol.view = std::make_shared<const gpu::View>(
      gpu::View::Create(*texture, gpu::ViewKind::kShaderResource, desc.format));
  Render([&] {
    PlantSymbolShader& plants = Child<PlantSymbolShader>(115);
    plants.AddItem(QuadPlacement(-0.6f, -0.4f, 0.2f, 0.4f), {1, 1, 1, 1}, symbol, {}, 20, 1.0f,
                   0.0f);
    plants.AddItem(QuadPlacement(-0.2f, -0.4f, 0.6f, 0.4f), {1, 1, 1, 1}, symbol, {}, 20, 0.5f,
                   0.0f);
  });
  const platform::Image image = ReadColour();
  // The overlap (clip x -0.2..0.2 around y 0): the mass's flat colour, a mix of the red and
  // the green, nowhere near white.
  for (int x = 54; x <= 74; x += 4) {
    const platform::Color c = image.Pixel(x, 64);
    EXPECT_LT(c.r + c.g + c.b, 600) << x;
    EXPECT_GT(c.r, c.b + 20) << x;
    EXPECT_GT(c.g, c.b) << x;
  }
  EXPECT_EQ(image.Pixel(70, 64), image.Pixel(58, 66)) << "one flat colour";
  // Outside the overlap the first symbol shows its picture: both of its colours.
  std::set<std::pair<int, int>> seen;
  for (int x = 30; x < 50; ++x) {
    const platform::Color c = image.Pixel(x, 64);
    seen.insert({c.r > c.g, c.g > c.r});
  }
  EXPECT_EQ(seen.size(), 2u);
}

// The byte an sRGB target shows for a colour channel the plan raises to 2.2.
float ShownByte(float channel) {
  const float linear = std::pow(channel, 2.2f);
  const float encoded =
      linear <= 0.0031308f ? 12.92f * linear : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
  return encoded * 255.0f;
}

// Consecutive sprites are drawn together, more than one draw's worth too: each keeps its own
// place and colour, in queue order.
TEST_F(PlanShaderTest, SpriteRunsKeepEachSpritesPlaceAndColour) {
  constexpr int kSide = 16;  // 256 sprites: more than one run
  static_assert(kSide * kSide > static_cast<int>(PlanSpriteUIShader::kRunLimit));
  auto colourOf = [](int i) {
    return Float4{static_cast<float>(i % kSide) / (kSide - 1),
                  static_cast<float>(i / kSide) / (kSide - 1), 0.5f, 1.0f};
  };
  platform::gpu::ResetDrawCounters();
  Render([&] {
    for (int i = 0; i < kSide * kSide; ++i) {
      const float x = -1.0f + 2.0f * static_cast<float>(i % kSide) / kSide;
      const float y = -1.0f + 2.0f * static_cast<float>(i / kSide) / kSide;
      Child<PlanSpriteUIShader>(117).AddItem(
          QuadPlacement(x, y, x + 2.0f / kSide, y + 2.0f / kSide), colourOf(i), nullptr, kPlanLast);
    }
  });
  EXPECT_LE(platform::gpu::GetDrawCounters().drawCalls, 10u);
  const platform::Image image = ReadColour();
  const int cell = kSize / kSide;
  for (int i = 0; i < kSide * kSide; ++i) {
    // Clip-space y grows upwards, rows of the picture downwards.
    const int px = (i % kSide) * cell + cell / 2;
    const int py = kSize - 1 - ((i / kSide) * cell + cell / 2);
    const platform::Color got = image.Pixel(px, py);
    const Float4 want = colourOf(i);
    EXPECT_NEAR(got.r, ShownByte(want.x), 2.0f) << i;
    EXPECT_NEAR(got.g, ShownByte(want.y), 2.0f) << i;
  }
}

// Shapes, wide lines and gradients interleaved by depth are drawn in runs: the pixels are
// those of drawing each item alone (a depth clear sorted before each item ends every run).
TEST_F(PlanShaderTest, GeometryRunsGiveThePixelsOfDrawingItemsOneByOne) {
  TextureRef dash = MakeTexture(4, 1, {0, 0, 0, 255, 90, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 0}, true);
  TextureRef ramp = MakeTexture(3, 1, {255, 0, 0, 255, 0, 200, 0, 128, 0, 0, 255, 255}, true);
  // A zigzag strip of six vertices: its odd triangles wind the other way.
  const float zigzag[6][5] = {{-0.9f, -0.2f, 0.5f, 0, 0}, {-0.8f, 0.3f, 0.5f, 0, 1},
                              {-0.3f, -0.4f, 0.5f, 1, 0}, {0.1f, 0.4f, 0.5f, 1, 1},
                              {0.4f, -0.3f, 0.5f, 2, 0},  {0.9f, 0.2f, 0.5f, 2, 1}};
  auto strip = std::make_shared<WideLineRenderGeom>(zigzag, 6);
  Matrix repeats;
  repeats.ScaleXYZ(3.0f, 1.0f, 1.0f);
  // The kind of each item in drawing order: shapes (0), wide lines (1), gradients (2).
  const std::string kinds = "010112200110222101001222010110201102";
  const int kItems = static_cast<int>(kinds.size());
  auto queue = [&](bool alone) {
    // Queued kind by kind, as objects queue their parts; the depths interleave the kinds.
    for (int kind = 0; kind < 3; ++kind) {
      for (int i = 0; i < kItems; ++i) {
        if (kinds[static_cast<size_t>(i)] - '0' != kind) continue;
        const float depth = static_cast<float>(kItems - i);
        if (alone) Child<PlanClearDepthShader>(114).AddItem(depth + 0.5f);
        const float x = -1.0f + 0.05f * static_cast<float>(i);
        const float y = -0.8f + 0.04f * static_cast<float>((i * 7) % kItems);
        const Float4 colour{0.2f + 0.02f * static_cast<float>(i),
                            0.9f - 0.02f * static_cast<float>(i), 0.5f,
                            0.35f + 0.015f * static_cast<float>(i)};
        if (kind == 0) {
          // Shapes textured with the gradients' ramp share their runs; every fourth shape is
          // dashed, and a change of texture ends a run.
          Child<PlanShapeShader>(95).AddItem(Quad(x, y, x + 0.5f, y + 0.6f),
                                             i % 4 == 0 ? dash : ramp, colour, repeats,
                                             kPlanDepthTest, depth);
        } else if (kind == 1) {
          Child<PlanWideLineShader>(96).AddItem(strip, i % 3 == 0 ? nullptr : ramp, colour,
                                                Matrix(), kPlanDepthTest, depth);
        } else {
          Child<PlanGradientShader>(97).AddItem(Quad(y, x, y + 0.7f, x + 0.4f), ramp, colour,
                                                Matrix(), kPlanDepthTest, depth);
        }
      }
    }
  };
  const uint64_t before = plan_->geomRun.draws;
  Render([&] { queue(false); });
  const uint64_t batchedDraws = plan_->geomRun.draws - before;
  const platform::Image batched = ReadColour();
  Render([&] { queue(true); });
  const uint64_t aloneDraws = plan_->geomRun.draws - before - batchedDraws;
  const platform::Image alone = ReadColour();
  EXPECT_EQ(aloneDraws, static_cast<uint64_t>(kItems));
  EXPECT_LT(batchedDraws, aloneDraws / 2);
  int differing = 0;
  int drawn = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const platform::Color a = batched.Pixel(x, y);
      const platform::Color b = alone.Pixel(x, y);
      if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
      if (b.r != 255 || b.g != 255 || b.b != 255) ++drawn;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(drawn, kSize * kSize / 3);
}

// Items without a texture are drawn without reading one: the pixels are those of the same
// items given a white texture of their own, which are read (translucent colours, so every
// layer shows through; gradients and wide lines share the runs).
TEST_F(PlanShaderTest, ItemsWithoutATextureShowAsWithAWhiteOne) {
  TextureRef white = MakeTexture(1, 1, {255, 255, 255, 255}, true);
  const float zigzag[4][5] = {{-0.9f, -0.2f, 0.5f, 0, 0},
                              {-0.8f, 0.3f, 0.5f, 0, 1},
                              {0.3f, -0.4f, 0.5f, 1, 0},
                              {0.9f, 0.4f, 0.5f, 1, 1}};
  auto strip = std::make_shared<WideLineRenderGeom>(zigzag, 4);
  auto queue = [&](const TextureRef& texture) {
    for (int i = 0; i < 12; ++i) {
      const float x = -0.9f + 0.12f * static_cast<float>(i);
      const Float4 colour{0.1f + 0.07f * static_cast<float>(i),
                          0.8f - 0.05f * static_cast<float>(i), 0.3f,
                          0.3f + 0.05f * static_cast<float>(i)};
      const float depth = static_cast<float>(20 - i);
      if (i % 3 == 0) {
        Child<PlanShapeShader>(95).AddItem(Quad(x, -0.7f, x + 0.5f, 0.6f), texture, colour,
                                           Matrix(), kPlanDepthTest, depth);
      } else if (i % 3 == 1) {
        Child<PlanGradientShader>(97).AddItem(Quad(-0.6f, x, 0.7f, x + 0.3f), texture, colour,
                                              Matrix(), kPlanDepthTest, depth);
      } else {
        Child<PlanWideLineShader>(96).AddItem(strip, texture, colour, Matrix(), kPlanDepthTest,
                                              depth);
      }
      Child<PlanSpriteUIShader>(117).AddItem(QuadPlacement(x, 0.5f, x + 0.2f, 0.9f), colour,
                                             texture, kPlanLast);
    }
  };
  auto& shapes = Child<PlanShapeShader>(95);
  auto& lines = Child<PlanWideLineShader>(96);
  auto& gradients = Child<PlanGradientShader>(97);
  auto& sprites = Child<PlanSpriteUIShader>(117);
  auto untexturedRuns = [&] {
    return shapes.untexturedRuns + lines.untexturedRuns + gradients.untexturedRuns;
  };
  const uint64_t geomBefore = untexturedRuns();
  const uint64_t spritesBefore = sprites.untexturedRuns;
  Render([&] { queue(nullptr); });
  EXPECT_GT(untexturedRuns(), geomBefore);
  EXPECT_GT(sprites.untexturedRuns, spritesBefore);
  const platform::Image without = ReadColour();
  const uint64_t geomAfter = untexturedRuns();
  const uint64_t spritesAfter = sprites.untexturedRuns;
  Render([&] { queue(white); });
  EXPECT_EQ(untexturedRuns(), geomAfter);
  EXPECT_EQ(sprites.untexturedRuns, spritesAfter);
  const platform::Image with = ReadColour();
  int differing = 0;
  int drawn = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const platform::Color a = without.Pixel(x, y);
      const platform::Color b = with.Pixel(x, y);
      if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
      if (b.r != 255 || b.g != 255 || b.b != 255) ++drawn;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(drawn, kSize * kSize / 3);
}

// Plant symbols drawn in runs show what they show drawn one by one, in every merge mode:
// symbols that overlap a symbol of their mass in the same run would read ids not yet written.
TEST_F(PlanShaderTest, PlantSymbolRunsGiveThePixelsOfDrawingSymbolsOneByOne) {
  Settings settings;
  std::vector<uint8_t> ring(16 * 16 * 4);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const float r = std::hypot(x + 0.5f - 8.0f, y + 0.5f - 8.0f);
      uint8_t* t = &ring[static_cast<size_t>((y * 16 + x) * 4)];
      t[0] = r >= 6.0f ? 10 : 250;
      t[1] = r >= 6.0f ? 80 : 240;
      t[2] = 30;
      t[3] = r < 8.0f ? 255 : 0;
    }
  Texture symbolA("a", 0), symbolB("b", 0);
  symbolA.view = MakeTexture(16, 16, ring, true);
  symbolB.view = symbolA.view;  // one picture, two symbols: mode 3 tells them apart
  PlantSymbolShader& plants = Child<PlantSymbolShader>(115);
  constexpr int kSymbols = 40;
  auto queue = [&] {
    for (int i = 0; i < kSymbols; ++i) {
      // Rows of symbols: some touch their neighbours, some stand apart.
      const float x = -0.95f + 0.21f * static_cast<float>(i % 9);
      const float y = -0.9f + 0.37f * static_cast<float>(i / 9) + (i % 2 ? 0.12f : 0.0f);
      const float size = i % 3 == 0 ? 0.32f : 0.18f;
      plants.AddItem(QuadPlacement(x, y, x + size, y + size), {0.4f, 0.7f, 0.3f, 1},
                     i % 5 == 0 ? symbolB : symbolA, {}, 50.0f + 20.0f * static_cast<float>(i % 4),
                     static_cast<float>(kSymbols - i), 0.0f);
    }
  };
  auto readIds = [&] {
    std::vector<std::byte> texels(kSize * kSize * 4);
    EXPECT_TRUE(gpu::ReadPixels(set_->GBuffer2().renderTargetView, 0, 0, kSize, kSize, texels));
    return texels;
  };
  for (int mode = 0; mode <= 3; ++mode) {
    settings.PlantMassBlend = mode;
    const uint64_t before = plants.runs;
    Render(queue);
    const uint64_t batchedRuns = plants.runs - before;
    const platform::Image batched = ReadColour();
    const std::vector<std::byte> batchedIds = readIds();
    plants.runLimit = 1;
    Render(queue);
    plants.runLimit = PlantSymbolShader::kRunLimit;
    const platform::Image alone = ReadColour();
    EXPECT_EQ(readIds(), batchedIds) << "mode " << mode;
    int differing = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const platform::Color a = batched.Pixel(x, y);
        const platform::Color b = alone.Pixel(x, y);
        if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
      }
    EXPECT_EQ(differing, 0) << "mode " << mode;
    EXPECT_LT(batchedRuns, static_cast<uint64_t>(kSymbols)) << "mode " << mode;
    if (mode <= 1) {
      // Unique ids: no symbol reads another's; one mass: each merges with those before it.
      EXPECT_EQ(batchedRuns, 1u) << "mode " << mode;
    }
  }
}

// A symbol's id is written only where a later symbol that reads ids (its mass drawn before it)
// may cover the same pixels; with every mass its own no id is ever drawn.
TEST_F(PlanShaderTest, PlantSymbolIdsAreWrittenOnlyWhereALaterSymbolReadsThem) {
  Settings settings;
  Texture symbolA("a", 0), symbolB("b", 0);
  symbolA.view = MakeTexture(1, 1, {255, 255, 255, 255}, true);
  symbolB.view = symbolA.view;
  // Two pairs, each of a symbol and a later one over it, the pairs far apart.
  const float left[] = {-0.9f, -0.7f, 0.3f, 0.5f};
  struct Case {
    int mode;
    std::vector<const Texture*> symbols;
    std::vector<bool> read;
  };
  const std::vector<const Texture*> same(4, &symbolA);
  for (const Case& c :
       {Case{0, same, {false, false, false, false}}, Case{1, same, {true, false, true, false}},
        Case{3, {&symbolA, &symbolB, &symbolA, &symbolA}, {false, false, true, false}}}) {
    settings.PlantMassBlend = c.mode;
    PlantSymbolShader& plants = Child<PlantSymbolShader>(115);
    auto queue = [&] {
      for (int i = 0; i < 4; ++i)
        plants.AddItem(QuadPlacement(left[i], -0.3f, left[i] + 0.3f, 0.3f), {0, 0.5f, 0, 1},
                       *c.symbols[static_cast<size_t>(i)], {}, 100.0f,
                       10.0f - static_cast<float>(i), 0.0f);
    };
    std::vector<bool> read;
    QueueFunction items(queue);
    BeginShaderFrame();
    items.Queue();
    plan_->Draw();
    for (ShaderItem* item = plan_->List(3).Head(); item; item = item->next)
      read.push_back(static_cast<PlantSymbolItem*>(item)->idRead);
    EndShaderFrame();
    EXPECT_EQ(read, c.read) << "mode " << c.mode;
    const uint64_t before = plants.idDrawsLeftOut;
    Render(queue);
    EXPECT_EQ(plants.idDrawsLeftOut > before, c.mode == 0) << "mode " << c.mode;
  }
}

// Which symbols' ids are read does not hang on how large the ids are (texture serials may be):
// a symbol reads the ids where one of its mass, or of id 0, comes after it over it.
TEST(PlantSymbolIdsTest, ReadIdsAreFoundAlikeForSmallAndLargeIds) {
  struct Case {
    std::vector<uint32_t> masses;  // 1, 2, ...: the first, second ... id; 0 stays 0
    std::vector<bool> read;
  };
  const Case cases[] = {{{1, 2, 3}, {false, false, false}},
                        {{1, 2, 1}, {true, true, false}},
                        {{1, 1, 1}, {true, true, false}},
                        {{1, 0, 2}, {true, false, false}},
                        {{2, 1, 2, 1}, {true, true, true, false}}};
  for (const uint32_t base : {0u, 1u << 30}) {
    for (const Case& c : cases) {
      std::vector<PlantSymbolItem> items(c.masses.size());
      std::vector<PlantSymbolItem*> listed;
      for (size_t i = 0; i < items.size(); ++i) {
        items[i].massId = c.masses[i] == 0 ? 0 : base + c.masses[i];
        items[i].bounds = {-0.5f, -0.5f, 0.5f, 0.5f, true};
        listed.push_back(&items[i]);
      }
      PlantSymbolShader::FindReadIds(listed);
      std::vector<bool> read;
      for (const PlantSymbolItem& item : items) read.push_back(item.idRead);
      EXPECT_EQ(read, c.read) << "ids from " << base << ", case " << (&c - cases);
    }
  }
}

// Text composites at its full colour where the glyphs cover, and only inside the run.
TEST_F(PlanShaderTest, TextRunsComposite) {
  platform::FontDesc font;
  font.face = "Arial";
  font.pixelHeight = 16;
  const float at[6] = {1, 0, 0, 1, 20, 20};
  Render([&] {
    Child<PlanTextShader>(118).AddItem("Výsadba", font, 0xFF000000u, at, {20, 20, 60, 70},
                                       kPlanLast);
  });
  const platform::Image image = ReadColour();
  int darkest = 255;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) darkest = std::min<int>(darkest, image.Pixel(x, y).r);
  EXPECT_LE(darkest, 2);
  EXPECT_EQ(image.Pixel(100, 100).r, 255);
}

// Clearing depth resets the depth test for what follows it.
TEST_F(PlanShaderTest, ClearDepthLetsLaterItemsThrough) {
  PlanShapeShader& shapes = Child<PlanShapeShader>(95);
  Render([&] {
    // A near red quad writes depth; a far green one is hidden until depth is cleared.
    shapes.AddItem(Quad(-1, -1, 1, 1, 0.2f), nullptr, {1, 0, 0, 1}, Matrix(), kPlanDepthTestWrite,
                   9.0f);
    Child<PlanClearDepthShader>(114).AddItem(8.0f);
    shapes.AddItem(Quad(-1, -1, 0, 1, 0.8f), nullptr, {0, 1, 0, 1}, Matrix(), kPlanDepthTestWrite,
                   7.0f);
    shapes.AddItem(Quad(0, -1, 1, 1, 0.9f), nullptr, {0, 0, 1, 1}, Matrix(), kPlanDepthTestWrite,
                   6.0f);
    shapes.AddItem(Quad(0, -1, 1, 1, 0.95f), nullptr, {1, 1, 0, 1}, Matrix(), kPlanDepthTestWrite,
                   5.0f);
  });
  const platform::Image image = ReadColour();
  EXPECT_EQ(image.Pixel(32, 64).g, 255);
  EXPECT_EQ(image.Pixel(96, 64).b, 255);  // the farther yellow quad is behind the blue
  EXPECT_EQ(image.Pixel(96, 64).r, 0);
}

}  // namespace
}  // namespace caldrix
