/*
 * Exercises the horizontal dimension chain and the vertical dimension from creation through
 * editing, moving, saving and reloading. Objects come from the fixture's table by type id, are
 * filled from points, property values or saved key lines, and are then updated so that derived
 * data such as ground points, texts and boxes can be read. Unit settings are state shared by the
 * tests: some cases change them, and the fixture saves and restores them around each test. Further
 * cases cover arrow length and visibility per render pass, and how the drawing tool closes a
 * chain.
 */
#include "annotation/dimension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "annotation/annotationfixture.h"
#include "annotation/dimensiontool.h"
#include "annotation/vertdim.h"
#include "foundation/text/unitformat.h"
#include "objects/prop.h"
#include "render/device/renderpass.h"

namespace caldrix::test {
namespace {

class DimensionTest : public AnnotationTest {
 protected:
  void SetUp() override {
    AnnotationTest::SetUp();
    units_ = GetUnitSettings();
  }
  void TearDown() override {
    // Restored before the base teardown, because a test that calls SetUnitSettings would otherwise
    // pass its units on to the tests that follow.
    SetUnitSettings(units_);
    AnnotationTest::TearDown();
  }
  Dimension* Make(const std::vector<Point3>& points) {
    auto* d = dynamic_cast<Dimension*>(table.CreateObject(Dimension::TypeId));
    if (!d) return nullptr;
    d->InitFromTool(points);
    d->Update();
    return d;
  }
  template <typename Kind>
  Kind* Loaded(const std::vector<std::string>& lines) {
    // The stream is owned here and lent to the reader as a raw pointer, so it is declared first
    // and outlives the reader.
    std::unique_ptr<DynMemStream> in = StreamOf(lines);
    PersistStream reader(in.get(), PersistStream::kRead);
    auto* object = dynamic_cast<Kind*>(table.CreateObject(Kind::TypeId));
    object->Load(reader);
    // Load is followed by Update so that callers can read derived values such as segment texts and
    // the box straight away.
    object->Update();
    return object;
  }
  // The whole line has to match, prefix included: "Version=102" would not be found in
  // "#101#Version=102".
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
      if (l == line) return true;
    return false;
  }

  UnitSettings units_;
};

TEST_F(DimensionTest, KeysAreSavedLoadedAndSavedAgainUnchanged) {
  Dimension* d = Make({{0, 0, 0}, {120, 0, 0}, {120, 0, 96}});
  ASSERT_NE(d, nullptr);
  d->SetProp(Dimension::kTextRow, "A <>\nB", nullptr);
  d->SetProp(Dimension::kUnitsRow, "4", nullptr);
  d->SetProp(Dimension::kWalkthroughRow, "1", nullptr);
  d->Update();
  const std::vector<std::string> first = SavedLines(*d);
  EXPECT_TRUE(Has(first, "#101#Version=102"));
  EXPECT_TRUE(Has(first, "#101#Tervalo=1"));
  // 4294967040 is 0xFFFFFF00; with its red and blue bytes exchanged it becomes 0xFF00FFFF. The
  // text colour 0xFFFFFFFF reads the same either way, so only the line colour can show whether the
  // exchange happens.
  EXPECT_TRUE(Has(first, "LineColor=4294967040")) << "red and blue exchanged";
  EXPECT_TRUE(Has(first, "TextColor=4294967295"));
  EXPECT_TRUE(Has(first, "Elevation=48"));
  EXPECT_TRUE(Has(first, "Units=4"));
  // The line break is written as a backspace character, which keeps the value on one line of the
  // file. Loading has to turn it back, as the check on again->text shows.
  EXPECT_TRUE(Has(first, "Text=A <>\bB"));
  auto* again = Loaded<Dimension>(first);
  // Comparing whole vectors covers the order of the lines as well as their content, so a key that
  // is lost, added or moved between the two saves fails here.
  EXPECT_EQ(SavedLines(*again), first);
  EXPECT_EQ(again->lineColor, Dimension::kDefaultLineColor);
  std::string row;
  again->GetProp(Dimension::kLineColorRow, row, nullptr);
  EXPECT_EQ(row, "4294967040") << "the colour rows carry red and blue exchanged";
  EXPECT_EQ(again->text, "A <>\nB");
  EXPECT_TRUE(again->showInWalkthrough);
}

TEST_F(DimensionTest, MissingKeysGiveTheirDefaults) {
  auto* d = Loaded<Dimension>({"#101#Version=102"});
  // A missing key is not the same as a new object's default: a new dimension starts with
  // kDefaultLineColor, but a file without the key loads 0. The text colour does fall back to its
  // default.
  EXPECT_EQ(d->lineColor, 0u) << "a missing line colour is transparent black";
  EXPECT_EQ(d->textColor, Dimension::kDefaultTextColor);
  EXPECT_EQ(d->text, "<>");
  EXPECT_EQ(d->elevation, 0.0f);
  EXPECT_FALSE(d->showInWalkthrough);
  EXPECT_TRUE(d->SegmentTexts().empty()) << "no points, no segment";
  auto* v = Loaded<VertDim>({"Version=100"});
  EXPECT_EQ(v->text, "") << "the vertical dimension's missing text is empty";
  EXPECT_EQ(v->height, 0.0f);
  EXPECT_EQ(v->lineColor, 0u);
  EXPECT_LE(v->arrowSize, 1.0f);
  // The height is 0 here, so the box would be flat without the least height it is given.
  EXPECT_FLOAT_EQ(v->GetBox3().maxY - v->GetBox3().minY, VertDim::kLeastBoxHeight);
}

TEST_F(DimensionTest, TheLineRunsLevelAtTheElevationWithExtensionLinesFromTheGround) {
  Dimension* d = Make({{0, 0, 0}, {100, 0, 0}, {100, 0, 50}});
  ASSERT_EQ(d->groundPoints.size(), 3u);
  EXPECT_FLOAT_EQ(d->LineHeight(), 48.0f);
  for (const Point3& p : d->outline.outline.points) EXPECT_FLOAT_EQ(p.y, 48.0f);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(d->groundPoints[i].y, 0.0f);
    // The extension lines end 6 above the dimension line: 48 + 6 = 54.
    EXPECT_FLOAT_EQ(d->topPoints[i].y, 54.0f);
  }
  // Absolute height: the ground is taken at 0 whatever lies there.
  d->advFlags |= Object::kAdvAbsoluteHeight;
  // Setting the row does not clamp, unlike a vertical drag, which stops at 3600.
  d->SetProp(Dimension::kElevationRow, "-5000", nullptr);
  d->Update();
  EXPECT_FLOAT_EQ(d->elevation, -5000.0f) << "a row stores any elevation";
  EXPECT_FLOAT_EQ(d->LineHeight(), -5000.0f);
  EXPECT_FLOAT_EQ(d->groundPoints[0].y, 0.0f);
  // With the line at -5000 the ground points at 0 are the highest part, so they set the top of the
  // box.
  EXPECT_FLOAT_EQ(d->GetBox3().maxY, 0.0f);
}

TEST_F(DimensionTest, EachSegmentHasOneTextOfItsPlanLength) {
  SetUnitSettings({false, 0, true});
  // The middle point is raised by 20 so that plan length and true length differ: the segments are
  // 36 and 48 in plan, but about 41.2 and 52 through space.
  Dimension* d = Make({{0, 0, 0}, {36, 20, 0}, {36, 0, 48}});
  const struct {
    const char* text;
    int units;
    std::vector<std::string> shown;
  } cases[] = {
      {"<>", 2, {"36\"", "48\""}},
      {"L = <> !", 2, {"L = 36\" !", "L = 48\" !"}},
      {"beze změny", 2, {"beze změny", "beze změny"}},
      {"<>", 4, {"0.91 m", "1.22 m"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    d->SetProp(Dimension::kTextRow, c.text, nullptr);
    d->SetProp(Dimension::kUnitsRow, std::to_string(c.units), nullptr);
    d->Update();
    EXPECT_EQ(d->SegmentTexts(), c.shown);
  }
}

TEST_F(DimensionTest, AVerticalMoveClampsTheElevationAndOtherMovesKeepTheHeight) {
  Dimension* d = Make({{0, 0, 0}, {100, 0, 0}});
  // The elevation starts at 48, so the drag asks for 5048 and is held at 3600. It is read without
  // an Update, so the move itself must store it.
  d->TranslateFrom(Matrix::Identity, d->GetPivot(), {0, 5000, 0}, true, false);
  EXPECT_FLOAT_EQ(d->elevation, 3600.0f);
  // The y part of 99 is ignored when the move is not vertical; only x and z reach the ground
  // points.
  d->TranslateFrom(Matrix::Identity, d->GetPivot(), {10, 99, 20}, false, false);
  d->Update();
  EXPECT_FLOAT_EQ(d->groundPoints[0].x, 10.0f);
  EXPECT_FLOAT_EQ(d->groundPoints[0].z, 20.0f);
  EXPECT_FLOAT_EQ(d->elevation, 3600.0f);
}

TEST_F(DimensionTest, ArrowsAre16PixelsOnScreenAnd6InchesIn3D) {
  RenderPass pass;
  pass.kind = kPassPlan;
  pass.pixelSize = 2.5f;
  // In the plan the length follows the zoom: 16 pixels x 2.5 units per pixel = 40. In the
  // perspective pass the same pixel size has no effect.
  EXPECT_FLOAT_EQ(DimensionArrowLength(pass), 40.0f);
  pass.kind = kPassPerspective;
  EXPECT_FLOAT_EQ(DimensionArrowLength(pass), 6.0f);
  // The 3D views: always on screen, the movie frames only with the walkthrough flag.
  pass.mask = kRenderInteractive;
  EXPECT_TRUE(ShouldDrawDimensionIn3D(pass, false));
  pass.mask = kRenderCapture;
  EXPECT_FALSE(ShouldDrawDimensionIn3D(pass, false));
  EXPECT_TRUE(ShouldDrawDimensionIn3D(pass, true));
  pass.mask = kRenderInteractive;
  // The walkthrough purpose counts as a movie even with the interactive mask, so the flag decides
  // again. The pass is still the perspective one set above.
  pass.renderPurpose = kPurposeWalkthrough;
  EXPECT_FALSE(ShouldDrawDimensionIn3D(pass, false));
  EXPECT_TRUE(ShouldDrawDimensionIn3D(pass, true));
  pass.renderPurpose = kPurposeDesignView;
  pass.kind = kPassPlan;
  EXPECT_FALSE(ShouldDrawDimensionIn3D(pass, true)) << "not a 3D pass";
}

TEST_F(DimensionTest, TheVerticalDimensionsArrowsFollowItsHeight) {
  auto* v = dynamic_cast<VertDim*>(table.CreateObject(VertDim::TypeId));
  ASSERT_NE(v, nullptr);
  VertDim::BuildPropTemplate();
  std::vector<Prop> values = GetPropTemplate(VertDim::TypeId);
  SetUnitSettings({true, 0, true});
  PutProp(values, Prop(VertDim::kUnitsRow, "4", Prop::kListBox));
  const struct {
    float height;
    float arrow;
    const char* shown;
  } cases[] = {{48, 6, "1.22 m"}, {8, 2, "0.2 m"}, {2, 0.5f, "5.08 cm"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    SetPropValueFloat(values, VertDim::kHeightRow, c.height);
    v->InitFromTool({10, 0, 20}, values);
    v->Update();
    EXPECT_FLOAT_EQ(v->arrowSize, c.arrow);
    EXPECT_EQ(v->displayText, c.shown);
    EXPECT_GE(v->GetBox3().maxY - v->GetBox3().minY, VertDim::kLeastBoxHeight);
  }
  // A vertical drag changes the height, never below 1; a sideways one moves the position.
  v->TranslateFrom(Matrix::Identity, v->GetPivot(), {0, -500, 0}, true, false);
  EXPECT_FLOAT_EQ(v->height, 1.0f);
  v->TranslateFrom(Matrix::Identity, v->GetPivot(), {5, 0, -5}, false, false);
  EXPECT_FLOAT_EQ(v->pos.x, 15.0f);
  EXPECT_FLOAT_EQ(v->pos.z, 15.0f);
  // Turning and scaling move the position about the centre; the height stays.
  v->RotateAbout(Matrix::Identity, {0, 0, 0}, {10, 0, 0}, 0.0f, 3.14159265f);
  EXPECT_NEAR(v->pos.x, -10.0f, 1e-4f);
  EXPECT_NEAR(v->pos.z, 0.0f, 1e-4f);
  // Turning and scaling start from the position passed in, not from the current pos: (10, 0, 4)
  // comes out as (20, 0, 8), although pos was near (-10, 0, 0) before the call.
  v->ScaleAbout(Matrix::Identity, {0, 0, 0}, {10, 0, 4}, {1, 1, 1}, {1, 1, 1});
  EXPECT_FLOAT_EQ(v->pos.x, 20.0f);
  EXPECT_FLOAT_EQ(v->pos.z, 8.0f);
  EXPECT_FLOAT_EQ(v->height, 1.0f);
}

// The line stays upright: no scale or turn handles; and it has no frame in the plan.
TEST_F(DimensionTest, TheVerticalDimensionOffersOnlyMovesAndNoPlanFrame) {
  auto* v = Loaded<VertDim>({"Version=100"});
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->AllowsHandle(4));
  EXPECT_FALSE(v->AllowsHandle(5));
  EXPECT_TRUE(v->AllowsHandle(0));
  v->Update();
  // The 3D box must hold something first; otherwise the empty plan bounds below could merely mean
  // that no geometry was built.
  ASSERT_FALSE(v->GetBox3().IsEmpty());
  RenderPass pass;
  pass.kind = kPassPlan;
  pass.passNumber = 7;
  EXPECT_TRUE(v->GetPlanBounds(pass).IsEmpty());
}

TEST_F(DimensionTest, VerticalDimensionKeysAreSavedLoadedAndSavedAgainUnchanged) {
  auto* v = dynamic_cast<VertDim*>(table.CreateObject(VertDim::TypeId));
  VertDim::BuildPropTemplate();
  v->InitFromTool({12.5f, 0, -7}, GetPropTemplate(VertDim::TypeId));
  v->SetProp(VertDim::kElevationRow, "10", nullptr);
  v->Update();
  const std::vector<std::string> first = SavedLines(*v);
  EXPECT_TRUE(Has(first, "Version=100"));
  // The elevation of 10 is kept apart from the position, whose y stays 0 in the file.
  EXPECT_TRUE(Has(first, "Pos=12.5,0,-7"));
  EXPECT_TRUE(Has(first, "LineColor=4294967040"));
  EXPECT_TRUE(Has(first, "Height=48"));
  EXPECT_TRUE(Has(first, "Tervalo=0")) << "level 0 for this kind";
  auto* again = Loaded<VertDim>(first);
  EXPECT_EQ(SavedLines(*again), first);
  EXPECT_FLOAT_EQ(again->elevation, 10.0f);
}

TEST_F(DimensionTest, EndingTheChainOnItsFirstPointReturnsToIt) {
  // Derives from the tool to set points_ and call FillFromPoints directly, so the chain is tested
  // without any clicks or view.
  struct Probe : AddDimensionTool {
    bool Fill(Object& made, const std::vector<Point3>& points, bool closed) {
      points_ = points;
      return FillFromPoints(made, closed);
    }
  } tool;
  auto* d = dynamic_cast<Dimension*>(table.CreateObject(Dimension::TypeId));
  ASSERT_TRUE(tool.Fill(*d, {{0, 0, 0}, {50, 0, 0}, {50, 0, 50}}, true));
  d->Update();
  // Closing appends the first point again, so 3 points become 4 and give 3 segments.
  EXPECT_EQ(d->groundPoints.size(), 4u);
  EXPECT_EQ(d->SegmentTexts().size(), 3u);
  // The same object is filled a second time: the new points replace the old ones, or more than 3
  // would be counted.
  ASSERT_TRUE(tool.Fill(*d, {{0, 0, 0}, {50, 0, 0}, {50, 0, 50}}, false));
  d->Update();
  EXPECT_EQ(d->groundPoints.size(), 3u);
}

}  // namespace
}  // namespace caldrix::test
