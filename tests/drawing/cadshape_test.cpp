#include "drawing/cadshape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/cadarc.h"
#include "drawing/cadcircle.h"
#include "drawing/cadcurve.h"
#include "drawing/cadellipse.h"
#include "drawing/cadline.h"
#include "drawing/cadpie.h"
#include "drawing/cadrect.h"
#include "drawing/cadroundrect.h"
#include "drawing/drawingfixture.h"
#include "foundation/math/pickrecord.h"
#include "objects/proptemplates.h"

namespace caldrix::test {
namespace {

class CadShapeTest : public DrawingTest {
 protected:
  // A closed 120-inch square at the origin, updated.
  CadShape* Square120(int32_t typeId = CadShape::TypeId, bool clockwise = false) {
    auto* shape = Make<CadShape>(typeId);
    EXPECT_NE(shape, nullptr);
    if (!shape) return nullptr;
    shape->InitFromPoints(Square(0, 0, 120, clockwise), Corners(4), true, 0.0f, {});
    shape->Update();
    return shape;
  }
};

constexpr int32_t kShapeKinds[] = {CadShape::TypeId,   CadLine::TypeId, CadCurve::TypeId,
                                   CadArc::TypeId,     CadPie::TypeId,  CadCircle::TypeId,
                                   CadEllipse::TypeId, CadRect::TypeId, CadRoundRect::TypeId};

// Every kind saves its keys, loads them as the same kind and writes them again unchanged,
// holes, look and all.
TEST_F(CadShapeTest, EveryKindRoundTripsByteForByte) {
  for (const int32_t typeId : kShapeKinds) {
    SCOPED_TRACE(typeId);
    CadShape* shape = Square120(typeId);
    ASSERT_NE(shape, nullptr);
    AddHole(shape->outline, Square(30, 30, 20));
    shape->SetProp(CadShape::kTransparencyProp, "12.5", nullptr);
    shape->SetProp(CadShape::kLineStyleProp, "3,2.5000,2,C4278190335,1", nullptr);
    shape->Update();
    const std::string first = Saved(*shape);
    auto* copy = Make<CadShape>(typeId);
    ASSERT_NE(copy, nullptr);
    LoadFrom(*copy, first);
    copy->Update();
    EXPECT_EQ(Saved(*copy), first);
    EXPECT_STREQ(copy->GetTypeName(), shape->GetTypeName());
    EXPECT_EQ(copy->outline.curves.size(), 2u);
    EXPECT_FLOAT_EQ(copy->Transparency, 12.5f);
    EXPECT_EQ(copy->lineStyle, (LineStyle{3, 2.5f, 2, 1, 0xFF0000FFu}));
    EXPECT_TRUE(copy->IsKindOf(CadShape::TypeId));
    EXPECT_EQ(copy->IsKindOf(CadCircle::TypeId), typeId == CadCircle::TypeId);
  }
}

// The fill covers the outer outline less its holes, faces up whichever way the outline was
// drawn, and is absent for open or fully see-through outlines.
TEST_F(CadShapeTest, FillHonoursHolesWindingAndTransparency) {
  const struct {
    const char* name;
    bool clockwise;
    int holes;
    bool open;
    const char* transparency;
    double area;
  } cases[] = {
      {"counter-clockwise", false, 0, false, "0", 14400.0},
      {"clockwise", true, 0, false, "0", 14400.0},
      {"two holes", false, 2, false, "40", 14400.0 - 2 * 400.0},
      {"open", false, 0, true, "0", 0.0},
      {"transparency 100", false, 0, false, "100", 0.0},
      {"transparency beyond 100", false, 0, false, "250", 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CadShape* shape = Square120(CadShape::TypeId, c.clockwise);
    ASSERT_NE(shape, nullptr);
    if (c.holes > 0) AddHole(shape->outline, Square(20, 20, 20));
    if (c.holes > 1) AddHole(shape->outline, Square(70, 70, 20, true));
    if (c.open) shape->SetProp(CadShape::kClosedProp, "0", nullptr);
    shape->SetProp(CadShape::kTransparencyProp, c.transparency, nullptr);
    shape->Update();
    const FillStats fill = MeasureFill(shape->look.fill());
    EXPECT_NEAR(fill.area, c.area, 1e-2);
    EXPECT_EQ(fill.triangles > 0, c.area > 0.0);
    EXPECT_TRUE(fill.allUp);
  }
}

// A shape made from a curve that winds clockwise in the ground plane still faces up.
TEST_F(CadShapeTest, ClockwiseCurveGivesAnUpwardFill) {
  Curve curve;
  const std::vector<Point3> points = Square(0, 0, 80, true);
  const std::vector<int32_t> types = Corners(points.size());
  curve.SetPoints(points, &types, false);
  auto* shape = Make<CadShape>();
  ASSERT_NE(shape, nullptr);
  shape->InitFromCurve(curve.points, true, 10.0f, {});
  shape->Update();
  const FillStats fill = MeasureFill(shape->look.fill());
  EXPECT_NEAR(fill.area, 6400.0, 1e-2);
  EXPECT_TRUE(fill.allUp);
  EXPECT_FLOAT_EQ(shape->Transparency, 10.0f);
}

TEST_F(CadShapeTest, PlanShadowOnlyBelowThirtyPercent) {
  const struct {
    const char* transparency;
    int casters;
  } cases[] = {{"0", 1}, {"29.9", 1}, {"30", 0}, {"99", 0}, {"100", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.transparency);
    CadShape* shape = Square120();
    ASSERT_NE(shape, nullptr);
    shape->SetProp(CadShape::kTransparencyProp, c.transparency, nullptr);
    shape->Update();
    CountingShadowSink sink;
    shape->look.QueueShadow(sink, shape->Transparency, OutlineLook::kNoElevation);
    EXPECT_EQ(sink.casters, c.casters);
  }
  // A part placed by a symbol casts at the symbol's height.
  CadShape* placed = Square120();
  CountingShadowSink sink;
  placed->look.QueueShadow(sink, 0.0f, 48.0f);
  EXPECT_FLOAT_EQ(sink.lastHeight, 48.0f);
}

// Only changes that reshape the object ask for a rebuild: the same transparency within 1e-5 or
// a new line colour does not.
TEST_F(CadShapeTest, OnlyReshapingEditsMarkDirty) {
  CadShape* shape = Square120();
  ASSERT_NE(shape, nullptr);
  const struct {
    int32_t id;
    const char* value;
    bool dirty;
  } cases[] = {
      {CadShape::kTransparencyProp, "0.000001", false},
      {CadShape::kTransparencyProp, "10", true},
      {CadShape::kLineStyleProp, "1,0.1000,1,C4278255360,0", false},  // colour only
      {CadShape::kLineStyleProp, "2,0.1000,0,C4278255360,2", false},  // pattern, corner, side
      {CadShape::kLineStyleProp, "2,4.0000,0,C4278255360,2", true},   // a new width
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    shape->ClearDirtyBits(0xFFFFFFFFu);
    shape->SetProp(c.id, c.value, nullptr);
    EXPECT_EQ(shape->GetDirtyBits() != 0, c.dirty);
  }
  EXPECT_EQ(shape->lineStyle.color, 0xFF00FF00u) << "the colour is taken without a rebuild";
}

// Opening an outline drops its holes; the undo's extra data brings them back.
TEST_F(CadShapeTest, OpeningDropsHolesAndTheUndoRestoresThem) {
  CadShape* shape = Square120();
  ASSERT_NE(shape, nullptr);
  AddHole(shape->outline, Square(20, 20, 20));
  AddHole(shape->outline, Square(70, 70, 20));
  std::string before;
  PropExtra undo;
  shape->GetProp(CadShape::kClosedProp, before, &undo);
  EXPECT_EQ(before, "1");
  EXPECT_FALSE(undo.GetText(0).empty());
  shape->SetProp(CadShape::kClosedProp, "0", nullptr);
  EXPECT_EQ(shape->outline.curves.size(), 1u);
  EXPECT_FALSE(shape->IsClosed());
  shape->SetProp(CadShape::kClosedProp, before, &undo);
  EXPECT_EQ(shape->outline.curves.size(), 3u);
  EXPECT_TRUE(shape->IsClosed());
  shape->Update();
  EXPECT_NEAR(MeasureFill(shape->look.fill()).area, 14400.0 - 800.0, 1e-2);
}

TEST_F(CadShapeTest, InformationRowsGiveAreaAndPerimeter) {
  CadShape* shape = Square120();
  ASSERT_NE(shape, nullptr);
  std::vector<Prop> rows;
  shape->GetProps(rows);
  const int area = FindPropIndex(rows, CadShape::kAreaProp);
  const int perimeter = FindPropIndex(rows, CadShape::kPerimeterProp);
  ASSERT_GE(area, 0);
  ASSERT_GE(perimeter, 0);
  EXPECT_FALSE(rows[static_cast<size_t>(area)].value.empty());
  EXPECT_EQ(rows[0].id, CadShape::kTitleProp);
  EXPECT_EQ(rows[static_cast<size_t>(FindPropIndex(rows, CadShape::kInfoGroupProp))].unit,
            "CadShape");
  // Open: no area.
  shape->SetProp(CadShape::kClosedProp, "0", nullptr);
  shape->Update();
  rows.clear();
  shape->GetProps(rows);
  EXPECT_TRUE(rows[static_cast<size_t>(FindPropIndex(rows, CadShape::kAreaProp))].value.empty());
}

// Bad outlines and values never break the object: they give no fill or keep the old value.
TEST_F(CadShapeTest, BadInputIsHeld) {
  // An outline without any curve counts as open, with an empty line.
  auto* empty = Make<CadShape>();
  ASSERT_NE(empty, nullptr);
  empty->Update();
  EXPECT_FALSE(empty->IsClosed());
  EXPECT_EQ(empty->look.fill(), nullptr);
  EXPECT_TRUE(empty->outline.outline.points.empty());
  std::vector<Prop> rows;
  empty->GetProps(rows);
  empty->SetProp(CadShape::kClosedProp, "1", nullptr);
  EXPECT_FALSE(empty->IsClosed());

  // A line-style text of the wrong field count keeps the stroke.
  CadShape* shape = Square120();
  shape->SetProp(CadShape::kLineStyleProp, "1,2,3", nullptr);
  EXPECT_EQ(shape->lineStyle, CadShape::kDefaultLineStyle);

  // A self-crossing outline (a bow tie) still fills without failing.
  auto* bow = Make<CadShape>();
  bow->InitFromPoints({{0, 0, 0}, {100, 0, 100}, {100, 0, 0}, {0, 0, 100}}, Corners(4), true, 0.0f,
                      {});
  bow->Update();
  EXPECT_GT(MeasureFill(bow->look.fill()).area, 0.0);

  // More points than one curve can name are refused whole: the outline stays empty.
  std::vector<Point3> many;
  for (int i = 0; i < 100000; ++i)
    many.push_back({static_cast<float>(i % 1000), 0, static_cast<float>(i / 1000)});
  auto* huge = Make<CadShape>();
  huge->InitFromPoints(many, Corners(many.size()), true, 0.0f, {});
  huge->Update();
  EXPECT_TRUE(huge->outline.curves.empty());
  EXPECT_EQ(huge->look.fill(), nullptr);

  // A file without "LineStyle" keeps the constructor's stroke.
  auto* loaded = Make<CadShape>();
  LoadLines(*loaded, {"Version=100", "Transparency=5"});
  EXPECT_EQ(loaded->lineStyle, CadShape::kDefaultLineStyle);
  EXPECT_FLOAT_EQ(loaded->Transparency, 5.0f);
}

// The creation templates open with the kind's own rows, in order.
TEST_F(CadShapeTest, KindTemplatesHoldTheirRows) {
  const struct {
    int32_t typeId;
    std::vector<int32_t> rows;
    const char* noLine;
  } cases[] = {
      {CadShape::TypeId, {11, 12, 13, 23, 24, 25, 27, 28, 29}, "1"},
      {CadLine::TypeId, {11, 12, 24, 25, 27, 28}, "0"},
      {CadCurve::TypeId, {11, 12, 23, 24, 25, 27, 28, 29}, "0"},
      {CadArc::TypeId, {11, 34, 35, 36, 12, 24, 25, 27, 28}, "0"},
      {CadPie::TypeId, {11, 34, 35, 36, 12, 13, 23, 24, 25, 27, 28}, "1"},
      {CadCircle::TypeId, {11, 34, 35, 36, 37, 12, 13, 23, 24, 25, 27, 28}, "1"},
      {CadEllipse::TypeId, {11, 34, 35, 36, 12, 13, 23, 24, 25, 27, 28}, "1"},
      {CadRect::TypeId, {11, 12, 13, 23, 24, 25, 27, 28}, "1"},
      {CadRoundRect::TypeId, {11, 34, 35, 12, 13, 23, 24, 25, 27, 28}, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typeId);
    const std::vector<Prop>& props = GetPropTemplate(c.typeId);
    std::vector<int32_t> ids;
    for (const Prop& prop : props) ids.push_back(prop.id);
    EXPECT_EQ(ids, c.rows);
    const int line = FindPropIndex(props, CadShape::kLineStyleProp);
    ASSERT_GE(line, 0);
    EXPECT_EQ(props[static_cast<size_t>(line)].limits, c.noLine);
    EXPECT_EQ(props[static_cast<size_t>(line)].value, "1,0.1000,1,C4278190080,0");
  }
  // A new curve has no fill until its transparency is lowered.
  EXPECT_FLOAT_EQ(GetPropValueFloat(GetPropTemplate(CadCurve::TypeId), 23, 0.0f), 100.0f);
}

// A ray down onto a filled outline hits its area, not its holes; a see-through, open or missed
// outline is not hit there.
TEST_F(CadShapeTest, AreaPicksHitTheFillOnly) {
  const struct {
    const char* name;
    Point3 at;
    const char* transparency;
    bool open;
    bool hit;
  } cases[] = {
      {"inside", {60, 0, 90}, "0", false, true},
      {"in a hole", {30, 0, 30}, "0", false, false},
      {"outside", {200, 0, 60}, "0", false, false},
      {"see-through", {60, 0, 90}, "100", false, false},
      {"open", {60, 0, 90}, "0", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CadShape* shape = Square120();
    ASSERT_NE(shape, nullptr);
    AddHole(shape->outline, Square(20, 20, 20));
    shape->SetProp(CadShape::kTransparencyProp, c.transparency, nullptr);
    if (c.open) shape->SetProp(CadShape::kClosedProp, "0", nullptr);
    shape->Update();
    PickRecord pick({c.at.x, 500, c.at.z}, {c.at.x, -500, c.at.z}, 0x7FFFFFFF);
    shape->Pick(pick);
    EXPECT_EQ(pick.hit && pick.hitObject == shape, c.hit);
    if (c.hit) {
      EXPECT_NEAR(pick.hitPoint.y, 0.0f, 1e-4f);
      EXPECT_EQ(pick.subObjectId, -1) << "the area, not the line";
    }
  }
}

TEST_F(CadShapeTest, TakeShapeCopiesAnOutlineFileWithItsLook) {
  Shape file(0);
  file.SetFromPoints(Matrix::Identity, Square(0, 0, 50), Corners(4), true);
  auto* shape = Make<CadShape>();
  shape->TakeShape(
      file, 0,
      {Prop(23, "40", Prop::kFloat), Prop(24, "2,1.0000,1,C4278190335,0", Prop::kLineStyle)});
  shape->Update();
  EXPECT_FLOAT_EQ(shape->Transparency, 40.0f);
  EXPECT_EQ(shape->lineStyle.style, 2);
  EXPECT_NEAR(MeasureFill(shape->look.fill()).area, 2500.0, 1e-2);
  // The bounds reach half the line's width beyond the outline.
  EXPECT_FLOAT_EQ(shape->Bounds.minX, -0.5f);
  EXPECT_FLOAT_EQ(shape->Bounds.maxZ, 50.5f);
}

}  // namespace
}  // namespace caldrix::test
