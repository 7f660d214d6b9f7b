#include "render/framereuse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/math/point3.h"
#include "persist/settings.h"
#include "platform/gpu.h"
#include "render/coarsepicture.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/framerender.h"
#include "render/renderinputs.h"
#include "render/rendertest.h"
#include "render/shaders/lines/lineshaders.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/plan/planshadows.h"
#include "render/shaders/post/selglow.h"
#include "render/shaders/shadertable.h"
#include "render/testobject.h"
#include "render/textures/pictureops.h"
#include "render/textures/texture.h"
#include "render/texturetest.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

// What the test's frame queues: a shape, a line and optionally a sprite and an unkeyed item.
struct ReuseScene {
  std::shared_ptr<const RenderGeom> quad;
  Float4 colour{0.2f, 0.6f, 0.2f, 1.0f};
  TextureRef texture;
  std::array<Point3, 2> line{{{-0.5f, 0.0f, 0.5f}, {0.5f, 0.5f, 0.5f}}};
  bool sprite = false;
  bool unkeyed = false;
};

class FrameReuseTest : public test::ShaderDeviceTest {
 protected:
  void SetUp() override {
    GetRenderInputs().environmentReady = true;
    settings_ = std::make_unique<Settings>();
    settings_->LoadProgramSettings();
    gpu::TextureDesc desc;
    desc.format = gpu::Format::kR8G8B8A8Unorm;
    desc.width = desc.height = 2;
    desc.bindings = gpu::kBindShaderResource;
    texture_ = gpu::CreateTexture(desc);
    WriteTexture(255);
    scene_.texture = std::make_shared<const gpu::View>(
        gpu::View::Create(texture_, gpu::ViewKind::kShaderResource, desc.format));
    const float vertices[4][5] = {{-0.5f, -0.5f, 0.5f, 0, 0},
                                  {0.5f, -0.5f, 0.5f, 1, 0},
                                  {0.5f, 0.5f, 0.5f, 1, 1},
                                  {-0.5f, 0.5f, 0.5f, 0, 1}};
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    scene_.quad = std::make_shared<PlanShapeRenderGeom>(vertices, 4, indices, 6);
    set_ = std::make_unique<RenderTargetSet>(kSize, kSize, nullptr, false);
    SetUpPass(set_.get(), 1.0f);
    SetFrameQueue([this] { Queue(); });
  }
  void TearDown() override {
    SetFrameQueue(nullptr);
    RenderPass::Apply(&device().DefaultPass());
    device().frameReuse.Forget();
    set_.reset();
    other_.reset();
    settings_.reset();
    GetRenderInputs().environmentReady = false;
  }

  void SetUpPass(RenderTargetSet* targets, float zoom) {
    RenderPassParams params;
    params.kind = kPassPlan;
    params.mask = kRenderInteractive;
    params.targetSet = targets;
    params.projection.ScaleXYZ(zoom, zoom, 1.0f);
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
  }
  void WriteTexture(uint8_t value) {
    const std::vector<std::byte> texels(16, std::byte{value});
    ASSERT_TRUE(gpu::WritePixels(texture_, 0, 0, 2, 2, texels));
  }
  void Queue() {
    if (auto* shapes = dynamic_cast<PlanShapeShader*>(GetShader(95)))
      shapes->AddItem(scene_.quad, scene_.texture, scene_.colour, Matrix(), kPlanDepthTest, 1.0f);
    QueueLineList(scene_.line.data(), scene_.line.size(), sizeof(Point3));
    if (scene_.sprite) {
      if (auto* sprites = dynamic_cast<PlanSpriteUIShader*>(GetShader(117)))
        sprites->AddItem(Matrix(), {1, 0, 0, 1}, nullptr, kPlanLast);
    }
    // A plan-shadow caster's item cannot say what it draws (a plan frame leaves it undrawn).
    if (Shader* casters = GetShader(kShaderMeshPSDepth); scene_.unkeyed && casters) {
      if (ShaderItem* item = casters->TakeItem()) casters->Append(item);
    }
  }
  // Draws one frame; true when it showed the last picture again.
  bool FrameKept() {
    RenderPass::Apply(&pass_);
    const uint64_t before = device().frameReuse.framesKept;
    EXPECT_TRUE(device().RenderFrame(nullptr, 0xFFFFFFFFu, nullptr));
    return device().frameReuse.framesKept != before;
  }

  static constexpr int kSize = 32;
  std::unique_ptr<Settings> settings_;
  gpu::Texture texture_;
  ReuseScene scene_;
  std::unique_ptr<RenderTargetSet> set_;
  std::unique_ptr<RenderTargetSet> other_;
  RenderPass pass_;
};

// A frame that would draw what the last one drew keeps its picture; every kind of change the
// frame can see draws it again, once, and the next frame keeps the new picture.
TEST_F(FrameReuseTest, EveryKindOfChangeDrawsTheFrameAgain) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"an item's value (a selection colour)", [&] { scene_.colour.y = 0.9f; }},
      {"an item more (a hover outline)", [&] { scene_.sprite = true; }},
      {"an item less", [&] { scene_.sprite = false; }},
      {"geometry made for the frame (a tool's line)", [&] { scene_.line[1].x = 0.25f; }},
      {"a picture an item shows (a symbol made)", [&] { WriteTexture(128); }},
      {"the camera (a pan or zoom)", [&] { SetUpPass(set_.get(), 2.0f); }},
      {"a program setting", [&] { settings_->Metric = !settings_->Metric; }},
      {"a design setting", [&] { settings_->GridSize += 1.0f; }},
      {"the targets (a new size)",
       [&] {
         other_ = std::make_unique<RenderTargetSet>(kSize + 8, kSize, nullptr, false);
         SetUpPass(other_.get(), 2.0f);
       }},
      {"a picture drawn elsewhere between frames",
       [&] {
         const float black[4] = {0, 0, 0, 1};
         gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, black);
       }},
  };
  EXPECT_FALSE(FrameKept());
  EXPECT_TRUE(FrameKept());
  for (const Case& c : cases) {
    c.change();
    EXPECT_FALSE(FrameKept()) << c.what;
    EXPECT_TRUE(FrameKept()) << c.what;
  }
}

// Frames with an item that cannot give its values are always drawn.
TEST_F(FrameReuseTest, FramesThatCannotBeKeyedAreAlwaysDrawn) {
  scene_.unkeyed = true;
  EXPECT_FALSE(FrameKept());
  EXPECT_FALSE(FrameKept());
  scene_.unkeyed = false;
  EXPECT_FALSE(FrameKept());
  EXPECT_TRUE(FrameKept());
}

// A kept frame shows the very picture the last drawn frame left in the output.
TEST_F(FrameReuseTest, AKeptFrameLeavesThePictureAsDrawn) {
  ASSERT_FALSE(FrameKept());
  std::vector<std::byte> drawn(kSize * kSize * 4);
  ASSERT_TRUE(gpu::ReadPixels(set_->colour.renderTargetView, 0, 0, kSize, kSize, drawn));
  ASSERT_TRUE(FrameKept());
  std::vector<std::byte> kept(drawn.size());
  ASSERT_TRUE(gpu::ReadPixels(set_->colour.renderTargetView, 0, 0, kSize, kSize, kept));
  EXPECT_EQ(drawn, kept);
}

// A plan of plant symbols over a striped ground, large enough for a change to be drawn alone.
// The anti-aliasing's tables are in its data library: its reach is part of what is tested.
class FrameChangeTest : public test::TextureLibrary {
 protected:
  static void SetUpTestSuite() {
    TextureLibrary::SetUpTestSuite();
    CreateShaders();
  }
  static void TearDownTestSuite() {
    ReleaseShaders();
    TextureLibrary::TearDownTestSuite();
  }
  static RenderDevice& device() { return *Device(); }
  void SetUp() override {
    for (const char* name : {"smaa_area.dds", "smaa_search.dds"})
      Put(std::string("data/default/") + name,
          test::TempDir::Read(std::string(CALDRIX_SOURCE_DIR) + "/data/default/" + name));
    Start();
    GetRenderInputs().environmentReady = true;
    settings_ = std::make_unique<Settings>();
    settings_->LoadProgramSettings();
    settings_->AA = true;
    // A symbol: a dark ring around a light disc, transparent outside; edges everywhere for
    // the anti-aliasing to find.
    std::vector<std::byte> disc(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const float r =
            std::hypot(static_cast<float>(x) + 0.5f - 8.0f, static_cast<float>(y) + 0.5f - 8.0f);
        std::byte* t = &disc[static_cast<size_t>((y * 16 + x) * 4)];
        const bool ring = r >= 5.0f && r < 8.0f;
        t[0] = t[2] = std::byte{static_cast<uint8_t>(ring ? 20 : 250)};
        t[1] = std::byte{static_cast<uint8_t>(ring ? 60 : 250)};
        t[3] = std::byte{static_cast<uint8_t>(r < 8.0f ? 255 : 0)};
      }
    gpu::TextureDesc desc;
    desc.format = gpu::Format::kR8G8B8A8UnormSrgb;
    desc.width = desc.height = 16;
    desc.bindings = gpu::kBindShaderResource;
    texture_ = gpu::CreateTexture(desc);
    ASSERT_TRUE(gpu::WritePixels(texture_, 0, 0, 16, 16, disc));
    symbol_.view = std::make_shared<const gpu::View>(
        gpu::View::Create(texture_, gpu::ViewKind::kShaderResource, desc.format));
    for (int i = 0; i < kStripes; ++i) {
      const float x0 = -1.0f + 2.0f * static_cast<float>(i) / kStripes;
      const float x1 = x0 + 1.0f / kStripes;
      const float vertices[4][5] = {{x0, -1.0f, 0.5f, 0, 0},
                                    {x1, -1.0f, 0.5f, 1, 0},
                                    {x1, 1.0f, 0.5f, 1, 1},
                                    {x0, 1.0f, 0.5f, 0, 1}};
      const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
      stripes_.push_back(std::make_shared<PlanShapeRenderGeom>(vertices, 4, indices, 6));
    }
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 6; ++column)
        plants_.push_back({-0.8f + 0.3f * static_cast<float>(column),
                           -0.7f + 0.4f * static_cast<float>(row), 0.0f});
    set_ = std::make_unique<RenderTargetSet>(width_, height_, nullptr, false);
    RenderPassParams params;
    params.kind = kPassPlan;
    params.mask = kRenderInteractive;
    params.targetSet = set_.get();
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
    SetFrameQueue([this] { Queue(); });
  }
  void TearDown() override {
    SetFrameQueue(nullptr);
    RenderPass::Apply(&device().DefaultPass());
    device().frameReuse.Forget();
    set_.reset();
    settings_.reset();
    GetRenderInputs().environmentReady = false;
    TextureLibrary::TearDown();
  }
  void Queue() {
    if (auto* shapes = dynamic_cast<PlanShapeShader*>(GetShader(95))) {
      for (const std::shared_ptr<const RenderGeom>& stripe : stripes_)
        shapes->AddItem(stripe, nullptr, ground_, Matrix(), kPlanDepthTest, 1.0f);
    }
    auto* symbols = dynamic_cast<PlantSymbolShader*>(GetShader(115));
    if (!symbols) return;
    for (size_t i = 0; i < plants_.size(); ++i) {
      const Point3& at = plants_[i];
      // A symbol 0.12 of the view wide; the third coordinate is its height.
      Matrix placement;
      placement.ScaleXYZ(0.12f, 0.12f * width_ / height_, 1.0f);
      Matrix offset;
      offset.TranslateXYZ(at.x, at.y, 0.0f);
      placement.Multiply(offset);
      if (throughCamera_) placement.Multiply(CurrentPass()->viewProjection);
      const float depth = i < depths_.size() ? depths_[i] : 0.5f;
      symbols->AddItem(placement, {0.6f, 0.9f, 0.6f, 1.0f}, symbol_, {}, at.z, depth, 0.0f);
      if (glowing_ == i)
        GetSymbolSelGlowShader()->AddItem(&selected_, placement, {0.6f, 0.9f, 0.6f, 1.0f},
                                          symbol_.view, PassRect());
    }
  }
  // Draws one frame and reads its picture; `inPart` says whether it was drawn only where it
  // changed.
  std::vector<std::byte> Frame(bool* inPart = nullptr) {
    RenderPass::Apply(&pass_);
    const uint64_t before = device().frameReuse.framesDrawnInPart;
    EXPECT_TRUE(device().RenderFrame(nullptr, 0xFFFFFFFFu, nullptr));
    if (inPart) *inPart = device().frameReuse.framesDrawnInPart != before;
    std::vector<std::byte> picture(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 8);
    EXPECT_TRUE(
        gpu::ReadPixels(set_->sceneColour.renderTargetView, 0, 0, width_, height_, picture));
    return picture;
  }
  // Where two pictures of the test differ, within `within` when given: "" when they are the
  // same there, byte for byte.
  std::string Differences(const std::vector<std::byte>& a, const std::vector<std::byte>& b,
                          std::optional<PassRect> within = std::nullopt) {
    const PassRect area = within.value_or(PassRect{0, 0, width_, height_});
    int count = 0;
    PassRect box;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        const size_t at = (static_cast<size_t>(y) * width_ + x) * 8;
        if (std::equal(a.begin() + at, a.begin() + at + 8, b.begin() + at)) continue;
        ++count;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
               std::max(box.bottom, y)};
      }
    if (count == 0) return {};
    return std::to_string(count) + " pixels differ, from (" + std::to_string(box.left) + ", " +
           std::to_string(box.top) + ") to (" + std::to_string(box.right) + ", " +
           std::to_string(box.bottom) + ")";
  }
  // The picture of the frame as queued now, drawn whole.
  std::vector<std::byte> WholeFrame() {
    device().frameReuse.Forget();
    return Frame();
  }

  // The picture's size; set before `SetUp`.
  int width_ = 480;
  int height_ = 300;
  static constexpr int kStripes = 12;
  std::unique_ptr<Settings> settings_;
  gpu::Texture texture_;
  Texture symbol_{"symbol", 0};
  std::vector<std::shared_ptr<const RenderGeom>> stripes_;
  Float4 ground_{0.3f, 0.5f, 0.3f, 1.0f};
  std::vector<Point3> plants_;
  // The symbols' sort depths by plant (0.5 for those past its end).
  std::vector<float> depths_;
  // The symbols are placed through the pass's camera, as the plan places them.
  bool throughCamera_ = false;
  // The plant whose symbol glows, as a selected plant's does, and the object it stands for.
  std::optional<size_t> glowing_;
  test::RenderTestObject selected_{test::MakeBox3(0, 0, 0, 1, 1, 1)};
  RenderPass pass_;
  std::unique_ptr<RenderTargetSet> set_;
};

// Symbols moved, one or two at a time and frame after frame, into their neighbours, across
// the picture's edge and off it: each frame is drawn only where it changed, and its picture is
// the one the whole frame draws, in every mass mode that allows it.
TEST_F(FrameChangeTest, AChangeDrawnAloneGivesTheWholeFramesPicture) {
  struct Move {
    size_t plant;
    float dx;
    float dy;
  };
  const std::vector<std::vector<Move>> steps = {
      {{7, 0.02f, 0.0f}}, {{7, -0.02f, 0.01f}},
      {{8, -0.1f, 0.0f}}, {{0, -0.25f, -0.3f}, {1, 0.005f, 0.0f}},
      {{0, -1.0f, 0.0f}},
  };
  const std::vector<Point3> start = plants_;
  for (int mode : {0, 1, 3}) {
    settings_->PlantMassBlend = mode;
    plants_ = start;
    WholeFrame();
    for (size_t step = 0; step < steps.size(); ++step) {
      for (const Move& move : steps[step]) {
        plants_[move.plant].x += move.dx;
        plants_[move.plant].y += move.dy;
      }
      bool inPart = false;
      const std::vector<std::byte> drawn = Frame(&inPart);
      EXPECT_TRUE(inPart) << "mode " << mode << ", step " << step;
      // The whole frame just drawn is the last one: the next step starts from it.
      EXPECT_EQ(Differences(drawn, WholeFrame()), "") << "mode " << mode << ", step " << step;
    }
  }
}

// A selected symbol's glow appears, moves with its symbol frame after frame, across the
// picture's edge, and goes: each frame is drawn only where it changed, and its picture is the
// one the whole frame draws.
TEST_F(FrameChangeTest, AGlowingSymbolsChangeDrawnAloneGivesTheWholeFramesPicture) {
  selected_.flags = Object::kSelected;
  const std::vector<std::byte> plain = WholeFrame();
  glowing_ = 7;
  ASSERT_NE(Differences(plain, WholeFrame()), "") << "the glow is drawn";
  glowing_.reset();
  const std::vector<Point3> start = plants_;
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"selected", [&] { glowing_ = 7; }},
      {"moved", [&] { plants_[7].x += 0.02f; }},
      {"moved back and up",
       [&] {
         plants_[7] = {plants_[7].x - 0.02f, plants_[7].y + 0.01f, 0.0f};
       }},
      {"moved into a neighbour", [&] { plants_[7].x -= 0.1f; }},
      {"another selected", [&] { glowing_ = 0; }},
      {"moved over the edge", [&] { plants_[0].x -= 0.25f; }},
      {"deselected", [&] { glowing_.reset(); }},
  };
  for (int mode : {0, 1, 3}) {
    settings_->PlantMassBlend = mode;
    plants_ = start;
    WholeFrame();
    for (const Step& step : steps) {
      step.change();
      bool inPart = false;
      const std::vector<std::byte> drawn = Frame(&inPart);
      EXPECT_TRUE(inPart) << "mode " << mode << ", " << step.what;
      EXPECT_EQ(Differences(drawn, WholeFrame()), "") << "mode " << mode << ", " << step.what;
    }
  }
}

// Symbols at many depths, sorted frame after frame: one moved into its neighbour is drawn
// alone, in the order the last frame sorted them into; raised above the others, it changes
// that order. Each picture is the one the whole frame draws, in every mass mode that allows
// it.
TEST_F(FrameChangeTest, SymbolsSortedByDepthGiveTheWholeFramesPicture) {
  for (size_t i = 0; i < plants_.size(); ++i) depths_.push_back(static_cast<float>((i * 7) % 5));
  struct Step {
    const char* what;
    std::function<void()> change;
    bool inPart;
  };
  const std::vector<Step> steps = {
      {"moved", [&] { plants_[7].x += 0.02f; }, true},
      {"moved into a neighbour", [&] { plants_[7].x += 0.2f; }, true},
      {"raised above the others", [&] { depths_[7] = 10.0f; }, false},
      {"moved again", [&] { plants_[7].x -= 0.05f; }, true},
      {"lowered below the others", [&] { depths_[7] = -1.0f; }, false},
  };
  const std::vector<Point3> start = plants_;
  const std::vector<float> startDepths = depths_;
  for (int mode : {0, 1, 3}) {
    settings_->PlantMassBlend = mode;
    plants_ = start;
    depths_ = startDepths;
    WholeFrame();
    for (const Step& step : steps) {
      step.change();
      bool inPart = false;
      const std::vector<std::byte> drawn = Frame(&inPart);
      if (step.inPart) {
        EXPECT_TRUE(inPart) << "mode " << mode << ", " << step.what;
      }
      EXPECT_EQ(Differences(drawn, WholeFrame()), "") << "mode " << mode << ", " << step.what;
    }
  }
}

// Changes that cannot say where they draw, or that reach far, draw the whole frame.
TEST_F(FrameChangeTest, OtherChangesDrawTheWholeFrame) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"a shape's colour", [&] { ground_.y = 0.6f; }},
      {"symbols all over the picture",
       [&] {
         plants_.front().x += 0.01f;
         plants_.back().x += 0.01f;
       }},
      {"a symbol in mass mode 2",
       [&] {
         settings_->PlantMassBlend = 2;
         Frame();
         plants_[7].x += 0.01f;
       }},
  };
  for (const Case& c : cases) {
    settings_->PlantMassBlend = 0;
    WholeFrame();
    c.change();
    bool inPart = true;
    const std::vector<std::byte> drawn = Frame(&inPart);
    EXPECT_FALSE(inPart) << c.what;
    EXPECT_EQ(Differences(drawn, WholeFrame()), "") << c.what;
  }
}

// The plan's camera slid over the ground, by whole pixels or by parts of one, with the
// symbols placed through it; frames drawn as a moving camera's (no anti-aliasing) or in full.
class FramePanTest : public FrameChangeTest {
 protected:
  void SetUp() override {
    // Room for the strips of slides along both axes at once, each grown by twice the reach of
    // the anti-aliasing, within half of the picture.
    width_ = 960;
    height_ = 640;
    FrameChangeTest::SetUp();
    throughCamera_ = true;
    SlideTo(0.0, 0.0);
  }
  void TearDown() override {
    DrawingCoarsePicture() = false;
    FrameChangeTest::TearDown();
  }
  // The camera `x` pixels right and `y` pixels down of where it starts, at `zoom`.
  void SlideTo(double x, double y, float zoom = 1.0f) {
    at_ = {x, y};
    Matrix world;
    world.TranslateXYZ(static_cast<float>(x * 2.0 / width_), static_cast<float>(-y * 2.0 / height_),
                       0.0f);
    RenderPassParams params;
    params.kind = kPassPlan;
    params.mask = kRenderInteractive;
    params.targetSet = set_.get();
    params.camera.world = world;
    params.camera.view = world;
    params.camera.view.Invert();
    params.projection.ScaleXYZ(zoom, zoom, 1.0f);
    pass_.Setup(params);
  }
  void SlideBy(double x, double y) { SlideTo(at_.x + x, at_.y + y); }
  // Draws one frame; `panned` says whether it moved the last picture.
  std::vector<std::byte> PanFrame(bool& panned) {
    const uint64_t before = device().frameReuse.framesPanned;
    std::vector<std::byte> picture = Frame();
    panned = device().frameReuse.framesPanned != before;
    return picture;
  }
  // How far two pictures of the test are apart: the pixels that differ and the largest
  // difference of a channel in steps of an eight-bit picture (sRGB, as the plan's colour
  // target holds it before the scene's).
  struct Unlikeness {
    int pixels = 0;
    int most = 0;
  };
  Unlikeness Compare(const std::vector<std::byte>& a, const std::vector<std::byte>& b) {
    Unlikeness unlike;
    for (size_t at = 0; at + 8 <= a.size(); at += 8) {
      if (std::equal(a.begin() + at, a.begin() + at + 8, b.begin() + at)) continue;
      ++unlike.pixels;
      for (size_t channel = 0; channel < 8; channel += 2) {
        uint16_t one = 0;
        uint16_t other = 0;
        std::memcpy(&one, &a[at + channel], 2);
        std::memcpy(&other, &b[at + channel], 2);
        const auto steps = [](uint16_t half) {
          return static_cast<int>(std::lround(255.0f * LinearToSrgb(HalfToFloat(half))));
        };
        unlike.most = std::max(unlike.most, std::abs(steps(one) - steps(other)));
      }
    }
    return unlike;
  }
  PassPoint at_;
};

// Slides by whole pixels along either axis and both, each way, short and long, symbols passing
// the picture's edges, as a moving camera draws them: each frame moves the last picture and
// draws only what that uncovers, and its picture is the one the whole frame draws (byte for
// byte in what was uncovered), but for a few pixels inside symbols of the moved picture: their
// texture is filtered at pixel centres that the camera's single-precision placement puts a few
// millionths of a pixel apart, which may round the filtered colour to the next step of the
// eight-bit colour target.
TEST_F(FramePanTest, SlidesByWholePixelsGiveTheWholeFramesPicture) {
  // The last six take the right column of symbols off the picture's edge and back across it,
  // through what the slides uncover.
  const std::vector<std::pair<int, int>> slides = {
      {3, 0}, {-5, 0},   {0, 4},   {0, -6},  {6, 5},   {-4, -3}, {-40, 0}, {0, 30},
      {1, 1}, {45, -20}, {-40, 0}, {-40, 0}, {-40, 0}, {-40, 0}, {40, 0},  {40, 0}};
  DrawingCoarsePicture() = true;
  for (int mode : {0, 1, 3}) {
    settings_->PlantMassBlend = mode;
    SlideTo(0.0, 0.0);
    WholeFrame();
    for (const auto& [x, y] : slides) {
      SlideBy(x, y);
      bool panned = false;
      const std::vector<std::byte> drawn = PanFrame(panned);
      const std::string what =
          "mode " + std::to_string(mode) + ", by " + std::to_string(x) + ", " + std::to_string(y);
      EXPECT_TRUE(panned) << what;
      const std::vector<std::byte> whole = WholeFrame();
      const Unlikeness unlike = Compare(drawn, whole);
      EXPECT_LE(unlike.pixels * 500, width_ * height_) << what;
      EXPECT_LE(unlike.most, 1) << what;
      // What the slide uncovered is drawn afresh, with only the items that meet it: there the
      // picture is the whole frame's to the byte.
      const std::vector<PassRect> uncovered = {
          x > 0 ? PassRect{width_ - x, 0, width_, height_} : PassRect{0, 0, -x, height_},
          y > 0 ? PassRect{0, height_ - y, width_, height_} : PassRect{0, 0, width_, -y}};
      for (const PassRect& strip : uncovered) {
        if (strip.IsEmpty()) continue;
        EXPECT_EQ(Differences(drawn, whole, strip), "") << what;
      }
    }
  }
}

// A slide by parts of a pixel, one that leaves nothing of the last picture, a slide with
// anything else changed, and the full frame once the camera stops after moving frames: each
// draws the whole frame.
TEST_F(FramePanTest, OtherSlidesDrawTheWholeFrame) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"a full frame, anti-aliased",
       [&] {
         DrawingCoarsePicture() = false;
         SlideBy(3.0, 0.0);
       }},
      {"half a pixel across", [&] { SlideBy(0.5, 0.0); }},
      {"a pixel and a quarter down", [&] { SlideBy(2.0, 1.25); }},
      {"further than the picture is wide", [&] { SlideBy(width_ + 3, 0.0); }},
      {"a zoom", [&] { SlideTo(at_.x, at_.y, 1.25f); }},
      {"a symbol moved as well",
       [&] {
         SlideBy(3.0, 0.0);
         plants_[7].x += 0.01f;
       }},
      {"the ground's colour as well",
       [&] {
         SlideBy(0.0, 3.0);
         ground_.y = 0.6f;
       }},
      {"the stop after moving frames",
       [&] {
         DrawingCoarsePicture() = true;
         SlideBy(-3.0, 0.0);
         bool panned = false;
         PanFrame(panned);
         SlideBy(-3.0, 0.0);
         PanFrame(panned);
         EXPECT_TRUE(panned) << "the moving frames slide";
         DrawingCoarsePicture() = false;
       }},
  };
  for (const Case& c : cases) {
    DrawingCoarsePicture() = true;
    SlideTo(0.0, 0.0);
    WholeFrame();
    c.change();
    bool panned = true;
    bool inPart = true;
    const uint64_t partsBefore = device().frameReuse.framesDrawnInPart;
    const std::vector<std::byte> drawn = PanFrame(panned);
    inPart = device().frameReuse.framesDrawnInPart != partsBefore;
    EXPECT_FALSE(panned) << c.what;
    EXPECT_FALSE(inPart) << c.what;
    EXPECT_EQ(Differences(drawn, WholeFrame()), "") << c.what;
  }
}

}  // namespace
}  // namespace caldrix
