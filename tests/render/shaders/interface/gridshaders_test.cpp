#include "render/shaders/interface/gridshaders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/math/angles.h"
#include "mesh/plangeometry.h"
#include "render/shaders/interface/screensprite.h"
#include "render/shaders/interface/textui.h"
#include "render/shaders/lines/wideline.h"
#include "render/viewtest.h"

namespace caldrix {
namespace {

TEST(GridParms, SpacingColoursAndMatrices) {
  Settings settings;
  settings.GridSize = 12.0f;
  settings.GridColor = 0x80FF8000u;
  settings.GridMajorColor = 0xFF0000FFu;
  struct Case {
    int lines;
    float major;
  } cases[] = {{0, 12}, {1, 12}, {5, 60}};
  for (const Case& c : cases) {
    settings.GridMajorLines = c.lines;
    GridParms parms{};
    FillGridParms(parms, settings, 300, 200, Matrix(), Matrix());
    EXPECT_EQ(parms.majorSpacing[3], c.major) << c.lines;
    EXPECT_FLOAT_EQ(parms.majorSpacing[0], 1.0f / c.major) << c.lines;
    EXPECT_FLOAT_EQ(parms.majorSpacing[1], c.major * 30.0f) << c.lines;
    EXPECT_FLOAT_EQ(parms.majorSpacing[2], 1.0f / (c.major * 60.0f)) << c.lines;
    EXPECT_EQ(parms.minorSpacing[3], 12.0f) << c.lines;
  }
  GridParms parms{};
  FillGridParms(parms, settings, 300, 200, Matrix(), GridRotationMatrix(90.0f));
  // Red in the low byte.
  EXPECT_FLOAT_EQ(parms.minorColour[0], 0.0f);
  EXPECT_FLOAT_EQ(parms.minorColour[1], std::pow(128.0f / 255.0f, 2.2f));
  EXPECT_FLOAT_EQ(parms.minorColour[2], 1.0f);
  EXPECT_FLOAT_EQ(parms.minorColour[3], 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(parms.majorColour[0], 1.0f);
  EXPECT_EQ(parms.extents[0], 300.0f);
  EXPECT_EQ(parms.extents[1], 200.0f);
  // Transposed: the rotation's first column is the first row of the block.
  const Matrix rotation = GridRotationMatrix(90.0f);
  EXPECT_FLOAT_EQ(parms.rotation[2], rotation.m[2][0]);
}

// The plane covers the terrain nine times over and lies on the ground; a terrain 2 wide and
// deep skips the scale to its extent.
TEST(GridParms, ThePlaneLiesOnTheGround) {
  Matrix expected;
  expected.ScaleXYZ(9, 9, 1);
  expected.TranslateXYZ(-4, -4, 0);
  expected.RotateX(kHalfPiF);
  EXPECT_TRUE(Matrix::Equals(GridPlaneMatrix(2, 2), expected, 1e-6f));
  const Matrix plane = GridPlaneMatrix(1000, 600);
  Point3 corner{1, 1, 0};
  const Point3 at = corner;
  plane.TransformCoord(corner, at);
  EXPECT_NEAR(corner.y, 0.0f, 1e-3f);
  EXPECT_NEAR(corner.x, 4500 - 4, 1e-2f);
  EXPECT_NEAR(std::fabs(corner.z), 2700 - 4, 1e-2f);
}

class GridShadersTest : public test::ShaderViewTest {
 protected:
  void SetUp() override {
    ShaderViewTest::SetUp();
    GetGridInputs() = GridInputs();
  }
  void TearDown() override {
    GetGridInputs() = GridInputs();
    ShaderViewTest::TearDown();
  }
};

// The grid's own test: shown, printed only when asked, never in the walkthrough's perspective.
TEST_F(GridShadersTest, EnabledForThePassesThatShowIt) {
  Settings settings;
  GridShader& grid = Entry<GridShader>(kShaderGrid);
  struct Case {
    const char* name;
    int kind;
    uint32_t mask;
    bool showGrid, printGrid, printPerspDetail, outputRender, walkthrough;
    bool enabled;
  } cases[] = {
      {"top view", kPassTopDown, kRenderInteractive, true, false, false, false, false, true},
      {"grid hidden", kPassTopDown, kRenderInteractive, false, true, true, false, false, false},
      {"perspective", kPassPerspective, kRenderInteractive, true, false, false, false, false, true},
      {"walkthrough", kPassPerspective, kRenderInteractive, true, false, false, false, true, false},
      {"printed top view", kPassTopDown, kRenderFinal, true, true, false, true, false, true},
      {"printed without PrintGrid", kPassTopDown, kRenderFinal, true, false, true, true, false,
       false},
      {"printed perspective", kPassPerspective, kRenderFinal, true, true, true, true, false, true},
      {"printed perspective without detail", kPassPerspective, kRenderFinal, true, true, false,
       true, false, false},
      {"final perspective on screen", kPassPerspective, kRenderFinal, true, true, true, false,
       false, false},
      {"a sub-pass of a top view", kPassTopDown, kRenderSunShadow, true, false, false, false, false,
       false},
  };
  for (const Case& c : cases) {
    settings.ShowGrid = c.showGrid;
    settings.PrintGrid = c.printGrid;
    settings.PrintPerspDetail = c.printPerspDetail;
    GetGridInputs().outputRender = c.outputRender;
    GetGridInputs().walkthrough = c.walkthrough;
    TopDown(c.kind, 100.0f, c.mask);
    EXPECT_EQ(grid.IsEnabled(), c.enabled) << c.name;
  }
}

// A top view draws the grid on its plane: major lines every 5 minor ones, in the major colour.
TEST_F(GridShadersTest, TopViewsDrawTheGridPlane) {
  Settings settings;
  settings.ShowGrid = true;
  settings.GridSize = 10.0f;
  settings.GridMajorLines = 5;
  settings.GridColor = 0xFF00FF00u;
  settings.GridMajorColor = 0xFF0000FFu;
  GetGridInputs().terrainWidth = 400;
  GetGridInputs().terrainDepth = 400;
  TopDown(kPassTopDown, 64.0f);  // a pixel per inch
  const float black[4] = {0, 0, 0, 1};
  platform::gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, black);
  GetShader(kShaderGrid)->Draw();
  const platform::Image picture = ReadScene();
  // World x = 0 (a major line) is pixel column 64, x = 10 (minor) column 74 and x = 5 (none)
  // column 69; rows 67 to 71 lie between the lines along x.
  int majorRed = 0, minorGreen = 0, between = 0;
  for (int y = 67; y <= 71; ++y) {
    majorRed = std::max(majorRed, static_cast<int>(picture.Pixel(64, y).r));
    minorGreen = std::max(minorGreen, static_cast<int>(picture.Pixel(74, y).g));
    between = std::max(between, static_cast<int>(picture.Pixel(69, y).g));
  }
  EXPECT_GT(majorRed, 120);
  EXPECT_GT(minorGreen, 120);
  EXPECT_LT(between, 60);
}

// In perspective the grid shows where the ground mask marks a surface facing up, at the world
// position each pixel's view depth gives.
TEST_F(GridShadersTest, PerspectiveGridFollowsTheGround) {
  Settings settings;
  settings.ShowGrid = true;
  settings.GridSize = 250.0f;
  settings.GridMajorLines = 4;
  settings.GridColor = 0xFF00FF00u;
  settings.GridMajorColor = 0xFF0000FFu;
  // Looking straight down from y = 1000 through a 90-degree perspective: the ground fills the
  // view at view depth 1000, world x = 0 at column 64, 1000 to each side.
  TopDown(kPassPerspective, 100.0f);
  RenderPassParams params;
  params.kind = kPassPerspective;
  params.mask = kRenderInteractive;
  params.targetSet = set_.get();
  params.camera = {pass_.view, pass_.world};
  Matrix projection;
  projection.m[2][2] = 2000.0f / 1990.0f;
  projection.m[2][3] = 1.0f;
  projection.m[3][2] = -10.0f * 2000.0f / 1990.0f;
  projection.m[3][3] = 0.0f;
  params.projection = projection;
  pass_.Setup(params);
  RenderPass::Apply(&pass_);
  const float black[4] = {0, 0, 0, 1};
  const float up[4] = {0.5f, 1.0f, 0.5f, 1.0f};
  const float depth[4] = {1000.0f, 0, 0, 0};
  platform::gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, black);
  platform::gpu::ClearRenderTarget(set_->Normal().renderTargetView, up);
  platform::gpu::ClearRenderTarget(set_->LinearDepth().renderTargetView, depth);
  GetShader(kShaderGrid)->Draw();
  const platform::Image picture = ReadScene();
  // Row 70 lies between lines along x (world z about -94); column 64 is the major line at x = 0,
  // column 80 the minor one at x = 250, column 72 (x = 125) lies between.
  EXPECT_GT(picture.Pixel(64, 70).r, 120);
  EXPECT_GT(std::max(picture.Pixel(79, 70).g, picture.Pixel(80, 70).g), 120);
  EXPECT_LT(picture.Pixel(72, 70).g, 60);
  EXPECT_LT(picture.Pixel(72, 70).r, 60);
  // Facing sideways, the same surface gets no grid.
  const float side[4] = {1.0f, 0.5f, 0.5f, 1.0f};
  platform::gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, black);
  platform::gpu::ClearRenderTarget(set_->Normal().renderTargetView, side);
  GetShader(kShaderGrid)->Draw();
  EXPECT_LT(ReadScene().Pixel(64, 70).r, 10);
}

// The plan view: the snap grid under wide lines of every join, control-point markers and a
// label with diacritics.
TEST_F(GridShadersTest, GoldenPlanPicture) {
  Settings settings;
  settings.GridSize = 10.0f;
  settings.GridMajorLines = 4;
  settings.GridColor = 0xFFD0D0D0u;
  settings.GridMajorColor = 0xFF909090u;
  GetGridInputs().terrainWidth = 400;
  GetGridInputs().terrainDepth = 400;
  std::vector<std::unique_ptr<WideLine>> lines;
  const uint32_t colours[3] = {0xFF2060C0u, 0xFF20A040u, 0xFF2020D0u};
  for (int corner = 0; corner < 3; ++corner) {
    LineStyle style;
    style.style = corner == 1 ? 3 : 1;
    style.width = 5.0f;
    style.corner = corner;
    style.color = colours[corner];
    const float z = 35.0f - 30.0f * static_cast<float>(corner);
    lines.push_back(std::make_unique<WideLine>(
        style,
        std::vector<std::vector<Point3>>{
            {{-50, 0, z - 10}, {-20, 0, z + 10}, {10, 0, z - 10}, {40, 0, z + 10}}},
        false, kKeepHeight, 0.0f, false, false));
  }
  TopDown(kPassPlan, 64.0f);
  // Pale green, so that the (untextured) white markers show.
  const float pale[4] = {0.75f, 0.85f, 0.75f, 1};
  Render(
      [&] {
        GetPlanGridShader()->AddGrid();
        for (const auto& line : lines) line->Draw(line->Style(), 1.0f);
        DrawControlPointMarker({-50, 0, 25}, 1.0f);
        DrawSelectedControlPointMarker({40, 0, 45}, 1.0f);
        TextRun label;
        label.text = "Výsadba ěščř";
        label.font.face = "Arial";
        label.font.pixelHeight = 16;
        label.colour = 0xFF202020u;
        label.transform[4] = 8;
        label.transform[5] = 100;
        GetTextUIShader()->AddItem(label, {8, 100, 120, 120});
      },
      pale);
  EXPECT_TRUE(platform::testkit::ExpectGolden(
      ReadScene(), std::string(CALDRIX_SOURCE_DIR) + "/tests/render/data/interface_golden.png", 2,
      0.005));
}

}  // namespace
}  // namespace caldrix
