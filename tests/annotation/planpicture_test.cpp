// The plan pictures of linear and radial dimensions, against their goldens (llvmpipe).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "annotation/annotationfixture.h"
#include "annotation/cad3dlabel.h"
#include "annotation/cadradialdim.h"
#include "objects/resourceregistries.h"
#include "render/textures/texture.h"
#include "foundation/math/pickrecord.h"
#include "render/device/renderpass.h"
#include "render/viewtest.h"

namespace caldrix::test {
namespace {

// Renders dimensions from above and compares the picture with a stored one, so the looks below and
// the coordinates in the tests are part of the goldens: changing any of them calls for new
// pictures.
class DimensionPictureTest : public AnnotationTestOf<ShaderViewTest> {
 protected:
  // Built on the source folder, so the goldens are found whatever directory the test is run from.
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
  // Uses the same head size, line and text height as LinearLook, with the centre mark and radius
  // line switched on and the measured value set behind an "R".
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
    // The points given by both picture tests lie within 100 of the origin in x and z; keep to that
    // range when adding a dimension.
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
    // Update has to run before the object is drawn, since it builds the geometry from the values
    // just set.
    dim->Update();
    drawn.push_back(dim);
  };
  for (int arrow = 1; arrow <= 5; ++arrow) {
    // The five lines are stacked 25 apart, from z = 70 for arrow 1 down to z = -30 for arrow 5.
    const float z = 95.0f - 25.0f * static_cast<float>(arrow);
    // The two inner points are the ends of the dimension line; the outer two are the measured
    // points, here 8 below it.
    add({Point3{-70, 0, z - 8}, {-70, 0, z}, {70, 0, z}, {70, 0, z - 8}}, arrow);
  }
  // The line is only 14 long, less than two heads of 10, so the heads have to go outside.
  add({Point3{-80, 0, -60}, {-80, 0, -52}, {-66, 0, -52}, {-66, 0, -60}}, 1);
  // The line runs from (25, -93) to (65, -53), 40 in both x and z, which turns it by 45 degrees.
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
  // The last two points are only (3, -1) apart, about 3.2 units, which makes this the short
  // leader.
  add({-50, 0, -40}, {-25, 0, -50}, {-22, 0, -51}, 4, CadRadialDim::kInline);
  add({0, 0, -70}, {25, 0, -70}, {35, 0, -85}, 5, CadRadialDim::kHorizontal);
  RenderAndCompare(drawn, "radial_plan_golden.png");
}

// A selected dimension is hit anywhere in its box; an unselected one only near its outline
// (sub-object 0) or inside its text box (sub-object -1). Rays straight down in the plan pass.
TEST_F(DimensionPictureTest, SelectedDimensionsArePickedByTheirBoxOthersByOutlineOrText) {
  // The measured points are at z = 60 and the line runs 60 away from them, at z = 0. The pick
  // positions in the table depend on this.
  CadDim* dim = MakeDim({-80, 0, 60}, {80, 0, 60}, 60, "<>");
  ASSERT_NE(dim, nullptr);
  dim->SetProp(CadDim::kTextHeightProp, "40", nullptr);
  dim->SetProp(CadDim::kAlignProp, "2", nullptr);
  dim->SetProp(CadDim::kArrowSizeProp, "8", nullptr);
  dim->Update();
  ASSERT_EQ(dim->textBox.size(), 4u);
  // The text case needs the box to be in its usual place; if the text did not fit there, its
  // position would no longer suit the picks below.
  ASSERT_TRUE(dim->TextFits()) << "below the line, away from the measured points";
  Box3 text;
  for (const Point3& q : dim->textBox) text.AddPoint(q);
  // Two units inside the edge of the box farthest from the line, so that a hit there comes from
  // the text box and not from the outline.
  const float textBottom = text.minZ + 2.0f;
  TopDown(kPassPlan, 100.0f);
  auto pick = [&](float x, float z) {
    // A new record for each pick keeps an earlier hit from carrying over; on a miss hitObject does
    // not point to the dimension.
    PickRecord record({x, 1000, z}, {x, -1000, z}, 0x7FFFFFFF);
    if (dim->AcceptsPick(record)) dim->Pick(record);
    return std::pair<bool, int32_t>(record.hitObject == dim, record.subObjectId);
  };
  const struct {
    const char* what;
    bool selected;
    float x, z;
    bool hit;
    int32_t sub;
  } cases[] = {
      {"near the dimension line", false, 0, -2, true, 0},
      {"between line and measured points", false, 0, 30, false, 0},
      {"inside the text box, below the line", false, 0, textBottom, true, -1},
      {"outside everything", false, 0, 90, false, 0},
      {"selected: inside its box", true, 0, 30, true, -1},
      {"selected: outside its box", true, 0, 95, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dim->SetSelected(c.selected);
    const auto [hit, sub] = pick(c.x, c.z);
    EXPECT_EQ(hit, c.hit);
    // The sub-object is compared only for hits on an unselected dimension, so the -1 in the
    // selected row and the 0 in the rows without a hit are not checked.
    if (hit && !c.selected) {
      EXPECT_EQ(sub, c.sub);
    }
  }
}

// A selected 3D label renders the view through its camera at its frame's picture size; the
// picture stays while only the view-editing tool moves the camera, and deselected the frame
// shows the placeholder again.
TEST_F(DimensionPictureTest, ASelectedThreeDLabelShowsItsCamerasView) {
  ResourceRegistries registries;
  // Set before the label is made and updated, so that the registries are in place when it creates
  // its picture.
  SetResourceRegistries(&registries);
  auto* label = dynamic_cast<Cad3DLabel*>(table.CreateObject(Cad3DLabel::TypeId));
  ASSERT_NE(label, nullptr);
  label->SetupFromTool({{0, 0, 0}, {300, 0, 300}, {600, 0, -100}}, {0, 0, 0},
                       GetPropTemplate(Cad3DLabel::TypeId));
  // The frame is 100 wide and 300 deep. The picture keeps that ratio with a longer side of 512:
  // 512 x 100 / 300 = 170.67, rounded to 171.
  label->SetProp(Cad3DLabel::kWidthProp, "100", nullptr);
  label->SetProp(Cad3DLabel::kDepthProp, "300", nullptr);
  label->SetSelected(true);
  label->Update();
  ASSERT_TRUE(label->ShowsPicture());
  const Texture* picture = label->picture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 171u);
  EXPECT_EQ(picture->height, 512u);
  // All bits are cleared first so that kLiveViewEdit is the only one set at the next Update;
  // another bit left over could be a reason to make a new picture.
  label->ClearDirtyBits(~0u);
  label->MarkDirty(KeyViewOwner::kLiveViewEdit);
  label->Update();
  // Compares addresses: the label must still hold the same texture object.
  EXPECT_EQ(label->picture(), picture);
  label->SetSelected(false);
  label->Update();
  EXPECT_FALSE(label->ShowsPicture());
  // The order matters here. The label is really deleted by the flush while the registries are
  // still set, then the default textures are released, and the global pointer is cleared last,
  // before the local registries go out of scope.
  table.QueueDelete(label);
  table.FlushDeletes();
  ReleaseDefaultTextures();
  SetResourceRegistries(nullptr);
}

}  // namespace
}  // namespace caldrix::test
