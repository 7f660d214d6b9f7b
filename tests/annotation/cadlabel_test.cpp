#include "annotation/cadlabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "annotation/annotationfixture.h"
#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylinemeasure.h"
#include "objects/rowvalues.h"

namespace caldrix::test {
namespace {

class CadLabelTest : public AnnotationTest {
 protected:
  // A label from the creation template through `points` (arrow tip first, text centre last).
  CadLabel* MakeLabel(const std::vector<Point3>& points, const std::string* text = nullptr) {
    auto* label = dynamic_cast<CadLabel*>(table.CreateObject(CadLabel::TypeId));
    if (!label) return nullptr;
    label->SetupFromTool(points, std::vector<int32_t>(points.size(), 0), text,
                         GetPropTemplate(CadLabel::TypeId));
    label->Update();
    return label;
  }
  CadLabel* Loaded(const std::vector<std::string>& lines) {
    std::unique_ptr<DynMemStream> in = StreamOf(lines);
    PersistStream reader(in.get(), PersistStream::kRead);
    auto* label = dynamic_cast<CadLabel*>(table.CreateObject(CadLabel::TypeId));
    label->Load(reader);
    label->Update();
    return label;
  }
  static bool Inside(const Polyline& line, float x, float z) {
    return IsPointInPolygonXZ(line, {x, z});
  }
};

TEST_F(CadLabelTest, ANewLabelCentresItsTextOnTheLastPointAndStopsTheLeaderAtItsBox) {
  CadLabel* label = MakeLabel({{0, 0, 0}, {400, 0, 0}});
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text.GetPlainText(), "Text");
  EXPECT_EQ(label->textOutline, CadLabel::kNoOutline);
  EXPECT_FLOAT_EQ(label->fillTransp, 100.0f);
  EXPECT_EQ(label->look().fill(), nullptr) << "100 % see-through builds no fill";
  // The invisible padded box of "None" still holds the text centre and cuts the leader.
  ASSERT_GE(label->outlineLine.points.size(), 4u);
  EXPECT_TRUE(Inside(label->outlineLine, 400, 0));
  const float tw = label->text.width * label->textHeight;
  const float pad = label->textHeight * label->textPadding / 100.0f;
  ASSERT_EQ(label->leaderLine.size(), 2u);
  EXPECT_NEAR(label->leaderLine.back().x, 400.0f - tw / 2.0f - pad, 0.01f);
  // The text's top left: half its width left of the centre, half its height up (+z).
  EXPECT_NEAR(label->textAnchor.x, 400.0f - tw / 2.0f, 0.01f);
  EXPECT_NEAR(label->textAnchor.z, label->text.height * label->textHeight / 2.0f, 0.01f);
}

TEST_F(CadLabelTest, OutlinesFillsAndShadowsFollowTheirSettings) {
  const struct {
    const char* what;
    int outline;
    const char* transparency;
    bool fill, shadow;
  } cases[] = {{"none, opaque fill", CadLabel::kNoOutline, "0", true, true},
               {"rectangle, no fill", CadLabel::kRectangle, "100", false, false},
               {"rounded, half see-through", CadLabel::kRoundRect, "50", true, false},
               {"circle, just below 30", CadLabel::kCircle, "29.9", true, true},
               {"circle at 30", CadLabel::kCircle, "30", true, false}};
  CadLabel* label = MakeLabel({{0, 0, 0}, {400, 0, 100}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    label->SetProp(CadLabel::kOutlineProp, std::to_string(c.outline), nullptr);
    label->SetProp(CadLabel::kFillTranspProp, c.transparency, nullptr);
    label->Update();
    EXPECT_EQ(label->look().fill() != nullptr, c.fill);
    EXPECT_EQ(c.fill && label->fillTransp < 30.0f, c.shadow);
    EXPECT_TRUE(Inside(label->outlineLine, 400, 100));
  }
  // The circle passes through the corners of the padded box.
  const Box3 box = label->outlineLine.GetBounds();
  const float tw = label->text.width * label->textHeight;
  const float th = label->text.height * label->textHeight;
  const float pad = label->textHeight * label->textPadding / 100.0f;
  const float r = std::hypot(tw / 2.0f + pad, th / 2.0f + pad);
  EXPECT_NEAR(box.maxX - 400.0f, r, 0.5f);
}

TEST_F(CadLabelTest, LeaderEdgeCases) {
  // One point: no visible leader, an arrow of zero direction (heading 0).
  CadLabel* one = MakeLabel({{100, 0, 100}});
  EXPECT_TRUE(one->leaderLine.empty());
  EXPECT_NEAR(one->arrowXform.m[3][0], 100.0f, 1e-3f);
  EXPECT_NEAR(one->arrowXform.m[0][0], one->arrowSize, 1e-3f);
  // A first segment shorter than 0.75 head sizes: the head looks at a later point.
  CadLabel* bent = MakeLabel({{0, 0, 0}, {5, 0, 0}, {5, 0, 400}, {5, 0, 800}});
  const Matrix& m = bent->arrowXform;
  // Local +x points from the tip into the leader, here along +z.
  EXPECT_NEAR(m.m[0][0], 0.0f, 0.5f);
  EXPECT_GT(std::fabs(m.m[0][2]), 0.9f * bent->arrowSize);
  // Without text: no outline, no fill, picked by the leader alone; its bounds are the leader's
  // even without a line.
  const std::string empty;
  CadLabel* bare = MakeLabel({{0, 0, 0}, {300, 0, 0}}, &empty);
  bare->SetProp(CadLabel::kFillTranspProp, "0", nullptr);
  bare->SetProp(CadLabel::kLineStyleProp, "0,0.1000,1,C4278190080,0", nullptr);
  bare->Update();
  EXPECT_TRUE(bare->outlineLine.points.empty());
  EXPECT_EQ(bare->look().fill(), nullptr);
  EXPECT_LE(bare->Bounds.minX, 0.0f);
  EXPECT_GE(bare->Bounds.maxX, 300.0f);
  // A record without a leader builds around the origin and does not fail.
  CadLabel* none = Loaded({"Version=100"});
  EXPECT_TRUE(none->leaderLine.empty());
}

TEST_F(CadLabelTest, TurnsAndMirrors) {
  CadLabel* label = MakeLabel({{0, 0, 0}, {300, 0, 0}});
  // α − δ below zero comes back between 0 and 360 degrees.
  label->RotateAbout(label->GetXform(), {}, {}, label->GetAngle(), 0.5f);
  label->Update();
  EXPECT_NEAR(label->textAngle, 360.0f - 0.5f * 180.0f / 3.14159265f, 1e-2f);
  const struct { int before, after; } aligns[] = {{0, 2}, {2, 0}, {1, 1}};
  Matrix mirror;
  mirror.ScaleXYZ(-1.0f, 1.0f, 1.0f);
  for (const auto& a : aligns) {
    label->SetProp(CadLabel::kAlignProp, std::to_string(a.before), nullptr);
    label->TransformShape(mirror);
    EXPECT_EQ(label->text.alignment, a.after) << a.before;
  }
}

TEST_F(CadLabelTest, KeysSaveLoadAndSaveAgainByteForByte) {
  CadLabel* label = MakeLabel({{0, 0, 0}, {120, 0, 40}, {400, 0, 100}});
  label->SetProp(CadLabel::kOutlineProp, "2", nullptr);
  label->SetProp(CadLabel::kFillTranspProp, "20", nullptr);
  label->SetProp(CadLabel::kFillColorProp, std::to_string(0xFF112233u), nullptr);
  label->SetProp(CadLabel::kAngleProp, "15", nullptr);
  label->SetProp(CadLabel::kTextProp, "Terasa\nmodřín", nullptr);
  label->Update();
  const std::vector<std::string> first = SavedLines(*label);
  const std::vector<std::string> order = {
      "Version=100",        "ArrowName=",    "ArrowSize=24",   "LineStyle=1,0.1000,1,C",
      "TextHeight=36",      "NumBytes=",     "TextAngle=15",   "TextOutline=2",
      "FillColor=",         "FillTransp=20", "TextPadding=20", "Xform=",
      "Text=Terasa\bmodřín"};
  size_t at = 0;
  for (const std::string& key : order) {
    SCOPED_TRACE(key);
    while (at < first.size() && first[at].rfind(key, 0) != 0) ++at;
    EXPECT_LT(at, first.size());
  }
  CadLabel* again = Loaded(first);
  EXPECT_EQ(SavedLines(*again), first);
  EXPECT_EQ(again->text.GetPlainText(), "Terasa\nmodřín");
  std::string colour;
  again->GetProp(CadLabel::kFillColorProp, colour, nullptr);
  EXPECT_EQ(colour, std::to_string(0xFF112233u));
  // The file holds the row's colour (blue in the low byte), the label red in the low byte.
  EXPECT_EQ(again->fillColor & 0xFFu, 0x11u);
  EXPECT_NE(std::find(first.begin(), first.end(), "FillColor=" + std::to_string(0xFF112233u)),
            first.end());
  // A file without "FillTransp" has no fill; an unknown arrow name gives no arrow.
  CadLabel* older = Loaded({"Version=100", "ArrowName=no such head", "TextHeight=24"});
  EXPECT_FLOAT_EQ(older->fillTransp, 100.0f);
  EXPECT_EQ(older->arrowIndex, 0);
}

TEST_F(CadLabelTest, EarlyFilesTurnTheirPlainTextIntoOneRun) {
  const struct {
    const char* style;
    int32_t bits;
  } styles[] = {{"0", 0},
                {"1", RichRun::kItalic},
                {"2", RichRun::kBold},
                {"3", RichRun::kBold | RichRun::kItalic},
                {"7", 0}};
  for (const auto& s : styles) {
    SCOPED_TRACE(s.style);
    CadLabel* old =
        Loaded({"Version=99", "ArrowName=", "ArrowSize=12", "LineStyle=1,0.1000,1,C4278190080,0",
                "Text=Vjezd\bk domu", "Font=No such face", "TextStyle=" + std::string(s.style),
                "TextAlign=2", "TextHeight=24", "TextColor=255", "TextAngle=0"});
    EXPECT_EQ(old->text.GetPlainText(), "Vjezd\nk domu");
    EXPECT_EQ(old->text.GetCommonStyle(), s.bits);
    EXPECT_EQ(old->text.alignment, 2);
    EXPECT_FLOAT_EQ(old->textHeight, 24.0f);
    // Red in the third byte in early files.
    EXPECT_EQ(old->text.GetColor() & 0x00FFFFFFu, 0x00FF0000u);
  }
}

TEST_F(CadLabelTest, RowsTemplateAndFormatUndo) {
  const std::vector<Prop>& tool = GetPropTemplate(CadLabel::TypeId);
  ASSERT_FALSE(tool.empty());
  EXPECT_EQ(tool.front().id, CadLabel::kTitleProp);
  EXPECT_NE(tool.front().value.find("Popisek"), std::string::npos);
  EXPECT_EQ(*FindRowValueOf(tool, CadLabel::kTextProp), "Text");
  EXPECT_EQ(FindRowValueOf(tool, CadLabel::kFillTranspProp)->substr(0, 3), "100");
  const std::string empty;
  CadLabel* bare = MakeLabel({{0, 0, 0}, {300, 0, 0}}, &empty);
  std::vector<Prop> rows;
  bare->GetProps(rows);
  EXPECT_NE(rows.front().value.find("Upravit"), std::string::npos);
  EXPECT_EQ(*FindRowValueOf(rows, CadLabel::kStyleProp), "1111");
  EXPECT_EQ(*FindRowValueOf(rows, CadLabel::kColorProp), std::to_string(0xFF000000u));
  // A font change reaches every run; the undo brings each run's own format back.
  CadLabel* label = MakeLabel({{0, 0, 0}, {300, 0, 0}});
  label->SetProp(CadLabel::kStyleProp, "2000", nullptr);
  PropExtra saved;
  std::string before;
  label->GetProp(CadLabel::kColorProp, before, &saved);
  label->SetProp(CadLabel::kColorProp, std::to_string(0xFF0000FFu), nullptr);
  EXPECT_EQ(label->text.GetColor(), 0xFFFF0000u);
  label->SetProp(CadLabel::kColorProp, before, &saved);
  EXPECT_EQ(label->text.GetCommonStyle(), RichRun::kBold);
  EXPECT_EQ(label->text.GetColor(), 0xFF000000u);
  // An alignment change drops the layout; its undo lays the text out again.
  label->Update();
  ASSERT_TRUE(label->text.HasLayout());
  label->SetProp(CadLabel::kAlignProp, "1", nullptr);
  EXPECT_FALSE(label->text.HasLayout());
  label->SetProp(CadLabel::kAlignProp, "0", nullptr);
  label->Update();
  EXPECT_EQ(label->text.alignment, 0);
  EXPECT_TRUE(label->text.HasLayout());
}

}  // namespace
}  // namespace caldrix::test
