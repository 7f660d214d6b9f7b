#include "view/tools/zoomrecttool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "objects/resourceregistries.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "render/shaders/lines/lineshaders.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"
#include "view/tools/toolfixture.h"
#include "view/tools/toolhandles.h"

namespace caldrix::test {
namespace {

class NavToolTest : public ToolTest {
 protected:
  void Perspective() {
    view.SetCamera(View::kPerspective, {500, 400, -500}, {500, 0, 500});
    view.SetViewKind(View::kPerspective, true);
  }
  void Plan() {
    view.SetCamera(View::kPlan, {1500, 1000, 1500}, {1500, 0, 1500});
    view.SetViewKind(View::kPlan, true);
  }
};

// Each left-drag tool moves the camera from the camera at the press, by the whole movement.
TEST_F(NavToolTest, LeftDragsMoveTheCameraAndReleaseEndsThem) {
  for (int index : {1, 2, 4}) {
    SCOPED_TRACE(index);
    Perspective();
    manager->SetTool(index, 0);
    const ViewRecord before = view.CurrentRecord();
    EXPECT_TRUE(manager->OnLButtonDown({400, 300}));
    EXPECT_TRUE(viewport.capture);
    EXPECT_TRUE(manager->OnMouseMove({430, 340}));
    const ViewRecord first = view.CurrentRecord();
    EXPECT_TRUE(first.eye.x != before.eye.x || first.eye.y != before.eye.y ||
                first.eye.z != before.eye.z);
    // Back at the press point: the camera at the press again (not incremental).
    manager->OnMouseMove({400, 300});
    EXPECT_NEAR(view.CurrentRecord().eye.x, before.eye.x, 0.01f);
    EXPECT_NEAR(view.CurrentRecord().eye.z, before.eye.z, 0.01f);
    // The wheel rests while the tool drags.
    EXPECT_FALSE(manager->OnMouseWheel({400, 300}, 1));
    EXPECT_TRUE(manager->OnLButtonUp({400, 300}));
    EXPECT_FALSE(viewport.capture);
    EXPECT_FALSE(manager->OnMouseMove({500, 300}));
    EXPECT_FALSE(manager->OnLButtonUp({500, 300}));
  }
}

TEST_F(NavToolTest, TheOrbitToolsPressDoesNothingInThePlan) {
  Plan();
  manager->SetTool(4, 0);
  EXPECT_TRUE(manager->OnLButtonDown({400, 300}));
  EXPECT_FALSE(viewport.capture);
}

TEST_F(NavToolTest, AZoomRectangleZoomsOnlyWhenBothSidesExceedEightPixels) {
  struct Case {
    WindowPoint from, to;
    bool zooms;
  } cases[] = {
      {{100, 100}, {109, 109}, true},
      {{100, 100}, {108, 120}, false},
      {{100, 100}, {120, 108}, false},
      {{109, 109}, {100, 100}, true},
  };
  for (const Case& c : cases) {
    Plan();
    manager->SetTool(3, 0);
    const float height = view.CurrentRecord().eye.y;
    manager->OnLButtonDown(c.from);
    manager->OnMouseMove(c.to);
    EXPECT_TRUE(manager->OnLButtonUp(c.to));
    EXPECT_EQ(view.CurrentRecord().eye.y != height, c.zooms) << c.to.x << "," << c.to.y;
  }
}

TEST_F(NavToolTest, AClippedZoomRectangleIsDrawnClippedAndZoomsOnItsOwnCorners) {
  Plan();
  manager->SetTool(3, 0);
  auto& tool = static_cast<ZoomRectTool&>(Current());
  int rect[4];
  EXPECT_FALSE(tool.ClippedRect(rect));
  manager->OnLButtonDown({700, 500});
  manager->OnMouseMove({900, 650});
  ASSERT_TRUE(tool.ClippedRect(rect));
  EXPECT_EQ(rect[0], 700);
  EXPECT_EQ(rect[1], 500);
  EXPECT_EQ(rect[2], 800);
  EXPECT_EQ(rect[3], 600);
  // The zoom uses the unclipped corners: the box centre lies at the middle of 700..900.
  Point3 start, end;
  view.GetPickRay({800, 575}, start, end);
  manager->OnLButtonUp({900, 650});
  EXPECT_NEAR(view.CurrentRecord().target.x, start.x, 1.0f);
  EXPECT_NEAR(view.CurrentRecord().target.z, start.z, 1.0f);
}

// The same over a render device and the data library's pictures, in an interactive pass of the
// viewport's size.
class NavToolDrawTest : public NavToolTest {
 protected:
  static void SetUpTestSuite() {
    GetRenderInputs() = RenderInputs();
    device_ = new RenderDevice();
    device_->Create(nullptr, 64, 64);
    CreateShaders();
  }
  static void TearDownTestSuite() {
    ReleaseShaders();
    delete device_;
    device_ = nullptr;
  }
  void SetUp() override {
    NavToolTest::SetUp();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    files = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files.get());
    registries = std::make_unique<ResourceRegistries>();
    SetResourceRegistries(registries.get());
    RenderPass::InitDefault(pass, kPassPlan, 800, 600);
    RenderPass::Apply(&pass);
    BeginShaderFrame();
  }
  void TearDown() override {
    EndShaderFrame();
    RenderPass::Apply(&device_->DefaultPass());
    ReleaseDefaultTextures();
    SetResourceRegistries(nullptr);
    registries.reset();
    SetSuperFileMgr(nullptr);
    files.reset();
    platform::SetProgramFolder({});
    NavToolTest::TearDown();
  }
  // The queued sprites' pixel rectangles {left, top, right, bottom}, in order.
  std::vector<std::array<float, 4>> Sprites() {
    std::vector<std::array<float, 4>> out;
    auto& shader = dynamic_cast<SpriteUIShader&>(*GetShader(72));
    for (ShaderItem* item = shader.Queue().Head(); item; item = item->next) {
      const float* m = static_cast<SpriteUIItem*>(item)->constants.placement;
      // The placement is stored transposed: x scale, x offset in the first row.
      const float cx = (m[3] + 1.0f) * 400.0f, cy = (1.0f - m[7]) * 300.0f;
      const float hx = std::fabs(m[0]) * 400.0f + std::fabs(m[1]) * 400.0f;
      const float hy = std::fabs(m[5]) * 300.0f + std::fabs(m[4]) * 300.0f;
      out.push_back({cx - hx, cy - hy, cx + hx, cy + hy});
    }
    return out;
  }

  // The queued bands of the selection line shader, each as its vertices' floats (x, y, v, u).
  std::vector<std::vector<float>> Bands() {
    std::vector<std::vector<float>> out;
    auto& shader = dynamic_cast<SelLineShader&>(*GetShader(70));
    for (ShaderItem* item = shader.Queue().Head(); item; item = item->next) {
      const auto& band = *static_cast<SelLineItem*>(item);
      std::vector<float> floats(band.vertexCount * 4);
      if (band.buffer) {
        std::span<std::byte> bytes(reinterpret_cast<std::byte*>(floats.data()),
                                   floats.size() * sizeof(float));
        EXPECT_TRUE(platform::gpu::ReadBuffer(*band.buffer, band.offset, bytes));
      }
      out.push_back(std::move(floats));
    }
    return out;
  }

  RenderPass pass;
  std::unique_ptr<SuperFileMgr> files;
  std::unique_ptr<ResourceRegistries> registries;
  static inline RenderDevice* device_ = nullptr;
};

// While a rectangle is dragged it is drawn clipped to the viewport: the fill, then the outline
// (the rubber band, a closed band on the selection line) on the clipped edges. Nothing shows
// before the press or in a pass other than the view's own.
TEST_F(NavToolDrawTest, TheZoomRectangleIsDrawnClippedToTheViewport) {
  Plan();
  manager->SetTool(3, 0);
  manager->Draw();
  EXPECT_TRUE(Sprites().empty());
  EXPECT_TRUE(Bands().empty());
  manager->OnLButtonDown({700, 500});
  manager->OnMouseMove({900, 650});
  pass.mask = kRenderFinal;
  manager->Draw();
  EXPECT_TRUE(Sprites().empty());
  EXPECT_TRUE(Bands().empty());
  pass.mask = kRenderInteractive;
  manager->Draw();
  const auto sprites = Sprites();
  ASSERT_EQ(sprites.size(), 1u);
  const std::array<float, 4> fill = {700, 500, 800, 600};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(sprites[0][i], fill[i], 0.01f) << i;
  // The band's corners on the clipped edges' pixel centres.
  const std::vector<std::vector<float>> bands = Bands();
  ASSERT_EQ(bands.size(), 1u);
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  for (size_t v = 0; v + 3 < bands[0].size(); v += 4) {
    const float x = bands[0][v], y = bands[0][v + 1];
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  // 4 pixels wide about its centre line.
  EXPECT_NEAR(top + 2.0f, 500.5f, 0.01f);
  EXPECT_NEAR(right - 2.0f, 800.5f, 0.01f);
  EXPECT_NEAR(left + 2.0f, 700.5f, 0.01f);
  EXPECT_NEAR(bottom - 2.0f, 600.5f, 0.01f);
}

TEST_F(NavToolDrawTest, HandlesAreDrawnOnTheirCornersOfABoxLargeEnough) {
  const ToolHandles handles(96);
  const float box[4] = {100, 100, 200, 180};
  handles.Draw(ToolHandles::kScale, box, false);
  handles.Draw(ToolHandles::kRotate, box, true);  // hidden
  const float small[4] = {100, 100, 131, 131};
  handles.Draw(ToolHandles::kRotate, small, false);
  handles.Draw(3, box, false);  // no such handle
  handles.Draw(ToolHandles::kRotate, box, false);
  // The 32-pixel pictures at a quarter of their width: 8 pixels either way of the corner.
  const auto sprites = Sprites();
  ASSERT_EQ(sprites.size(), 2u);
  const std::array<float, 4> scale = {192, 92, 208, 108};
  const std::array<float, 4> rotate = {92, 92, 108, 108};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(sprites[0][i], scale[i], 0.01f) << i;
    EXPECT_NEAR(sprites[1][i], rotate[i], 0.01f) << i;
  }
  auto& shader = dynamic_cast<SpriteUIShader&>(*GetShader(72));
  EXPECT_EQ(static_cast<SpriteUIItem*>(shader.Queue().Head())->texture.get(),
            GetDefaultTexture(kScaleHandleTexture)->view.get());
}

TEST_F(NavToolTest, ToolsAnswerTheirViewsTextsAndTopics) {
  struct Case {
    int index, command, topic;
    bool plan, perspective;
  } cases[] = {
      {1, 1703, 227, true, true},
      {2, 1712, 351, true, true},
      {3, 1713, 349, true, false},
      {4, 1702, 221, false, true},
  };
  for (const Case& c : cases) {
    Tool& tool = *manager->tool(c.index);
    EXPECT_EQ(tool.GetCommandId(), c.command);
    EXPECT_EQ(tool.GetHelpTopic(), c.topic);
    EXPECT_EQ(tool.SupportsView(View::kPlan), c.plan);
    EXPECT_EQ(tool.SupportsView(View::kPerspective), c.perspective);
  }
}

}  // namespace
}  // namespace caldrix::test
