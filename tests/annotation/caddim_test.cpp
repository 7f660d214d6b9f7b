#include "annotation/caddim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "annotation/annotationfixture.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/unitformat.h"
#include "objects/prop.h"
#include "render/shaders/lines/wideline.h"

namespace caldrix::test {
namespace {

class CadDimTest : public AnnotationTest {
 protected:
  void SetUp() override {
    AnnotationTest::SetUp();
    units_ = GetUnitSettings();
  }
  void TearDown() override {
    SetUnitSettings(units_);
    AnnotationTest::TearDown();
  }
  CadDim* Loaded(const std::vector<std::string>& lines) {
    std::unique_ptr<DynMemStream> in = StreamOf(lines);
    PersistStream reader(in.get(), PersistStream::kRead);
    auto* dim = dynamic_cast<CadDim*>(table.CreateObject(CadDim::TypeId));
    dim->Load(reader);
    dim->Update();
    return dim;
  }
  static float Len(const Point3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
  static std::vector<Point3> Ends(const CadDim& dim, size_t piece) {
    const auto& curves = dim.Pieces()[piece]->Curves();
    return curves.empty() ? std::vector<Point3>{} : curves[0];
  }

  UnitSettings units_;
};

TEST_F(CadDimTest, KeysAreSavedLoadedAndSavedAgainUnchanged) {
  CadDim* dim = MakeDim({10, 0, 20}, {130, 0, 50}, 36, "Délka <>");
  ASSERT_NE(dim, nullptr);
  dim->SetProp(CadDim::kArrowStyleProp, "3", nullptr);
  dim->SetProp(CadDim::kUnitsProp, "4", nullptr);
  dim->SetProp(CadDim::kAlignProp, "2", nullptr);
  dim->SetProp(CadDim::kTextOffsetProp, "-40", nullptr);
  dim->SetProp(CadDim::kLineStyleProp, "2,0.5000,1,C4278190335,0", nullptr);
  dim->Update();
  const std::vector<std::string> first = SavedLines(*dim);
  CadDim* again = Loaded(first);
  const std::vector<std::string> second = SavedLines(*again);
  ASSERT_EQ(second.size(), first.size());
  for (size_t k = 0; k < first.size(); ++k) EXPECT_EQ(second[k], first[k]) << k;
  EXPECT_EQ(again->arrowIndex, 3);
  EXPECT_EQ(again->units, 4);
  EXPECT_EQ(again->textAlign, 2);
  EXPECT_EQ(again->text.GetPlainText(), "Délka <>");
  EXPECT_NEAR(again->len0, dim->len0, 1e-4f);
  bool named = false;
  for (const std::string& line : first) named |= line == "ArrowName=Arrow Open";
  EXPECT_TRUE(named);
}

TEST_F(CadDimTest, OlderAndDamagedRecordsReadTheirDefaults) {
  // An early record: the text in keys, a line break as character 8, red in the third byte of
  // the colour, no arrow size; an arrow name the library lacks.
  CadDim* old = Loaded({"ArrowName=Gone", "LineStyle=1,0.1000,1,C4278190080,0", "Text=A\bB",
                        "Font=Arial", "TextAlign=3", "TextHeight=12", "TextColor=4278190335",
                        "Len0=5", "Len1=5", "Units=1"});
  EXPECT_EQ(old->arrowIndex, 0) << "unknown arrow name";
  EXPECT_EQ(old->arrowSize, 0.0f);
  EXPECT_EQ(old->text.GetPlainText(), "A\nB");
  EXPECT_EQ(old->text.GetColor(), 0xFFFF0000u) << "red moved to the low byte";
  EXPECT_EQ(old->textAlign, 3);
  EXPECT_EQ(old->units, 1);
  // Its outline was missing: four points are made, the length is the least one along +x.
  ASSERT_EQ(old->WorldPoints().size(), 4u);
  EXPECT_FLOAT_EQ(old->MeasuredLength(), CadDim::kLeastLength);
  // No arrow is saved by the none entry's name and read back as it.
  CadDim* none = Loaded({"Version=100", "ArrowName=Žádné", "ArrowSize=24"});
  EXPECT_EQ(none->arrowIndex, 0);
  bool namedNone = false;
  for (const std::string& line : SavedLines(*none)) namedNone |= line == "ArrowName=Žádné";
  EXPECT_TRUE(namedNone);
  // A current record without "ArrowSize" or "TextHeight".
  CadDim* bare = Loaded({"Version=100", "ArrowName=Arrow Filled"});
  EXPECT_EQ(bare->arrowIndex, 1);
  EXPECT_EQ(bare->arrowSize, 0.0f);
  EXPECT_EQ(bare->textHeight, 0.0f);
}

TEST_F(CadDimTest, TheTextShowsTheLengthInItsUnitsAndFollowsTheProgramUnits) {
  SetUnitSettings({true, 0, true});
  CadDim* dim = MakeDim({0, 0, 0}, {100, 0, 0}, 30, "<>");
  const struct {
    int units;
    const char* shown;
  } cases[] = {{0, "2.54 m"}, {1, "8.33'"}, {2, "100\""}, {3, "8'-4\""}, {4, "2.54 m"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    dim->SetProp(CadDim::kUnitsProp, std::to_string(c.units), nullptr);
    dim->Update();
    EXPECT_EQ(dim->displayText.GetPlainText(), c.shown);
  }
  // The program's own units: switching to imperial rebuilds the text once told.
  dim->SetProp(CadDim::kUnitsProp, "0", nullptr);
  dim->Update();
  SetUnitSettings({false, 0, true});
  dim->ClearDirtyBits(Object::kDirtyFull);
  dim->OnNotify(CadAnnotation::kUnitsChangedCode);
  EXPECT_NE(dim->GetDirtyBits() & Object::kDirtyFull, 0u);
  dim->Update();
  EXPECT_EQ(dim->displayText.GetPlainText(), "8'-4\"");
  EXPECT_EQ(dim->text.GetPlainText(), "<>") << "the user's text keeps its placeholder";
}

TEST_F(CadDimTest, ShortDimensionsPutTheirArrowsOutsideWithShortLines) {
  // Arrow size 24, line width 0.1: below 48.1 the arrows turn outward.
  CadDim* shortDim = MakeDim({0, 0, 0}, {40, 0, 0}, 30, "");
  ASSERT_NE(shortDim, nullptr);
  EXPECT_TRUE(shortDim->ArrowsFlipped());
  ASSERT_EQ(shortDim->Pieces().size(), 4u) << "two extension lines, two outer lines";
  const std::vector<Point3> outer0 = Ends(*shortDim, 2);
  const std::vector<Point3> outer1 = Ends(*shortDim, 3);
  ASSERT_EQ(outer0.size(), 2u);
  // 1.5 A out from each end, up to the back of the head that points inward from outside.
  EXPECT_NEAR(outer0[0].x, -36.0f, 1e-3f);
  EXPECT_NEAR(outer0[1].x, -24.0f, 1e-3f);
  EXPECT_NEAR(outer1[0].x, 76.0f, 1e-3f);
  EXPECT_NEAR(outer1[1].x, 64.0f, 1e-3f);
  CadDim* longDim = MakeDim({0, 0, 0}, {200, 0, 0}, 30, "");
  EXPECT_FALSE(longDim->ArrowsFlipped());
  // No text: the two halves meet in the middle, unbroken.
  ASSERT_EQ(longDim->Pieces().size(), 4u);
  EXPECT_NEAR(Ends(*longDim, 2)[0].x, 100.0f, 1e-3f);
  EXPECT_NEAR(Ends(*longDim, 3)[0].x, 100.0f, 1e-3f);
  EXPECT_TRUE(longDim->textBox.empty());
  // Extension lines run from the measured points to half an arrow past the line.
  const std::vector<Point3> ext = Ends(*longDim, 0);
  EXPECT_NEAR(ext[0].z, 0.0f, 1e-4f);
  EXPECT_NEAR(ext[1].z, -30.0f - 12.0f, 1e-3f);
}

TEST_F(CadDimTest, TextThatDoesNotFitMovesAboveOrBesideTheLine) {
  const struct {
    float length;
    int align;
    int inEffect;
    bool fits;
  } cases[] = {{600, 0, 0, true}, {600, 2, 2, true}, {60, 0, 1, false},
               {60, 2, 1, false}, {60, 3, 3, false}, {600, 3, 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " align " << c.align);
    CadDim* dim = MakeDim({0, 0, 0}, {c.length, 0, 0}, 30, "Záhon <>");
    dim->SetProp(CadDim::kAlignProp, std::to_string(c.align), nullptr);
    dim->Update();
    EXPECT_EQ(dim->TextFits(), c.fits);
    EXPECT_EQ(dim->AlignInEffect(), c.inEffect);
    ASSERT_EQ(dim->textBox.size(), 4u);
    if (c.inEffect == 3) {
      EXPECT_FLOAT_EQ(dim->textAngle, 0.0f);
    }
  }
  // Above the line: the text's top lies h + m (plus A/2 when it does not fit) beyond it.
  CadDim* above = MakeDim({0, 0, 0}, {60, 0, 0}, 30, "<>");
  above->SetProp(CadDim::kAlignProp, "0", nullptr);
  above->Update();
  const float h = above->textHeight * above->displayText.height;
  const float m = 0.2f * above->textHeight;
  EXPECT_NEAR(above->textPos.z, -30.0f + h + m + 12.0f, 1e-3f);
}

TEST_F(CadDimTest, TextOfALinePointingLeftStillReadsFromLeftToRight) {
  for (float degrees : {0.0f, 60.0f, 90.0f, 92.0f, 135.0f, 180.0f, 250.0f, 300.0f}) {
    SCOPED_TRACE(degrees);
    const float a = degrees * kPiF / 180.0f;
    CadDim* dim = MakeDim({0, 0, 0}, {300 * std::cos(a), 0, -300 * std::sin(a)}, 30, "<>");
    float angle = dim->textAngle;
    while (angle > kPiF) angle -= 2 * kPiF;
    while (angle < -kPiF) angle += 2 * kPiF;
    EXPECT_LE(std::fabs(angle), kPiF / 2 + kPiF / 180 + 1e-4f);
  }
}

TEST_F(CadDimTest, DraggingPointsKeepsTheExtensionLinesPerpendicular) {
  CadDim* dim = MakeDim({0, 0, 0}, {100, 0, 0}, 30, "<>");
  ASSERT_FLOAT_EQ(dim->len0, 30.0f);
  services.subObjectMode = true;
  auto dot = [](const Point3& a, const Point3& b) { return a.x * b.x + a.z * b.z; };
  // P1 dragged: the line turns about P2, P0 follows at its stored distance, square to it.
  dim->outline.selection = {SubObjectId::Make(1, 0)};
  dim->SetWorldPoint(1, {5, 0, -40});
  dim->Update();
  std::vector<Point3> p = dim->WorldPoints();
  EXPECT_NEAR(p[1].x, 5.0f, 1e-3f);
  EXPECT_NEAR(Len(p[0] - p[1]), 30.0f, 1e-3f);
  EXPECT_NEAR(dot(p[0] - p[1], p[2] - p[1]), 0.0f, 1e-2f);
  EXPECT_FLOAT_EQ(dim->len0, 30.0f);
  // P0 dragged: only len0 changes, P0 slides onto its extension line; the line stays.
  const std::vector<Point3> line = {p[1], p[2]};
  dim->outline.selection = {SubObjectId::Make(0, 0)};
  dim->SetWorldPoint(0, {20, 0, 10});
  dim->Update();
  p = dim->WorldPoints();
  EXPECT_NEAR(Len(p[1] - line[0]) + Len(p[2] - line[1]), 0.0f, 1e-3f);
  EXPECT_NEAR(dot(p[0] - p[1], p[2] - p[1]), 0.0f, 1e-2f);
  EXPECT_NEAR(Len(p[0] - p[1]), std::fabs(dim->len0), 1e-3f);
  EXPECT_GT(dim->len0, 45.0f);
  // Points on top of each other: the least length along +x.
  services.subObjectMode = false;
  CadDim* zero = MakeDim({7, 0, 7}, {7, 0, 7}, 0, "<>");
  EXPECT_FLOAT_EQ(zero->MeasuredLength(), CadDim::kLeastLength);
  EXPECT_NEAR(zero->arrowMatrix0.m[0][0], -24.0f, 1e-4f) << "flipped and along +x";
  // No point can be inserted.
  PropExtra undo;
  EXPECT_EQ(dim->InsertShapePoint({50, 0, -40}, SubObjectId::Make(0, 0), undo), -1);
  EXPECT_EQ(dim->outline.GetPointCount(), 4);
}

TEST_F(CadDimTest, PropertiesMarkDirtyAndAColourUndoBringsBackMixedRuns) {
  CadDim* dim = MakeDim({0, 0, 0}, {100, 0, 0}, 30, "<>");
  dim->SetProp(CadDim::kArrowSizeProp, "abc", nullptr);
  EXPECT_EQ(dim->arrowSize, 0.0f) << "text that is no number";
  RichText mixed;
  mixed.SetPlainText("ab", dim->text.runs.empty() ? 0 : dim->text.runs[0].font, 0, 0,
                     RichText::kBlack);
  mixed.runs.push_back(mixed.runs[0]);
  mixed.runs[1].SetPackedColor(0xFF0000FFu);
  mixed.chars[1].run = 1;
  dim->SetProp(CadDim::kTextProp, mixed.SaveToHex(), nullptr);
  PropExtra extra;
  std::string before;
  dim->GetProp(CadDim::kColorProp, before, &extra);
  // Colour rows carry blue in the low byte.
  dim->SetProp(CadDim::kColorProp, "4278190335", nullptr);
  EXPECT_EQ(dim->text.GetColor(), 0xFFFF0000u);
  dim->ClearDirtyBits(Object::kDirtyFull);
  dim->SetProp(CadDim::kColorProp, before, &extra);
  EXPECT_EQ(dim->text.GetColor(), 0u) << "the runs differ again";
  EXPECT_NE(dim->GetDirtyBits() & Object::kDirtyFull, 0u);
  dim->ClearDirtyBits(Object::kDirtyFull);
  dim->SetProp(999, "1", nullptr);
  EXPECT_EQ(dim->GetDirtyBits() & Object::kDirtyFull, 0u);
  // The object's rows add font, style and colour to the template's.
  std::vector<Prop> rows;
  dim->GetProps(rows);
  for (int32_t id : {CadDim::kFontProp, CadDim::kStyleProp, CadDim::kColorProp})
    EXPECT_GE(FindPropIndex(rows, id), 0) << id;
  EXPECT_LT(FindPropIndex(GetPropTemplate(CadDim::TypeId), CadDim::kFontProp), 0);
}

}  // namespace
}  // namespace caldrix::test
