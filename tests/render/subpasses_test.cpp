#include "render/subpasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "persist/settings.h"
#include "platform/image.h"
#include "platform/testing/testkit.h"
#include "render/device/device.h"
#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/framerender.h"
#include "render/renderinputs.h"
#include "render/rendertest.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/mesh/meshdepthshader.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/water/mirrorshaders.h"
#include "render/testobject.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;
namespace kit = platform::testkit;

constexpr float kDegrees = 3.14159265f / 180.0f;

TEST(CascadeTest, MapEdgeFollowsShadowQuality) {
  const std::array<std::array<int, 2>, 7> cases = {
      {{0, 1024}, {1, 2048}, {2, 4096}, {3, 8192}, {5, 2048}, {-1, 2048}, {4, 2048}}};
  for (const auto& [quality, edge] : cases) EXPECT_EQ(CascadeMapEdge(quality), edge) << quality;
}

TEST(CascadeTest, StillCameraRedrawsCascadeZeroAndTheRoundRobinEntry) {
  using Update = std::array<bool, 4>;
  EXPECT_EQ(CascadesToUpdate(false, 4), (Update{true, false, false, false}));
  EXPECT_EQ(CascadesToUpdate(false, 0), (Update{true, false, false, true}));
  EXPECT_EQ(CascadesToUpdate(false, 1), (Update{true, true, false, false}));
  EXPECT_EQ(CascadesToUpdate(false, 2), (Update{true, false, true, false}));
  EXPECT_EQ(CascadesToUpdate(false, 8 + 6), (Update{true, false, true, false}));
  EXPECT_EQ(CascadesToUpdate(true, 4), (Update{true, true, true, true}));
  // Over eight still frames: cascade 1 every second frame, 2 every fourth, 3 every eighth.
  std::array<int, 4> counts{};
  for (uint32_t frame = 0; frame < 8; ++frame) {
    const Update update = CascadesToUpdate(false, frame);
    for (size_t i = 0; i < 4; ++i) counts[i] += update[i] ? 1 : 0;
  }
  EXPECT_EQ(counts, (std::array<int, 4>{8, 4, 2, 1}));
}

TEST(CascadeTest, MovingCameraRedrawsOneCascadeEveryOtherFrame) {
  // Over sixteen coarse frames: none on even frames, on odd ones the still camera's turns.
  std::array<int, 4> counts{};
  for (uint32_t frame = 0; frame < 16; ++frame) {
    const std::array<bool, 4> update = CascadesToUpdateWhileMoving(frame);
    EXPECT_EQ(std::count(update.begin(), update.end(), true), frame % 2) << frame;
    for (size_t i = 0; i < 4; ++i) counts[i] += update[i] ? 1 : 0;
  }
  EXPECT_EQ(counts, (std::array<int, 4>{1, 4, 2, 1}));
}

TEST(CascadeTest, ProjectionMapsTheDepthRangeOntoZeroToOne) {
  const Matrix projection = CascadeProjection(50.0f, -20.0f, 80.0f);
  Point3 out;
  projection.TransformCoord(out, {50.0f, -50.0f, -20.0f});
  EXPECT_NEAR(out.x, 1.0f, 1e-6f);
  EXPECT_NEAR(out.y, -1.0f, 1e-6f);
  EXPECT_NEAR(out.z, 0.0f, 1e-6f);
  projection.TransformCoord(out, {0.0f, 0.0f, 80.0f});
  EXPECT_NEAR(out.z, 1.0f, 1e-6f);
}

TEST(ToRectTest, RoundsHalfAwayFromZeroAndOrdersSides) {
  struct Case {
    Box2 box;
    PassRect rect;
  };
  const Case cases[] = {
      {{0.4f, 0.5f, 10.5f, 20.49f}, {0, 1, 11, 20}},
      {{-0.5f, -1.5f, 2.5f, 3.0f}, {-1, -2, 3, 3}},
      {{3.0f, 3.0f, 3.0f, 3.0f}, {3, 3, 3, 3}},
  };
  for (const Case& c : cases) {
    const PassRect rect = ToRect(c.box);
    EXPECT_EQ(rect.left, c.rect.left);
    EXPECT_EQ(rect.top, c.rect.top);
    EXPECT_EQ(rect.right, c.rect.right);
    EXPECT_EQ(rect.bottom, c.rect.bottom);
  }
  const PassRect empty = ToRect(Box2{5.0f, 0.0f, 4.0f, 1.0f});
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.left, 2147483647);
  EXPECT_EQ(empty.right, -2147483647);
}

// A design object that is a box: it draws its mesh in whatever pass is current.
class BoxObject {
 public:
  BoxObject(Point3 lo, Point3 hi) : mesh_(test::MakeBox(lo, hi)) {
    box_.AddPoint(lo);
    box_.AddPoint(hi);
  }
  void Draw() const {
    DrawMesh(*mesh_, nullptr, nullptr, nullptr, Matrix(), kUnsortedInstanceable);
  }
  const Box3& Box() const { return box_; }

 private:
  std::unique_ptr<Mesh> mesh_;
  Box3 box_;
};

// Every box casts a shadow; its depth range is its box in light space.
class TestScene : public SubPassScene {
 public:
  void QueryShadowCasters(std::vector<Object*>& casters, const Matrix& lightView,
                          const Box3& lightBox, float& zMin, float& zMax, bool) override {
    ++queries;
    lastLightBox = lightBox;
    for (size_t i = 0; i < boxes.size(); ++i) {
      Box3 box = boxes[i]->Box();
      box.Transform(lightView);
      zMin = std::min(zMin, box.minZ);
      zMax = std::max(zMax, box.maxZ);
      casters.push_back(objects[i].get());
    }
  }
  void QueueSnowDepth() override {
    for (const BoxObject* box : boxes) box->Draw();
  }
  bool RebuiltInLastUpdate() override { return rebuilt; }
  void QueueMirrors() override {
    if (mirrors) mirrors();
  }

  // A stand-in design object per box: its draw is the box's.
  class Caster : public test::RenderTestObject {
   public:
    Caster(const BoxObject& box) : RenderTestObject(box.Box()), box_(box) {}
    void Draw() override {
      RenderTestObject::Draw();
      box_.Draw();
    }

   private:
    const BoxObject& box_;
  };
  void Add(const BoxObject& box) {
    boxes.push_back(&box);
    objects.push_back(std::make_unique<Caster>(box));
  }

  std::vector<const BoxObject*> boxes;
  std::vector<std::unique_ptr<Caster>> objects;
  bool rebuilt = false;
  std::function<void()> mirrors;
  int queries = 0;
  Box3 lastLightBox;
};

class TestShading : public MeshShadingSource {
 public:
  void Describe(const Mesh&, MeshShading* shading) const override {
    shading->cull = false;
    shading->colour = colour;
  }
  Float4 colour{1.0f, 0.0f, 0.0f, 1.0f};
};

class SubPassTest : public test::ShaderDeviceTest {
 protected:
  void SetUp() override {
    GetRenderInputs().environmentReady = true;
    SetMeshShadingSource(&shading_);
    SetSubPassScene(&scene_);
    set_ = std::make_unique<RenderTargetSet>(kSize, kSize, nullptr, true);
  }
  void TearDown() override {
    SetFrameQueue(nullptr);
    SetSubPassScene(nullptr);
    SetMeshShadingSource(nullptr);
    RenderPass::Apply(&device().DefaultPass());
    GetRenderInputs().environmentReady = false;
  }

  // A perspective view of the given mask from `eye` towards the origin.
  void MakeView(Point3 eye, uint32_t mask, float sunAngleY = 30.0f * kDegrees) {
    options_.sunAngleX = 50.0f * kDegrees;
    options_.sunAngleY = sunAngleY;
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = mask;
    params.targetSet = set_.get();
    params.fieldOfView = 60.0f * kDegrees;
    params.nearPlane = 6.0f;
    params.farPlane = 48000.0f;
    params.camera.view.SetLookAt(eye, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    params.camera.world = params.camera.view;
    params.camera.world.Invert();
    params.projection.SetPerspective(params.fieldOfView, 1.0f, params.nearPlane, params.farPlane);
    params.options = &options_;
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
  }

  // The stored depth of a cascade map at the texel a world point falls on, and the point's own
  // depth in that map.
  std::array<float, 2> CascadeDepth(int cascade, Point3 world) {
    const Matrix& matrix = device().cascadeMatrices[static_cast<size_t>(cascade)];
    Point3 clip;
    matrix.TransformCoord(clip, world);
    const int edge = device().cascadeSize;
    const int x = static_cast<int>((clip.x + 1.0f) / 2.0f * static_cast<float>(edge));
    const int y = static_cast<int>((1.0f - clip.y) / 2.0f * static_cast<float>(edge));
    EXPECT_TRUE(x >= 0 && x < edge && y >= 0 && y < edge) << x << "," << y;
    std::array<float, 1> stored{};
    const gpu::View& view = device().cascades[static_cast<size_t>(cascade)].shaderResourceView;
    EXPECT_TRUE(gpu::ReadPixels(view, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1, 1,
                                std::as_writable_bytes(std::span(stored))));
    return {stored[0], clip.z};
  }

  // The direction sunlight travels in the current options.
  Point3 SunTravel() const {
    Matrix rotation;
    rotation.RotateX(options_.sunAngleX);
    rotation.RotateY(options_.sunAngleY);
    Point3 direction{0.0f, 0.0f, 1.0f};
    rotation.TransformNormal(direction, true);
    return direction;
  }

  std::array<uint8_t, 4> ColourAt(int x, int y) {
    std::array<uint8_t, 4> rgba{};
    EXPECT_TRUE(gpu::ReadPixels(set_->colour.renderTargetView, static_cast<uint32_t>(x),
                                static_cast<uint32_t>(y), 1, 1,
                                std::as_writable_bytes(std::span(rgba))));
    return rgba;
  }

  // The pixel a world point falls on in the current pass.
  std::array<int, 2> PixelOf(Point3 world) const {
    Point3 clip;
    pass_.viewProjection.TransformCoord(clip, world);
    return {static_cast<int>((clip.x + 1.0f) / 2.0f * kSize),
            static_cast<int>((1.0f - clip.y) / 2.0f * kSize)};
  }

  static constexpr int kSize = 64;
  TestShading shading_;
  TestScene scene_;
  std::unique_ptr<RenderTargetSet> set_;
  RenderPassOptions options_;
  RenderPass pass_;
};

TEST_F(SubPassTest, DepthShaderFamilyIsOneClassOfKind75) {
  for (int index : {75, 76, 78, 81, 85, 86, 88}) {
    auto* shader = dynamic_cast<MeshDepthShader*>(GetShader(index));
    ASSERT_NE(shader, nullptr) << index;
    EXPECT_EQ(shader->GetKind(), MeshDepthShader::kKind);
    EXPECT_EQ(shader->Entry(), index);
    EXPECT_TRUE(shader->program) << index;
    EXPECT_FALSE(GetShaderTableEntryInfo(index).standIn);
  }
  // Depth only: no colour channel is written.
  for (const gpu::TargetBlend& target : GetShader(75)->blendState.targets)
    EXPECT_EQ(target.writeMask, 0);
  EXPECT_EQ(GetShader(75)->depthState.compare, gpu::Compare::kLess);
}

TEST_F(SubPassTest, DepthRasterStatesFollowTheMapAndTheMirror) {
  struct Case {
    uint32_t mask;
    bool mirrored;
    int cull;
    int state;
  };
  const Case cases[] = {
      {kRenderSunShadow, false, 0, 9},
      {kRenderSunShadow, false, 1, 7},
      {kRenderSunShadow, false, 2, 8},
      {kRenderSunShadow, false, 5, 7},
      {kRenderSpotShadow, false, 0, 12},
      {kRenderSpotShadow, false, 1, 10},
      {kRenderSpotShadow, false, 2, 11},
      {kRenderSnowDepth, false, 1, 10},
      {kRenderInteractive, false, 0, 15},
      {kRenderInteractive, false, 1, 13},
      {kRenderInteractive, false, 2, 14},
      {kRenderInteractive, false, -1, 7},
      // A mirrored pass culls the other faces.
      {kRenderInteractive, true, 1, 14},
      {kRenderInteractive, true, 2, 13},
      {kRenderSunShadow, true, 1, 8},
      {kRenderSunShadow, true, 0, 9},
  };
  for (const Case& c : cases) {
    RenderPass pass;
    pass.mask = c.mask;
    pass.mirrored = c.mirrored;
    RenderPass::Apply(&pass);
    EXPECT_EQ(&device().GetDepthRasterState(c.cull), &device().GetRasterState(c.state))
        << "mask " << c.mask << " mirrored " << c.mirrored << " cull " << c.cull;
  }
  RenderPass mirrored;
  mirrored.mirrored = true;
  RenderPass::Apply(&mirrored);
  EXPECT_EQ(&device().GetCullState(1), &device().GetRasterState(2));
  EXPECT_EQ(&device().GetCullState(0), &device().GetRasterState(1));
}

// A box standing on a ground plane in sunlight: in cascade 0 the ground where the box's shadow
// falls lies behind the box as the sun sees it, the lit ground does not.
TEST_F(SubPassTest, BoxShadowFallsOnTheGroundInTheCascade) {
  BoxObject ground({-300.0f, -2.0f, -300.0f}, {300.0f, 0.0f, 300.0f});
  BoxObject box({-10.0f, 0.0f, -10.0f}, {10.0f, 40.0f, 10.0f});
  scene_.Add(ground);
  scene_.Add(box);
  MakeView({0.0f, 120.0f, -100.0f}, kRenderInteractive);
  device().cascadeEye.x = 9999999.0f;
  ASSERT_TRUE(device().RenderFrame(nullptr, 0xFF000000u, nullptr));
  ASSERT_EQ(device().cascadeSize, 2048);
  EXPECT_EQ(device().cascadePassNumber, pass_.passNumber);
  EXPECT_EQ(scene_.queries, 4);  // a moved camera updates every cascade
  EXPECT_EQ(CurrentPass(), &pass_);
  // The lighting reads what the frame rendered.
  const SunShadowShader* mask = GetSunShadowShader();
  ASSERT_NE(mask, nullptr);
  EXPECT_TRUE(mask->shadowReady);
  EXPECT_EQ(mask->shadowMapSize, 2048);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(mask->shadowMaps[i], &device().cascades[i].shaderResourceView) << i;
    EXPECT_TRUE(Matrix::Equals(mask->cascades.matrices[i], device().cascadeMatrices[i], 1e-6f));
  }

  const Point3 sun = SunTravel();
  ASSERT_LT(sun.y, -0.5f);
  // Where the ray past the box's top centre meets the ground, and as far on the other side.
  const float t = 40.0f / -sun.y;
  const Point3 shadowed{sun.x * t * 0.8f, 0.0f, sun.z * t * 0.8f};
  const Point3 lit{-sun.x * t, 0.0f, -sun.z * t};
  const std::array<float, 2> inShadow = CascadeDepth(0, shadowed);
  const std::array<float, 2> inLight = CascadeDepth(0, lit);
  EXPECT_LT(inShadow[0], inShadow[1] - 0.05f) << "the box stands before the ground";
  EXPECT_NEAR(inLight[0], inLight[1], 0.01f) << "nothing stands before the lit ground";
  // The same holds in cascade 1, which covers the box too.
  const std::array<float, 2> farther = CascadeDepth(1, shadowed);
  EXPECT_LT(farther[0], farther[1] - 0.01f);

  // A still camera with nothing rebuilt redraws cascade 0 and the round-robin entry only.
  scene_.queries = 0;
  GetRenderInputs().frameCounter = 4;
  ASSERT_TRUE(device().RenderFrame(nullptr, 0xFF000000u, nullptr));
  EXPECT_EQ(scene_.queries, 1);
  scene_.queries = 0;
  scene_.rebuilt = true;
  ASSERT_TRUE(device().RenderFrame(nullptr, 0xFF000000u, nullptr));
  EXPECT_EQ(scene_.queries, 4);
}

// Whatever would leave a cascade with an old picture updates every cascade, even with the
// camera standing still: maps made anew for another "ShadowQual", and another sun.
TEST_F(SubPassTest, NewMapsOrANewSunRedrawEveryCascade) {
  BoxObject box({-10.0f, 0.0f, -10.0f}, {10.0f, 40.0f, 10.0f});
  scene_.Add(box);
  GetRenderInputs().frameCounter = 4;  // a still frame redraws cascade 0 only
  MakeView({0.0f, 120.0f, -100.0f}, kRenderInteractive);
  ASSERT_TRUE(device().RenderFrame(nullptr, 0xFF000000u, nullptr));
  scene_.queries = 0;
  ASSERT_TRUE(device().RenderFrame(nullptr, 0xFF000000u, nullptr));
  ASSERT_EQ(scene_.queries, 1);

  {
    Settings settings;
    settings.ShadowQual = 0;
    scene_.queries = 0;
    ASSERT_TRUE(device().RenderFrame(nullptr, 0xFF000000u, nullptr));
    EXPECT_EQ(device().cascadeSize, 1024);
    EXPECT_EQ(GetSunShadowShader()->shadowMapSize, 1024);
    EXPECT_EQ(scene_.queries, 4);
  }
  scene_.queries = 0;
  ASSERT_TRUE(device().RenderFrame(nullptr, 0xFF000000u, nullptr));  // back to 2048
  EXPECT_EQ(scene_.queries, 4);

  MakeView({0.0f, 120.0f, -100.0f}, kRenderInteractive, 80.0f * kDegrees);
  scene_.queries = 0;
  ASSERT_TRUE(device().RenderFrame(nullptr, 0xFF000000u, nullptr));
  EXPECT_EQ(scene_.queries, 4);
  scene_.queries = 0;
  ASSERT_TRUE(device().RenderFrame(nullptr, 0xFF000000u, nullptr));
  EXPECT_EQ(scene_.queries, 1);
  GetRenderInputs().frameCounter = 0;
}

// Sun angles that are not numbers cast from the zenith, as the lighting lights then.
TEST_F(SubPassTest, DamagedSunAnglesCastFromTheZenith) {
  MakeView({0.0f, 120.0f, -100.0f}, kRenderInteractive);
  pass_.constants.sunAngleX = 1.5707963f;
  pass_.constants.sunAngleY = 0.0f;
  const CascadeFrame zenith = ComputeCascadeFrame(pass_, 6.0f, 240.0f, 2048);
  Point3 down{0.0f, -1.0f, 0.0f};
  zenith.lightView.TransformNormal(down, false);
  EXPECT_NEAR(down.z, 1.0f, 1e-5f) << "light from the zenith travels along +z";
  const float nan = std::nanf("");
  for (const auto& [x, y] : {std::pair{nan, 0.3f}, std::pair{0.3f, nan}, std::pair{nan, nan}}) {
    pass_.constants.sunAngleX = x;
    pass_.constants.sunAngleY = y;
    const CascadeFrame frame = ComputeCascadeFrame(pass_, 6.0f, 240.0f, 2048);
    EXPECT_TRUE(Matrix::Equals(frame.lightView, zenith.lightView, 1e-6f)) << x << ", " << y;
  }
}

TEST_F(SubPassTest, CascadeWithoutCastersGetsTheUnitDepthRange) {
  MakeView({0.0f, 120.0f, -100.0f}, kRenderFinal);
  std::array<Matrix, 4> matrices{};
  device().RenderSunShadows(nullptr, matrices);
  // A final render forces the next interactive frame to update everything.
  EXPECT_EQ(device().cascadeEye.x, 9999999.0f);
  // An empty cascade: depth 0..1 straight from light space, and a map left at 1.
  const CascadeFrame frame = ComputeCascadeFrame(pass_, 6.0f, 240.0f, device().cascadeSize);
  Matrix expected = frame.lightView;
  expected.Multiply(CascadeProjection(frame.radius, 0.0f, 1.0f));
  EXPECT_TRUE(Matrix::Equals(matrices[0], expected, 1e-5f));
  std::array<float, 1> stored{};
  ASSERT_TRUE(gpu::ReadPixels(device().cascades[0].shaderResourceView, 7, 9, 1, 1,
                              std::as_writable_bytes(std::span(stored))));
  EXPECT_EQ(stored[0], 1.0f);
}

TEST_F(SubPassTest, ShadowsOffOrNoSunRendersNoCascades) {
  BoxObject box({-10.0f, 0.0f, -10.0f}, {10.0f, 40.0f, 10.0f});
  scene_.Add(box);
  options_.passSwitches = ~0x100u;
  MakeView({0.0f, 120.0f, -100.0f}, kRenderInteractive);
  const uint32_t before = device().cascadePassNumber;
  ASSERT_TRUE(device().RenderFrame(nullptr, 0xFF000000u, nullptr));
  EXPECT_EQ(scene_.queries, 0);
  EXPECT_EQ(device().cascadePassNumber, before);
  // A frame inside another never renders shadows either.
  options_.passSwitches = 0xFFFFFFFF;
  MakeView({0.0f, 120.0f, -100.0f}, kRenderInteractive);
  device().renderDepth = 1;
  ASSERT_TRUE(device().RenderFrame(nullptr, 0xFF000000u, nullptr));
  device().renderDepth = 0;
  EXPECT_EQ(scene_.queries, 0);
}

// Items that cast their own shadows replace the scene's casters.
TEST_F(SubPassTest, ShadowItemsDrawTheirOwnDepth) {
  BoxObject box({-10.0f, 0.0f, -10.0f}, {10.0f, 40.0f, 10.0f});
  class Items : public RenderItems {
   public:
    explicit Items(const BoxObject& box) : box_(box) { castsShadows = true; }
    void Queue() override { box_.Draw(); }
    void QueueDepth() override {
      ++depthQueues;
      box_.Draw();
    }
    Box3 GetBox() const override { return box_.Box(); }
    int depthQueues = 0;

   private:
    const BoxObject& box_;
  } items(box);
  MakeView({0.0f, 120.0f, -100.0f}, kRenderFinal);
  device().RenderSunShadows(&items, device().cascadeMatrices);
  EXPECT_EQ(items.depthQueues, 4);
  EXPECT_EQ(scene_.queries, 0);
  const std::array<float, 2> top = CascadeDepth(0, {0.0f, 40.0f, 0.0f});
  EXPECT_LT(top[0], 1.0f);
}

TEST_F(SubPassTest, SpotLightAndSnowDepthMapsOfAnyEdge) {
  BoxObject box({-50.0f, -50.0f, 100.0f}, {50.0f, 50.0f, 120.0f});
  scene_.Add(box);
  MakeView({0.0f, 120.0f, -100.0f}, kRenderInteractive);
  RenderPass* before = CurrentPass();
  for (uint32_t edge : {1u, 8192u}) {
    gpu::Texture texture;
    gpu::View shaderView;
    gpu::View depthView;
    ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR16Typeless, edge, edge, &texture, nullptr,
                                     &shaderView, &depthView, false, 0, nullptr, 0, 0),
              gpu::Status::kOk);
    Matrix projection;
    projection.SetPerspective(90.0f * kDegrees, 1.0f, 1.0f, 1000.0f);
    RenderShadowDepthView(depthView, Matrix(), projection, static_cast<int>(edge), 90.0f * kDegrees,
                          1000.0f, 1.0f);
    EXPECT_EQ(CurrentPass(), before);
    // The box fills the light's view centre; the far corner stays at the cleared depth.
    std::array<float, 1> depth{};
    ASSERT_TRUE(gpu::ReadPixels(shaderView, edge / 2, edge / 2, 1, 1,
                                std::as_writable_bytes(std::span(depth))));
    EXPECT_LT(depth[0], 1.0f) << edge;
    if (edge > 1) {
      ASSERT_TRUE(gpu::ReadPixels(shaderView, edge - 1, edge - 1, 1, 1,
                                  std::as_writable_bytes(std::span(depth))));
      EXPECT_EQ(depth[0], 1.0f);
    }
  }
  EXPECT_EQ(scene_.lastLightBox.maxZ, 1000.0f);

  gpu::Texture snow;
  gpu::View snowShader;
  gpu::View snowDepth;
  ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR16Typeless, 1024, 1024, &snow, nullptr,
                                   &snowShader, &snowDepth, false, 0, nullptr, 0, 0),
            gpu::Status::kOk);
  Matrix projection;
  projection.SetPerspective(90.0f * kDegrees, 1.0f, 1.0f, 1000.0f);
  RenderSnowDepth(snowDepth, Matrix(), projection, 1.0f, 1000.0f);
  EXPECT_EQ(CurrentPass(), before);
  std::array<float, 1> depth{};
  ASSERT_TRUE(
      gpu::ReadPixels(snowShader, 512, 512, 1, 1, std::as_writable_bytes(std::span(depth))));
  EXPECT_LT(depth[0], 1.0f);
}

TEST_F(SubPassTest, MirrorViewReflectsAboutThePlane) {
  MakeView({0.0f, 60.0f, -200.0f}, kRenderInteractive);
  const PassRect whole{0, 0, kSize, kSize};
  struct Case {
    Plane plane;
    Point3 point;
    Point3 reflected;
  };
  // Horizontal mirrors reflect about a plane 0.1 above themselves; vertical ones about the
  // plane itself.
  const Case cases[] = {
      {{0.0f, 1.0f, 0.0f, 0.0f}, {3.0f, 10.0f, 4.0f}, {3.0f, -9.8f, 4.0f}},
      {{0.0f, 0.0f, -1.0f, 50.0f}, {1.0f, 2.0f, 10.0f}, {1.0f, 2.0f, 90.0f}},
  };
  for (const Case& c : cases) {
    const MirrorView mirror = ComputeMirrorView(pass_, whole, c.plane);
    // The mirrored view sees the point where the pass's view sees its reflection.
    Point3 seen;
    Point3 expected;
    mirror.view.TransformCoord(seen, c.point);
    pass_.view.TransformCoord(expected, c.reflected);
    EXPECT_NEAR(seen.x, expected.x, 1e-2f);
    EXPECT_NEAR(seen.y, expected.y, 1e-2f);
    EXPECT_NEAR(seen.z, expected.z, 1e-2f);
  }
}

// A red box above a horizontal mirror: the mirror pass shows it upside down below the mirror
// line, and nothing where the box itself stands.
TEST_F(SubPassTest, MirroredBoxMatchesTheGoldenPicture) {
  BoxObject box({-15.0f, 20.0f, -15.0f}, {15.0f, 50.0f, 15.0f});
  SetFrameQueue([&box] { box.Draw(); });
  MakeView({0.0f, 60.0f, -200.0f}, kRenderInteractive);
  Box3 mirrorBox;
  mirrorBox.AddPoint({-100.0f, -1.0f, -100.0f});
  mirrorBox.AddPoint({100.0f, 0.0f, 100.0f});
  const gpu::View* output = set_->outputView;
  ASSERT_TRUE(RenderMirror(mirrorBox, {0.0f, 1.0f, 0.0f, 0.0f}));
  EXPECT_EQ(CurrentPass(), &pass_);
  EXPECT_EQ(set_->outputView, output);

  const std::array<int, 2> reflection = PixelOf({0.0f, -35.0f, 0.0f});
  const std::array<int, 2> real = PixelOf({0.0f, 35.0f, 0.0f});
  EXPECT_GT(ColourAt(reflection[0], reflection[1])[0], 200);
  EXPECT_EQ(ColourAt(real[0], real[1])[0], 0);

  std::vector<std::byte> pixels(kSize * kSize * 4);
  ASSERT_TRUE(gpu::ReadPixels(set_->colour.renderTargetView, 0, 0, kSize, kSize, pixels));
  platform::Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const size_t i = static_cast<size_t>((y * kSize + x) * 4);
      image.SetPixel(x, y,
                     {static_cast<uint8_t>(pixels[i]), static_cast<uint8_t>(pixels[i + 1]),
                      static_cast<uint8_t>(pixels[i + 2]), 255});
    }
  kit::ExpectGolden(image, std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "mirrored_box.png");
}

TEST_F(SubPassTest, MirrorOffScreenOrSeenFromBehindRendersNothing) {
  int frames = 0;
  SetFrameQueue([&frames] { ++frames; });
  MakeView({0.0f, 60.0f, -200.0f}, kRenderInteractive);
  Box3 behind;  // wholly behind the camera
  behind.AddPoint({-10.0f, 0.0f, -400.0f});
  behind.AddPoint({10.0f, 20.0f, -390.0f});
  EXPECT_FALSE(RenderMirror(behind, {0.0f, 0.0f, 1.0f, 395.0f}));
  Box3 aside;  // far to the left, outside the view
  aside.AddPoint({-5000.0f, 0.0f, 0.0f});
  aside.AddPoint({-4900.0f, 10.0f, 10.0f});
  EXPECT_FALSE(RenderMirror(aside, {1.0f, 0.0f, 0.0f, 4900.0f}));
  Box3 facingAway;  // in view, but its back faces the camera
  facingAway.AddPoint({-20.0f, 0.0f, 0.0f});
  facingAway.AddPoint({20.0f, 40.0f, 1.0f});
  EXPECT_FALSE(RenderMirror(facingAway, {0.0f, 0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(CurrentPass(), &pass_);
  EXPECT_TRUE(RenderMirror(facingAway, {0.0f, 0.0f, -1.0f, 0.0f}));
  EXPECT_EQ(frames, 1);
}

// The frame lets the shader that holds the mirrors render them, once, in the outermost frame.
TEST_F(SubPassTest, FrameRendersMirrorsThroughTheirShader) {
  // The mirror-mask entry renders the frame's mirrors; with no scene none are queued.
  EXPECT_NE(dynamic_cast<MirrorRenderer*>(GetShader(153)), nullptr);
  MakeView({0.0f, 60.0f, -200.0f}, kRenderInteractive);
  EXPECT_TRUE(device().RenderFrame(nullptr, 0, nullptr));
}

// The scene's mirror queued for the frame: its reflection reaches the reflection image through
// its mask (the box upside down below the mirror line, the fade in the alpha); the rest of the
// image keeps what it held.
TEST_F(SubPassTest, QueuedMirrorsReachTheReflectionImageThroughTheirMask) {
  BoxObject box({-15.0f, 20.0f, -15.0f}, {15.0f, 50.0f, 15.0f});
  SetFrameQueue([&box] { box.Draw(); });
  MakeView({0.0f, 60.0f, -200.0f}, kRenderInteractive);
  const float positions[4][3] = {
      {-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100}};
  const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  MaskRenderGeom mask(positions, 4, indices, 6);
  MirrorMaskShader* mirrors = GetMirrorMaskShader();
  ASSERT_NE(mirrors, nullptr);
  scene_.mirrors = [&] {
    MirrorDescription mirror;
    mirror.box.AddPoint({-100.0f, 0.0f, -100.0f});
    mirror.box.AddPoint({100.0f, 0.0f, 100.0f});
    mirror.fade = 1.0f;
    mirror.mask = &mask;
    mirrors->QueueMirror(mirror);
  };
  const float blue[4] = {0.0f, 0.0f, 1.0f, 0.0f};
  gpu::ClearRenderTarget(set_->Reflection().renderTargetView, blue);
  mirrors->RenderMirrors();
  scene_.mirrors = nullptr;
  EXPECT_EQ(mirrors->groupsRendered, 1);
  EXPECT_TRUE(mirrors->Queue().Empty());
  EXPECT_EQ(CurrentPass(), &pass_);
  auto pixel = [&](Point3 world) {
    const std::array<int, 2> at = PixelOf(world);
    std::array<uint8_t, 4> texel{};
    EXPECT_TRUE(gpu::ReadPixels(set_->Reflection().shaderResourceView, at[0], at[1], 1, 1,
                                std::as_writable_bytes(std::span(texel))));
    return texel;
  };
  const std::array<uint8_t, 4> reflected = pixel({0.0f, -35.0f, 0.0f});
  EXPECT_GT(reflected[0], 150);
  EXPECT_LT(reflected[2], 100);
  EXPECT_EQ(reflected[3], 255);
  const std::array<uint8_t, 4> above = pixel({0.0f, 35.0f, 0.0f});
  EXPECT_EQ(above[0], 0);
  EXPECT_EQ(above[2], 255);
  EXPECT_EQ(above[3], 0);
}

}  // namespace
}  // namespace caldrix
