#include "drawing/lotboundary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drawing/drawingfixture.h"
#include "drawing/lotboundarytool.h"
#include "foundation/math/triangles.h"
#include "objects/proptemplates.h"
#include "outline/shapecanvas.h"
#include "persist/settings.h"
#include "scene/materialslist.h"
#include "scene/pricelist.h"
#include "scene/scene.h"
#include "scene/scenefixture.h"

namespace caldrix::test {
namespace {

// The saved keys as lines of plain text (the stream writes UTF-16; the keys are ASCII).
std::vector<std::string> KeyLines(const std::string& saved) {
  std::vector<std::string> lines(1);
  for (char ch : saved) {
    if (ch == '\0' || ch == '\r') continue;
    if (ch == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += ch;
    }
  }
  std::erase_if(lines, [](const std::string& line) { return line.empty(); });
  return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class LotBoundaryTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    settings_.LoadProgramSettings();
  }

  LotBoundary* Boundary(const std::vector<Point3>& points, bool closed,
                        const std::vector<int32_t>* types = nullptr) {
    auto* lot = Make<LotBoundary>();
    EXPECT_NE(lot, nullptr);
    if (!lot) return nullptr;
    lot->InitFromPoints(points, types ? *types : Corners(points.size()), closed,
                        GetPropTemplate(LotBoundary::TypeId));
    lot->Update();
    return lot;
  }

  // The bearing texts of an open two-point boundary from `from` to `to`.
  std::string BearingOf(const Point3& from, const Point3& to) {
    LotBoundary* lot = Boundary({from, to}, false);
    if (!lot) return "?";
    std::vector<SegmentLengthLabel> labels;
    lot->CollectEdgeLabels(true, labels);
    return labels.size() == 1 ? labels[0].bearing : "labels: " + std::to_string(labels.size());
  }

  Settings settings_;
};

// Every key saved, loaded and saved again byte for byte; the label colour is stored with red
// and blue exchanged and comes back as it was.
TEST_F(LotBoundaryTest, KeysRoundTripByteForByte) {
  LotBoundary* lot = Boundary(Square(0, 0, 1200), true);
  ASSERT_NE(lot, nullptr);
  lot->SetProp(LotBoundary::kLineStyleProp, "3,2.5000,2,C4278190335,1", nullptr);
  lot->SetProp(LotBoundary::kUnitsProp, "3", nullptr);
  lot->SetProp(LotBoundary::kHeightProp, "18.5", nullptr);
  lot->SetProp(LotBoundary::kBearingsProp, "0", nullptr);
  lot->Style = "2112";
  lot->Color = 0xFF0000FFu;  // red
  lot->Update();
  const std::string first = Saved(*lot);
  const std::vector<std::string> lines = KeyLines(first);
  EXPECT_TRUE(HasLine(lines, "Color=4294901760"));
  EXPECT_TRUE(HasLine(lines, "Style=9"));
  EXPECT_TRUE(HasLine(lines, "Version=101"));
  auto* copy = Make<LotBoundary>();
  ASSERT_NE(copy, nullptr);
  LoadFrom(*copy, first);
  copy->Update();
  EXPECT_EQ(Saved(*copy), first);
  EXPECT_EQ(copy->Color, 0xFF0000FFu);
  EXPECT_EQ(copy->Units, 3);
  EXPECT_FLOAT_EQ(copy->Height, 18.5f);
  EXPECT_FALSE(copy->Bearings);
  EXPECT_TRUE(copy->ShowPlan);
  EXPECT_EQ(copy->Style, "2112");
  EXPECT_EQ(copy->lineStyle, (LineStyle{3, 2.5f, 2, 1, 0xFF0000FFu}));
  EXPECT_TRUE(copy->IsClosed());
  EXPECT_TRUE(copy->IsKindOf(kObjectTypeId));
  EXPECT_FALSE(copy->IsKindOf(kCadShapeTypeId));
}

// A boundary saved before the label switches existed shows bearings but no plan labels; a
// missing font is Arial's stand-in; black is stored as its plain number.
TEST_F(LotBoundaryTest, MissingKeysTakeTheirLoadDefaults) {
  LotBoundary* lot = Boundary(Square(0, 0, 100), true);
  ASSERT_NE(lot, nullptr);
  std::vector<std::string> lines = KeyLines(Saved(*lot));
  EXPECT_TRUE(HasLine(lines, "Color=4278190080"));
  const size_t before = lines.size();
  std::erase_if(lines, [](const std::string& line) {
    return line.starts_with("ShowPlan=") || line.starts_with("Bearings=") ||
           line.starts_with("Font=");
  });
  EXPECT_EQ(lines.size(), before - 3);
  auto* copy = Make<LotBoundary>();
  ASSERT_NE(copy, nullptr);
  LoadLines(*copy, lines);
  EXPECT_FALSE(copy->ShowPlan);
  EXPECT_TRUE(copy->Bearings);
  EXPECT_EQ(copy->FontIndex, lot->FontIndex);
}

// Surveyor's bearings against the compass: the quadrant letters, the east/west letter left off
// due north and due south, and the carries of 59.96 seconds into a whole 45 degrees.
TEST_F(LotBoundaryTest, EdgeBearingsFollowTheCompass) {
  const double rad = 44.99999 * 3.14159265358979323846 / 180.0;
  const Point3 diagonal{static_cast<float>(1000 * std::sin(rad)), 0,
                        static_cast<float>(1000 * std::cos(rad))};
  const struct {
    const char* name;
    float compass;
    Point3 to;
    const char* bearing;
  } cases[] = {
      {"east", 0.0f, {100, 0, 0}, "N 90\u00B00'0\" V"},
      {"west", 0.0f, {-100, 0, 0}, "N 90\u00B00'0\" Z"},
      {"north", 0.0f, {0, 0, 100}, "N 0\u00B00'0\""},
      {"south", 0.0f, {0, 0, -100}, "S 0\u00B00'0\""},
      {"west with north turned 90", 90.0f, {-100, 0, 0}, "N 0\u00B00'0\""},
      {"44.99999 degrees", 0.0f, diagonal, "N 45\u00B00'0\" V"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings_.CompassAngle = c.compass;
    EXPECT_EQ(BearingOf({0, 0, 0}, c.to), c.bearing);
  }
}

// A curved edge is labelled with its length only; an edge of 0.1 inch or less gets no label;
// a closed outline labels its closing edge too.
TEST_F(LotBoundaryTest, LabelsSkipCurvedBearingsAndTinyEdges) {
  const std::vector<int32_t> smooth(3, 1);
  LotBoundary* curved = Boundary({{0, 0, 0}, {100, 0, 50}, {200, 0, 0}}, false, &smooth);
  ASSERT_NE(curved, nullptr);
  std::vector<SegmentLengthLabel> labels;
  curved->CollectEdgeLabels(true, labels);
  ASSERT_FALSE(labels.empty());
  for (const SegmentLengthLabel& label : labels) EXPECT_TRUE(label.bearing.empty());

  LotBoundary* tiny = Boundary({{0, 0, 0}, {0.05f, 0, 0}, {100, 0, 0}}, false);
  ASSERT_NE(tiny, nullptr);
  tiny->CollectEdgeLabels(true, labels);
  EXPECT_EQ(labels.size(), 1u);

  LotBoundary* square = Boundary(Square(0, 0, 100), true);
  ASSERT_NE(square, nullptr);
  square->CollectEdgeLabels(false, labels);
  EXPECT_EQ(labels.size(), 4u);
}

// Area, acres and perimeter of a closed lot; an open one has no area, no acres and no area
// line in the materials list. 2400 by 2400 inches is 40000 square feet, 0.918 acres.
TEST_F(LotBoundaryTest, AreaAcresAndPerimeter) {
  LotBoundary* lot = Boundary(Square(0, 0, 2400, true), true);
  ASSERT_NE(lot, nullptr);
  EXPECT_FLOAT_EQ(lot->Area, 2400.0f * 2400.0f);
  EXPECT_TRUE(IsPolygonNormalUp(lot->Outline.outline.points))
      << "a clockwise lot is turned to face up";
  std::string acres = lot->AcresText();
  for (char& ch : acres)
    if (ch == ',') ch = '.';
  EXPECT_EQ(acres, "0.918");
  EXPECT_FALSE(lot->PerimeterText().empty());

  lot->SetProp(LotBoundary::kClosedProp, "0", nullptr);
  lot->Update();
  EXPECT_FALSE(lot->IsClosed());
  EXPECT_FLOAT_EQ(lot->Area, 0.0f);
  EXPECT_TRUE(lot->AreaText().empty());
  EXPECT_TRUE(lot->AcresText().empty());
  lot->SetProp(LotBoundary::kClosedProp, "1", nullptr);
  lot->Update();
  EXPECT_TRUE(lot->IsClosed());
}

// Only a style text of four characters sets flags, one per '2'; Load writes it back in the
// four-character form.
TEST_F(LotBoundaryTest, StyleTextGivesStyleBits) {
  const struct {
    const char* text;
    uint32_t bits;
  } cases[] = {{"0000", 0},  {"1111", 0}, {"", 0},     {"2111", 1},
               {"1212", 10}, {"222", 0},  {"22222", 0}};
  LotBoundary* lot = Boundary(Square(0, 0, 100), true);
  ASSERT_NE(lot, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    lot->SetProp(LotBoundary::kStyleProp, c.text, nullptr);
    EXPECT_EQ(lot->StyleBits(), c.bits);
  }
  lot->Style = "2000";
  auto* copy = Make<LotBoundary>();
  ASSERT_NE(copy, nullptr);
  LoadFrom(*copy, Saved(*lot));
  EXPECT_EQ(copy->Style, "2111");
}

// The tool makes a boundary from two points or more in the template's look (the surveyor's
// dash, 4 inches wide) and nothing from one point.
TEST_F(LotBoundaryTest, ToolMakesBoundariesFromTwoPointsInTheTemplatesLook) {
  struct Probe : AddLotBoundaryTool {
    void Set(const std::vector<Point3>& p) {
      points_ = p;
      pointTypes_.assign(p.size(), GetPointType());
    }
  } tool;
  tool.Set({{0, 0, 0}});
  EXPECT_EQ(tool.CreateFromPoints(false), nullptr);
  tool.Set({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}});
  auto* lot = dynamic_cast<LotBoundary*>(tool.CreateFromPoints(true));
  ASSERT_NE(lot, nullptr);
  lot->Update();
  EXPECT_TRUE(lot->IsClosed());
  EXPECT_EQ(lot->lineStyle, LotBoundary::kToolLineStyle);
  EXPECT_TRUE(lot->ShowPlan);
  EXPECT_TRUE(lot->Bearings);
  EXPECT_EQ(lot->Color, LotBoundary::kBlack);
  EXPECT_EQ(lot->Style, "0000");
  table.QueueDelete(lot);
  table.FlushDeletes();
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

// A closed lot is one item listed twice, by its area and by its perimeter; an open one only
// by its length.
TEST_F(LotBoundaryTest, TheMaterialsListHasTheAreaAndThePerimeterAsVariants) {
  LotBoundary* lot = Boundary(Square(0, 0, 2400, true), true);
  ASSERT_NE(lot, nullptr);
  test::RecordingHost host;
  MaterialList list;
  PriceList prices;
  {
    Scene scene(table.AllocHandle(), &host);
    scene.AddObject(lot);
    CompileMaterialsList(scene, 1, prices, list);
    scene.RemoveObject(lot);
  }
  ASSERT_EQ(list.groups.size(), 1u);
  ASSERT_EQ(list.groups[0].items.size(), 2u);
  std::vector<int32_t> variants;
  for (const MaterialListItem& item : list.groups[0].items) {
    variants.push_back(item.variantId);
    EXPECT_EQ(item.key, item.typeText + " - " + item.variantText);
    EXPECT_TRUE(item.source.empty());
  }
  std::sort(variants.begin(), variants.end());
  EXPECT_EQ(variants, (std::vector<int32_t>{6072, 6093}));
}

}  // namespace
}  // namespace caldrix::test
