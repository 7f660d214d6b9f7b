// The plan pictures of linear and radial dimensions, against their goldens (llvmpipe).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "annotation/annotationfixture.h"
#include "annotation/cadradialdim.h"
#include "render/device/renderpass.h"
#include "render/viewtest.h"

namespace caldrix::test {
namespace {

class DimensionPictureTest : public AnnotationTestOf<ShaderViewTest> {
 protected:
  static std::string GoldenOf(const char* name) {
    return std::string(CALDRIX_SOURCE_DIR) + "/tests/annotation/data/" + name;
  }
  // Small heads and texts, so that several dimensions fit the 128-pixel picture; lengths in
  // inches.
  static std::vector<Prop> LinearLook(int arrow) {
    return {Prop(CadDim::kArrowStyleProp, std::to_string(arrow), Prop::kListBox),
            Prop(CadDim::kArrowSizeProp, "10", Prop::kFloat),
            Prop(CadDim::kLineStyleProp, "1,1.0000,1,C4278190080,0", Prop::kLineStyle),
            Prop(CadDim::kTextProp, "<>", 17),
            Prop(CadDim::kUnitsProp, "2", Prop::kListBox),
            Prop(CadDim::kAlignProp, "0", Prop::kListBox),
            Prop(CadDim::kTextHeightProp, "12", Prop::kFloat)};
  }
  static std::vector<Prop> RadialLook(int arrow, int align) {
    return {Prop(CadRadialDim::kArrowStyleProp, std::to_string(arrow), Prop::kListBox),
            Prop(CadRadialDim::kArrowSizeProp, "10", Prop::kFloat),
            Prop(CadRadialDim::kCenterMarkProp, "1", Prop::kCheck),
            Prop(CadRadialDim::kRadiusLineProp, "1", Prop::kCheck),
            Prop(CadRadialDim::kLineStyleProp, "1,1.0000,1,C4278190080,0", Prop::kLineStyle),
            Prop(CadRadialDim::kTextProp, "R <>", 17),
            Prop(CadRadialDim::kUnitsProp, "2", Prop::kListBox),
            Prop(CadRadialDim::kAlignProp, std::to_string(align), Prop::kListBox),
            Prop(CadRadialDim::kTextHeightProp, "12", Prop::kFloat)};
  }
  void RenderAndCompare(const std::vector<Object*>& drawn, const char* golden) {
    TopDown(kPassPlan, 100.0f);
    const float ground[4] = {0.55f, 0.7f, 0.45f, 1.0f};
    Render(
        [&] {
          for (Object* object : drawn) object->Draw();
        },
        ground);
    EXPECT_TRUE(platform::testkit::ExpectGolden(ReadColour(), GoldenOf(golden), 2, 0.01));
  }
};

// One dimension per starter head, a short one with its heads outside and a turned one.
TEST_F(DimensionPictureTest, LinearDimensionsWithEveryHeadMatchTheirPicture) {
  std::vector<Object*> drawn;
  auto add = [&](const std::array<Point3, 4>& p, int arrow) {
    auto* dim = dynamic_cast<CadDim*>(table.CreateObject(CadDim::TypeId));
    dim->Setup(p, LinearLook(arrow));
    dim->Update();
    drawn.push_back(dim);
  };
  for (int arrow = 1; arrow <= 5; ++arrow) {
    const float z = 95.0f - 25.0f * static_cast<float>(arrow);
    add({Point3{-70, 0, z - 8}, {-70, 0, z}, {70, 0, z}, {70, 0, z - 8}}, arrow);
  }
  add({Point3{-80, 0, -60}, {-80, 0, -52}, {-66, 0, -52}, {-66, 0, -60}}, 1);
  add({Point3{30, 0, -98}, {25, 0, -93}, {65, 0, -53}, {70, 0, -58}}, 1);
  RenderAndCompare(drawn, "linear_plan_golden.png");
}

// Radial dimensions with inline and horizontal texts, a leader to the left and a short one.
TEST_F(DimensionPictureTest, RadialDimensionsMatchTheirPicture) {
  std::vector<Object*> drawn;
  auto add = [&](const Point3& c, const Point3& p1, const Point3& p2, int arrow, int align) {
    auto* dim = dynamic_cast<CadRadialDim*>(table.CreateObject(CadRadialDim::TypeId));
    dim->SetupFromDefaults(c, p1, p2, RadialLook(arrow, align));
    dim->Update();
    drawn.push_back(dim);
  };
  add({-60, 0, 60}, {-35, 0, 70}, {-5, 0, 85}, 1, CadRadialDim::kInline);
  add({60, 0, 10}, {40, 0, 25}, {5, 0, 40}, 2, CadRadialDim::kHorizontal);
  add({-50, 0, -40}, {-25, 0, -50}, {-22, 0, -51}, 4, CadRadialDim::kInline);
  add({0, 0, -70}, {25, 0, -70}, {35, 0, -85}, 5, CadRadialDim::kHorizontal);
  RenderAndCompare(drawn, "radial_plan_golden.png");
}

}  // namespace
}  // namespace caldrix::test
