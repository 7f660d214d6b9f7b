// The plan pictures of outlines, clouds, the compass, the lot boundary and overlays (llvmpipe).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "drawing/cadcloud.h"
#include "drawing/cadshape.h"
#include "drawing/compass.h"
#include "drawing/drawingfixture.h"
#include "drawing/lotboundary.h"
#include "drawing/overlay.h"
#include "objects/proptemplates.h"
#include "objects/resourceregistries.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "platform/testing/testkit.h"
#include "render/device/renderpass.h"
#include "render/textures/texture.h"
#include "render/viewtest.h"
#include "scene/planshadows.h"

namespace caldrix::test {
namespace {

class DrawingPictureTest : public FamilyTest<RegisterDrawing, ShaderViewTest> {
 protected:
  static std::string GoldenOf(const char* name) {
    return std::string(CALDRIX_SOURCE_DIR) + "/tests/drawing/data/" + name;
  }
  // A filled square of `side` at (x, z) with two square holes, in `style`.
  CadShape* HoledSquare(float x, float z, float side, const char* style, const char* transparency) {
    auto* shape = dynamic_cast<CadShape*>(table.CreateObject(CadShape::TypeId));
    if (!shape) return nullptr;
    shape->InitFromPoints(Square(x, z, side), Corners(4), true, 0.0f, {});
    const float hole = side / 5;
    AddHole(shape->outline, Square(x + hole, z + hole, hole));
    AddHole(shape->outline, Square(x + 3 * hole, z + 3 * hole, hole, true));
    shape->SetProp(CadShape::kLineStyleProp, style, nullptr);
    shape->SetProp(CadShape::kTransparencyProp, transparency, nullptr);
    shape->Update();
    return shape;
  }
};

// Five outlines with two holes each, one per line pattern (3 inches wide, in five colours);
// a smooth outline as the tool makes it; a half see-through outline over the third; a cloud
// along a triangle.
TEST_F(DrawingPictureTest, OutlinesInEveryLineStyleAndACloudMatchTheirPicture) {
  std::vector<Object*> drawn;
  const char* styles[] = {"1,3.0000,1,C4278190080,0", "2,3.0000,1,C4278190335,0",
                          "3,3.0000,0,C4278255360,0", "4,3.0000,2,C4294901760,0",
                          "5,3.0000,1,C4278222976,0"};
  for (int i = 0; i < 5; ++i) {
    CadShape* shape =
        HoledSquare(-95.0f + 38.0f * static_cast<float>(i), 40.0f, 34.0f, styles[i], "0");
    ASSERT_NE(shape, nullptr);
    drawn.push_back(shape);
  }
  // A smooth outline with the creation template's look (white, a hairline).
  {
    auto* spline = dynamic_cast<CadShape*>(table.CreateObject(CadShape::TypeId));
    spline->InitFromPoints(Square(-90, -40, 40), std::vector<int32_t>(4, 1), true, 0.0f,
                           GetPropTemplate(CadShape::TypeId));
    spline->Update();
    drawn.push_back(spline);
  }
  CadShape* glass = HoledSquare(-30.0f, 10.0f, 60.0f, "1,1.0000,1,C4278190080,0", "50");
  ASSERT_NE(glass, nullptr);
  drawn.push_back(glass);
  auto* cloud = dynamic_cast<CadCloud*>(table.CreateObject(CadCloud::TypeId));
  ASSERT_NE(cloud, nullptr);
  cloud->InitFromOutline(
      {{-90, 0, -90}, {90, 0, -90}, {0, 0, -10}}, Corners(3), true, 70.0f,
      {Prop(CadCloud::kSpacingProp, "24", Prop::kFloat),
       Prop(CadCloud::kVariationProp, "40", Prop::kFloat),
       Prop(CadCloud::kLineStyleProp, "1,2.0000,1,C4278190335,0", Prop::kLineStyle)});
  cloud->Update();
  drawn.push_back(cloud);

  TopDown(kPassPlan, 100.0f);
  // A ground-green background, so that white fills and see-through ones show.
  const float ground[4] = {0.55f, 0.7f, 0.45f, 1.0f};
  Render(
      [&] {
        for (Object* object : drawn) object->Draw();
      },
      ground);
  EXPECT_TRUE(
      platform::testkit::ExpectGolden(ReadColour(), GoldenOf("drawing_plan_golden.png"), 2, 0.01));
  // Nothing in perspective.
  TopDown(kPassPerspective, 100.0f);
  Render(
      [&] {
        for (Object* object : drawn) object->Draw();
      },
      ground);
  const platform::Image perspective = ReadColour();
  EXPECT_EQ(perspective.Pixel(64, 64), perspective.Pixel(10, 10));
}

// A symbol's display opacity fades the fill and line; its display height moves them, still on
// top of the plan.
TEST_F(DrawingPictureTest, DisplayOpacityAndElevationReachTheDrawing) {
  CadShape* shape = HoledSquare(-50.0f, -50.0f, 100.0f, "1,3.0000,1,C4278190080,0", "0");
  ASSERT_NE(shape, nullptr);
  const float ground[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  const struct {
    float opacity;
    float elevation;
    int brightness;  // of the fill's middle, 0..255
  } cases[] = {{1.0f, CadObject::kNoDisplayElevation, 255},
               {0.0f, CadObject::kNoDisplayElevation, 0},
               {1.0f, 48.0f, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opacity);
    shape->DisplayOpacity = c.opacity;
    shape->DisplayElevation = c.elevation;
    TopDown(kPassPlan, 100.0f);
    Render([&] { shape->Draw(); }, ground);
    EXPECT_NEAR(ReadColour().Pixel(kSize / 2, kSize / 2).r, c.brightness, 2);
  }
}

// A filled outline casts its plan shadow one offset along the shadow direction; a half
// see-through one and a cloud cast none.
TEST_F(DrawingPictureTest, AFilledOutlineCastsItsPlanShadowAndASeeThroughOneDoesNot) {
  CadShape* solid = HoledSquare(-80.0f, 10.0f, 50.0f, "1,2.0000,1,C4278190080,0", "0");
  CadShape* glass = HoledSquare(10.0f, 10.0f, 50.0f, "1,2.0000,1,C4278190080,0", "50");
  auto* cloud = dynamic_cast<CadCloud*>(table.CreateObject(CadCloud::TypeId));
  ASSERT_NE(solid, nullptr);
  ASSERT_NE(glass, nullptr);
  ASSERT_NE(cloud, nullptr);
  cloud->InitFromOutline({{-60, 0, -80}, {40, 0, -80}, {-10, 0, -30}}, Corners(3), true, 70.0f,
                         {Prop(CadCloud::kSpacingProp, "24", Prop::kFloat),
                          Prop(CadCloud::kVariationProp, "40", Prop::kFloat)});
  cloud->Update();
  std::vector<Object*> drawn{solid, glass, cloud};
  for (Object* object : drawn) {
    object->advFlags |= Object::kAdvOwnPlanShadowSize;
    object->planShadowOffset = 12.0f;
  }
  Settings settings;
  settings.PlanShadowsEnabled = true;
  settings.PlanShadowDarkness = 45;
  settings.PlanShadowsUseCustomDir = true;
  settings.PlanShadowsCustomDir = 0;  // towards +x
  PlanShadows shadows;
  PlanShadows::FrameInputs inputs;
  inputs.renderOrder = &drawn;
  inputs.settings = &settings;
  const float ground[4] = {0.55f, 0.7f, 0.45f, 1.0f};
  // The plan from 500 inches up: the shadows are for eyes nearer the ground than the default
  // view's 1,000.
  TopDown(kPassPlan, 100.0f, kRenderInteractive, 500.0f);
  auto frame = [&] {
    Render(
        [&] {
          for (Object* object : drawn) object->Draw();
          shadows.Draw(inputs);
        },
        ground);
    return ReadScene();
  };
  // The first frames build the shadows; later ones show them at full strength.
  inputs.now = 10.0f;
  frame();
  shadows.MarkDirty(inputs.now - 5.0f, 0.0f);
  const platform::Image picture = frame();
  EXPECT_TRUE(platform::testkit::ExpectGolden(picture, GoldenOf("drawing_plan_shadows_golden.png"),
                                              2, 0.01));
  // Ground pixels just beyond each outline's +x side (x + side + half the offset).
  auto pixelOf = [&](float x, float z) {
    return picture.Pixel(static_cast<int>((x + 100.0f) / 200.0f * kSize),
                         static_cast<int>((100.0f - z) / 200.0f * kSize));
  };
  const int open = pixelOf(95.0f, 95.0f).g;
  EXPECT_LE(pixelOf(-80.0f + 50.0f + 6.0f, 35.0f).g, open * 9 / 10) << "the filled outline's";
  EXPECT_NEAR(pixelOf(10.0f + 50.0f + 6.0f, 35.0f).g, open, 3) << "none of the see-through one";
}

// The compass lies in the plan at its place and size (this fixture has no picture library, so
// it shows as the white of a missing picture) beside a lot boundary in its dark blue line.
TEST_F(DrawingPictureTest, TheCompassAndALotBoundaryShowInThePlan) {
  Settings settings;
  settings.LoadProgramSettings();
  settings.CompassPos = {40, 0, 0};
  settings.CompassSize = 100.0f;
  settings.CompassAngle = 0.0f;
  auto* compass = dynamic_cast<Compass*>(table.CreateObject(Compass::TypeId));
  ASSERT_NE(compass, nullptr);
  compass->Update();
  auto* lot = dynamic_cast<LotBoundary*>(table.CreateObject(LotBoundary::TypeId));
  ASSERT_NE(lot, nullptr);
  lot->InitFromPoints(Square(-90, -90, 120), Corners(4), true,
                      GetPropTemplate(LotBoundary::TypeId));
  lot->Update();
  TopDown(kPassPlan, 100.0f);
  const float ground[4] = {0.55f, 0.7f, 0.45f, 1.0f};
  Render(
      [&] {
        lot->Draw();
        compass->Draw();
      },
      ground);
  const platform::Image plan = ReadColour();
  const platform::Color background = plan.Pixel(2, kSize / 2);
  EXPECT_NE(plan.Pixel(kSize * 7 / 10, kSize / 2), background) << "the compass's middle";
  EXPECT_EQ(plan.Pixel(kSize * 7 / 10, kSize / 10), background) << "beyond its size";
  EXPECT_NE(plan.Pixel(kSize / 20, kSize / 2), background) << "the lot's left edge";
  table.QueueDelete(compass);
  table.QueueDelete(lot);
  table.FlushDeletes();
}

// An overlay of the library's site plan drawing lies in the plan as the drawing's page, at its
// place and in the proportions of the page: white paper with the drawing's ink, the ground
// beyond it. The drawing and its picture are read from the source tree's data library.
TEST_F(DrawingPictureTest, AnOverlayShowsItsDrawingsPage) {
  platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
  SuperFileMgr files;
  SetSuperFileMgr(&files);
  ResourceRegistries registries;
  SetResourceRegistries(&registries);
  Settings settings;
  settings.LoadProgramSettings();
  auto* overlay = dynamic_cast<Overlay*>(table.CreateObject(Overlay::TypeId));
  ASSERT_NE(overlay, nullptr);
  std::vector<Prop> values = GetPropTemplate(Overlay::TypeId);
  PutProp(values, Prop(Overlay::kPlanPictureProp, "data\\overlay\\siteplan.cxt", Prop::kTexture));
  PutProp(values, Prop(Overlay::kWidthProp, "176", Prop::kFloat));
  overlay->SetFromTemplate({0, 0, 0}, values, std::nullopt);
  overlay->Update();
  ASSERT_NE(overlay->drawing(), nullptr);
  EXPECT_NEAR(overlay->Length, 176.0f * 8.5f / 11.0f, 0.5f);
  TopDown(kPassPlan, 100.0f);
  const float ground[4] = {0.55f, 0.7f, 0.45f, 1.0f};
  Render([&] { overlay->Draw(); }, ground);
  // The page needs the view at rest: the second frame shows it.
  Render([&] { overlay->Draw(); }, ground);
  const platform::Image plan = ReadColour();
  const platform::Color background = plan.Pixel(1, 1);
  int paper = 0, ink = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const platform::Color c = plan.Pixel(x, y);
      if (c.r > 235 && c.g > 235 && c.b > 235) ++paper;
      if (c.r < 110 && c.g < 110 && c.b < 110) ++ink;
    }
  }
  EXPECT_GT(paper, kSize * kSize / 8) << "the page's paper";
  EXPECT_GT(ink, 20) << "the drawing's lines and labels";
  EXPECT_EQ(plan.Pixel(kSize / 2, 2), background) << "beyond the page's length";
  table.QueueDelete(overlay);
  table.FlushDeletes();
  // The well-known textures made while this test's registries were in place go with them.
  ReleaseDefaultTextures();
  SetResourceRegistries(nullptr);
  SetSuperFileMgr(nullptr);
  platform::SetProgramFolder({});
}

}  // namespace
}  // namespace caldrix::test
