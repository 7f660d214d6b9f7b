#include "annotation/cadradialdim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "annotation/annotationfixture.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/text/unitformat.h"
#include "objects/geometryservices.h"
#include "outline/outlinegeometryservices.h"
#include "render/shaders/lines/wideline.h"

namespace caldrix::test {
namespace {

class CadRadialDimTest : public AnnotationTest {
 protected:
  void SetUp() override {
    AnnotationTest::SetUp();
    units_ = GetUnitSettings();
    SetUnitSettings({true, 0, true});
  }
  void TearDown() override {
    SetUnitSettings(units_);
    AnnotationTest::TearDown();
  }
  // A radial dimension with the creation template's settings, `text` and `align`.
  CadRadialDim* MakeRadial(const Point3& c, const Point3& p1, const Point3& p2,
                           const std::string& text, int align = CadRadialDim::kInline) {
    auto* dim = dynamic_cast<CadRadialDim*>(table.CreateObject(CadRadialDim::TypeId));
    if (!dim) return nullptr;
    std::vector<Prop> values = GetPropTemplate(CadRadialDim::TypeId);
    PutProp(values, Prop(CadRadialDim::kTextProp, text, 17));
    PutProp(values, Prop(CadRadialDim::kAlignProp, std::to_string(align), Prop::kListBox));
    dim->SetupFromDefaults(c, p1, p2, values);
    dim->Update();
    return dim;
  }
  CadRadialDim* Loaded(const std::vector<std::string>& lines) {
    std::unique_ptr<DynMemStream> in = StreamOf(lines);
    PersistStream reader(in.get(), PersistStream::kRead);
    auto* dim = dynamic_cast<CadRadialDim*>(table.CreateObject(CadRadialDim::TypeId));
    dim->Load(reader);
    dim->Update();
    return dim;
  }
  static std::vector<Point3> PieceEnds(const CadRadialDim& dim, size_t k) {
    return dim.Pieces()[k]->Curves()[0];
  }
  UnitSettings units_;
};

TEST_F(CadRadialDimTest, TheTextShowsThePlanRadiusInItsUnits) {
  // The template's text is "R <>"; heights never count.
  CadRadialDim* dim = MakeRadial({0, 0, 0}, {100, 40, 0}, {300, 0, 100}, "R <>");
  ASSERT_NE(dim, nullptr);
  EXPECT_FLOAT_EQ(dim->MeasuredRadius(), 100.0f);
  EXPECT_EQ(dim->displayText.GetPlainText(), "R 2.54 m");
  const struct {
    const char* text;
    int units;
    const char* shown;
  } cases[] = {{"<>", 0, "2.54 m"}, {"Ø 2×<>", 3, "Ø 2×8'-4\""}, {"bez míry", 0, "bez míry"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CadRadialDim* other = MakeRadial({0, 0, 0}, {0, 0, 100}, {200, 0, 200}, c.text);
    other->SetProp(CadRadialDim::kUnitsProp, std::to_string(c.units), nullptr);
    other->Update();
    EXPECT_EQ(other->displayText.GetPlainText(), c.shown);
  }
  // The template's own default text.
  const int row = FindPropIndex(GetPropTemplate(CadRadialDim::TypeId), CadRadialDim::kTextProp);
  ASSERT_GE(row, 0);
  EXPECT_EQ(GetPropTemplate(CadRadialDim::TypeId)[static_cast<size_t>(row)].value, "R <>");
}

TEST_F(CadRadialDimTest, AShortLeaderTurnsTheArrowOutwardWithOnlyATail) {
  // A = 24, w = 0.1: a leader of exactly 48.1 keeps its arrow inward (the test is strict).
  const struct {
    float leader;
    bool reversed;
  } cases[] = {{0.0f, true}, {30.0f, true}, {48.1f, false}, {100.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leader);
    CadRadialDim* dim = MakeRadial({0, 0, 0}, {100, 0, 0}, {100 + c.leader, 0, 0}, "");
    EXPECT_EQ(dim->ArrowReversed(), c.reversed);
    // Leader, then the centre mark's two arms and the radius line.
    ASSERT_EQ(dim->Pieces().size(), 4u);
    const std::vector<Point3> leader = PieceEnds(*dim, 0);
    if (c.reversed) {
      // Outside the circle, from 1.5 A out to the back of the reversed head.
      EXPECT_NEAR(leader[0].x, 100.0f - 24.0f, 1e-3f);
      EXPECT_NEAR(leader[1].x, 100.0f - 36.0f, 1e-3f);
    } else {
      EXPECT_NEAR(leader[1].x, 100.0f + c.leader, 1e-3f) << "no text: up to the leader's end";
      EXPECT_NEAR(leader[0].x, 124.0f, 1e-3f) << "cut at the filled head's back";
    }
  }
  CadRadialDim* bare = MakeRadial({0, 0, 0}, {100, 0, 0}, {300, 0, 0}, "");
  EXPECT_TRUE(bare->textBox.empty());
  EXPECT_FLOAT_EQ(bare->textAngle, 0.0f);
  bare->SetProp(CadRadialDim::kCenterMarkProp, "0", nullptr);
  bare->SetProp(CadRadialDim::kRadiusLineProp, "0", nullptr);
  bare->Update();
  EXPECT_EQ(bare->Pieces().size(), 1u) << "the leader only";
  EXPECT_GT(bare->Bounds.minX, 50.0f) << "the bounds no longer reach the centre";
  bare->SetProp(CadRadialDim::kCenterMarkProp, "2", nullptr);
  EXPECT_TRUE(bare->showCenterMark) << "any number above 0 is on";
}

TEST_F(CadRadialDimTest, TextStandsAtTheLeaderEndAndNeverReadsUpsideDown) {
  // Horizontal: the box starts at P2 for a leader to the right and ends there to the left,
  // with a landing line as wide as the box.
  CadRadialDim* right =
      MakeRadial({0, 0, 0}, {100, 0, 0}, {300, 0, 100}, "R <>", CadRadialDim::kHorizontal);
  CadRadialDim* left =
      MakeRadial({0, 0, 0}, {-100, 0, 0}, {-300, 0, 100}, "R <>", CadRadialDim::kHorizontal);
  ASSERT_EQ(right->textBox.size(), 4u);
  EXPECT_GT(right->textBox[0].x, 299.0f);
  EXPECT_LT(left->textBox[1].x, -299.0f + 1.0f);
  const std::vector<Point3> landing = PieceEnds(*left, 1);
  EXPECT_NEAR(landing[0].x - landing[1].x, left->textBox[1].x - left->textBox[0].x, 1e-3f);
  // Inline: turned with the leader, half round past 91 degrees only.
  for (float degrees : {0.0f, 45.0f, 90.0f, 91.0f, 92.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE(degrees);
    const float a = degrees * kPiF / 180.0f;
    const Point3 p1{50, 0, 0};
    CadRadialDim* dim =
        MakeRadial({0, 0, 0}, p1, p1 + Point3{400 * std::cos(a), 0, -400 * std::sin(a)}, "R <>");
    float angle = dim->textAngle;
    while (angle > kPiF) angle -= 2 * kPiF;
    while (angle < -kPiF) angle += 2 * kPiF;
    EXPECT_LE(std::fabs(angle), 1.5882497f + 1e-4f);
  }
}

TEST_F(CadRadialDimTest, KeysAreSavedLoadedAndSavedAgainUnchangedAndOldRecordsRead) {
  CadRadialDim* dim = MakeRadial({10, 0, 20}, {110, 0, 20}, {260, 0, 120}, "R <>");
  dim->SetProp(CadRadialDim::kArrowStyleProp, "5", nullptr);
  dim->SetProp(CadRadialDim::kRadiusLineProp, "0", nullptr);
  dim->SetProp(CadRadialDim::kUnitsProp, "4", nullptr);
  dim->Update();
  const std::vector<std::string> first = SavedLines(*dim);
  CadRadialDim* again = Loaded(first);
  EXPECT_EQ(SavedLines(*again), first);
  EXPECT_FALSE(again->showRadiusLine);
  EXPECT_TRUE(again->showCenterMark);
  EXPECT_EQ(again->arrowIndex, 5);
  // Version 99: the text in keys, a line break as character 8, red in the third byte.
  CadRadialDim* old = Loaded({"Version=99", "ArrowName=Nothing", "Text=R\b<>", "Font=Arial",
                              "TextAlign=1", "TextHeight=10", "TextColor=255", "ShowCenterMark=1"});
  EXPECT_EQ(old->text.GetPlainText(), "R\n<>");
  EXPECT_EQ(old->text.GetColor(), 0x00FF0000u);
  EXPECT_EQ(old->arrowIndex, 0);
  EXPECT_EQ(old->arrowSize, 0.0f);
  EXPECT_TRUE(old->showCenterMark);
  EXPECT_FALSE(old->showRadiusLine);
  EXPECT_EQ(old->GetWorldPoints().size(), 3u);
}

// The circle point dragged alone onto an arc takes the arc's centre; dragged off it the
// centre goes back; undo brings both points back and redo the edit, the centre included. The
// centre and the leader end move no other point.
TEST_F(CadRadialDimTest, DraggingTheCirclePointOntoAnArcMovesTheCentreAndUndoBringsItBack) {
  // Point edits reach the outline through the program's outline services.
  OutlineGeometryServices geometry;
  SetGeometryServices(&geometry);
  struct Uninstall {
    ~Uninstall() { SetGeometryServices(nullptr); }
  } uninstall;
  CadRadialDim* dim = MakeRadial({0, 0, 0}, {100, 0, 0}, {150, 0, 50}, "R <>");
  ASSERT_NE(dim, nullptr);
  const int32_t circlePoint = SubObjectId::Make(1, 0);
  dim->outline.selection = {circlePoint};
  const std::unique_ptr<ShapeSubObjectInfo> before(dim->NewSubObjectInfo(circlePoint));
  const std::unique_ptr<ShapeSubObjectInfo> after(dim->NewSubObjectInfo(circlePoint));
  ASSERT_NE(dynamic_cast<RadialDimPointInfo*>(before.get()), nullptr);
  Matrix move;
  move.TranslateXYZ(200, 0, 0);
  // Onto the arc of a circle about (400, 0, 50).
  dim->TakeArcCentre({400, 0, 50});
  dim->ApplyShapeEdit(move, *before, *after, false);
  dim->Update();
  auto points = dim->GetWorldPoints();
  EXPECT_NEAR(points[0].x, 400.0f, 1e-3);
  EXPECT_NEAR(points[0].z, 50.0f, 1e-3);
  EXPECT_NEAR(points[1].x, 300.0f, 1e-3);
  EXPECT_NEAR(dim->MeasuredRadius(), std::hypot(100.0f, 50.0f), 1e-2);
  // Off the arc again: the centre where the drag began.
  dim->ApplyShapeEdit(move, *before, *after, false);
  EXPECT_NEAR(dim->GetWorldPoints()[0].x, 0.0f, 1e-3);
  dim->TakeArcCentre({400, 0, 50});
  dim->ApplyShapeEdit(move, *before, *after, false);
  // Undo, then redo.
  EXPECT_TRUE(dim->RestoreSubObject(*before));
  points = dim->GetWorldPoints();
  EXPECT_NEAR(points[0].x, 0.0f, 1e-3);
  EXPECT_NEAR(points[0].z, 0.0f, 1e-3);
  EXPECT_NEAR(points[1].x, 100.0f, 1e-3);
  EXPECT_TRUE(dim->RestoreSubObject(*after));
  points = dim->GetWorldPoints();
  EXPECT_NEAR(points[0].x, 400.0f, 1e-3);
  EXPECT_NEAR(points[1].x, 300.0f, 1e-3);
  // The leader end's drag leaves the centre alone, arc or not.
  const int32_t leaderEnd = SubObjectId::Make(2, 0);
  dim->outline.selection = {leaderEnd};
  const std::unique_ptr<ShapeSubObjectInfo> end(dim->NewSubObjectInfo(leaderEnd));
  const std::unique_ptr<ShapeSubObjectInfo> endAfter(dim->NewSubObjectInfo(leaderEnd));
  dim->TakeArcCentre({-500, 0, 0});
  dim->ApplyShapeEdit(move, *end, *endAfter, false);
  points = dim->GetWorldPoints();
  EXPECT_NEAR(points[0].x, 400.0f, 1e-3);
  EXPECT_NEAR(points[2].x, 350.0f, 1e-3);
}

}  // namespace
}  // namespace caldrix::test
