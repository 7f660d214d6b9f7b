#include "plan/cadtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "foundation/programstrings.h"
#include "foundation/text/fontlist.h"
#include "objects/objectsfixture.h"
#include "objects/proptemplates.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "plan/richtextlayout.h"
#include "platform/testing/testkit.h"
#include "render/shaders/plan/planshader.h"
#include "render/viewtest.h"

namespace caldrix::test {
namespace {

class CadTextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::testkit::App();
    UseProgramStrings();
    BuildInstalledFontList();
  }
  static int Arial() { return GetFontList().FindFontWithFallback("Arial"); }
  // A text of `plain` in black Arial at `pos`, laid out.
  static std::unique_ptr<CadText> Make(const std::string& plain, const Point3& pos, float height,
                                       float angle = 0.0f, int alignment = 0) {
    auto text = std::make_unique<CadText>(ObjectRef{});
    text->Setup(pos, plain, Arial(), 0, RichText::kBlack, height, angle, alignment, 1.0f, 0.0f);
    text->Update();
    return text;
  }
  static std::vector<std::string> Saved(CadText& text) {
    DynMemStream out;
    PersistStream stream(&out, PersistStream::kWrite);
    text.Save(stream);
    return LinesOf(out);
  }
  static std::unique_ptr<CadText> Loaded(const std::vector<std::string>& lines,
                                         bool* damaged = nullptr) {
    std::unique_ptr<DynMemStream> in = StreamOf(lines);
    PersistStream reader(in.get(), PersistStream::kRead);
    auto text = std::make_unique<CadText>(ObjectRef{});
    text->Load(reader);
    text->Update();
    if (damaged) *damaged = reader.damaged();
    return text;
  }
};

TEST_F(CadTextTest, LinesAreLaidOutAtTheLineBreaksAndAlignedInTheWidestLine) {
  RichText text;
  text.SetPlainText("Záhon\nA", Arial(), 0, 2, RichText::kBlack);
  const RichTextLayout right = LayOutRichText(text, 1.5f);
  ASSERT_EQ(right.spans.size(), 2u);
  EXPECT_EQ(right.lineCount, 2);
  EXPECT_FLOAT_EQ(right.height, 2.5f) << "one line plus one line spacing";
  EXPECT_FLOAT_EQ(right.spans[1].y, 1.5f);
  // Right alignment: both lines end at the box's right side.
  for (const RichTextSpan& span : right.spans)
    EXPECT_NEAR(span.x + span.pixelWidth / right.unitPixels, right.width, 1e-4f) << span.text;
  text.alignment = 1;
  const RichTextLayout centred = LayOutRichText(text, 1.0f);
  EXPECT_NEAR(centred.spans[1].x * 2.0f + centred.spans[1].pixelWidth / centred.unitPixels,
              centred.width, 1e-4f);
  // A wider text has a wider box at the same height.
  text.SetPlainText("Záhon záhon", Arial(), 0, 0, RichText::kBlack);
  const RichTextLayout wide = LayOutRichText(text, 1.0f);
  EXPECT_GT(wide.width, right.width * 1.5f);
  EXPECT_FLOAT_EQ(wide.height, 1.0f);

  // Characters of two formats make two spans on one baseline, side by side.
  text.SetPlainText("ab", Arial(), 0, 0, RichText::kBlack);
  text.runs.push_back(text.runs[0]);
  text.runs[1].style = RichRun::kBold;
  text.runs[1].SetPackedColor(0xFF0000FFu);
  text.chars[1].run = 1;
  const RichTextLayout mixed = LayOutRichText(text, 1.0f);
  ASSERT_EQ(mixed.spans.size(), 2u);
  EXPECT_EQ(mixed.spans[1].color, 0xFF0000FFu);
  EXPECT_EQ(mixed.spans[1].font.weight, 700);
  EXPECT_NEAR(mixed.spans[1].x, mixed.spans[0].pixelWidth / mixed.unitPixels, 1e-4f);
  EXPECT_FLOAT_EQ(mixed.spans[0].y, mixed.spans[1].y);

  // Nothing to lay out: no spans and the least box.
  const RichTextLayout empty = LayOutRichText(RichText{}, 1.0f);
  EXPECT_TRUE(empty.spans.empty());
  EXPECT_FLOAT_EQ(empty.width, 0.1f);
  EXPECT_FLOAT_EQ(empty.height, 0.1f);
}

// The box starts at Pos, runs along the baseline by the text's width and away from it by its
// height; the bounds are axis-aligned around the turned box, 1 % of the height wider.
TEST_F(CadTextTest, BoundsHoldTheTurnedBoxWithAMargin) {
  const struct {
    float angle;
    Point3 far;  // the corner across from Pos, in units of (width, height) along the axes
  } cases[] = {{0.0f, {1, 0, -1}}, {90.0f, {1, 0, 1}}, {180.0f, {-1, 0, 1}}, {270.0f, {-1, 0, -1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    const auto text = Make("Okraj", {100, 0, 50}, 20.0f, c.angle);
    const float w = 20.0f * text->Layout().width;
    const float h = 20.0f * text->Layout().height;
    // Along x: the width at 0 and 180 degrees, the height at 90 and 270.
    const bool turned = c.angle == 90.0f || c.angle == 270.0f;
    const float dx = (turned ? h : w) * c.far.x;
    const float dz = (turned ? w : h) * c.far.z;
    const Box3 box = text->GetBox3();
    EXPECT_NEAR(box.minX, std::min(100.0f, 100.0f + dx) - 0.2f, 1e-3f);
    EXPECT_NEAR(box.maxX, std::max(100.0f, 100.0f + dx) + 0.2f, 1e-3f);
    EXPECT_NEAR(box.minZ, std::min(50.0f, 50.0f + dz) - 0.2f, 1e-3f);
    EXPECT_NEAR(box.maxZ, std::max(50.0f, 50.0f + dz) + 0.2f, 1e-3f);
    EXPECT_FLOAT_EQ(text->Outline()[0].x, box.minX);
    EXPECT_FLOAT_EQ(text->Outline()[0].z, box.maxZ);
  }
  // At 45 degrees the outline is the axis-aligned rectangle around the turned box.
  const auto turned = Make("Okraj", {0, 0, 0}, 20.0f, 45.0f);
  const float w = 20.0f * turned->Layout().width;
  const float h = 20.0f * turned->Layout().height;
  const float s = std::sqrt(0.5f);
  // Corners: Pos, w along (s, s), then h away along (s, -s).
  EXPECT_NEAR(turned->GetBox3().minX, -0.2f, 1e-3f);
  EXPECT_NEAR(turned->GetBox3().maxX, (w + h) * s + 0.2f, 1e-3f);
  EXPECT_NEAR(turned->GetBox3().minZ, -h * s - 0.2f, 1e-3f);
  EXPECT_NEAR(turned->GetBox3().maxZ, w * s + 0.2f, 1e-3f);
}

TEST_F(CadTextTest, PicksHitTheGroundInsideTheOutlineOnly) {
  const auto text = Make("Vstup", {100, 0, 100}, 24.0f);
  const Box3 box = text->GetBox3();
  const struct {
    Point3 start, end;
    bool hit;
  } rays[] = {
      {{box.minX + 1, 500, box.maxZ - 1}, {box.minX + 1, -500, box.maxZ - 1}, true},
      {{box.maxX + 1, 500, box.maxZ - 1}, {box.maxX + 1, -500, box.maxZ - 1}, false},
      {{box.minX + 1, 500, box.minZ - 1}, {box.minX + 1, -500, box.minZ - 1}, false},
      // Above the ground going up, and level with it: no crossing.
      {{box.minX + 1, 5, box.maxZ - 1}, {box.minX + 1, 500, box.maxZ - 1}, false},
      {{box.minX - 50, 0, box.maxZ - 1}, {box.maxX + 50, 0, box.maxZ - 1}, false},
  };
  for (const auto& r : rays) {
    PickRecord pick(r.start, r.end, 0x7FFFFFFF);
    text->Pick(pick);
    EXPECT_EQ(pick.hit && pick.hitObject == text.get(), r.hit) << r.start.x << "," << r.start.z;
    if (r.hit) {
      EXPECT_NEAR(pick.hitPoint.y, 0.0f, 1e-4f);
    }
  }
}

TEST_F(CadTextTest, TemplateValuesPlaceTheTextAndMissingNumberRowsKeepItsOwn) {
  auto text = Make("A", {0, 0, 0}, 12.0f, 30.0f);
  text->LineSpacing = 1.5f;
  text->Transparency = 20.0f;
  text->SetupFromValues({5, 0, 6}, {Prop(CadText::kHeightProp, "36", Prop::kString)});
  EXPECT_EQ(text->Pos, (Point3{5, 0, 6}));
  EXPECT_FLOAT_EQ(text->Height, 36.0f);
  EXPECT_FLOAT_EQ(text->Angle, 30.0f);
  EXPECT_FLOAT_EQ(text->LineSpacing, 1.5f);
  EXPECT_FLOAT_EQ(text->Transparency, 20.0f);

  text->SetupFromValues({0, 0, 0}, {Prop(CadText::kAngleProp, "45.5", Prop::kString),
                                    Prop(CadText::kLineSpacingProp, "2", Prop::kString),
                                    Prop(CadText::kTransparencyProp, "10", Prop::kString)});
  EXPECT_FLOAT_EQ(text->Height, 36.0f);
  EXPECT_FLOAT_EQ(text->Angle, 45.5f);
  EXPECT_FLOAT_EQ(text->LineSpacing, 2.0f);
  EXPECT_FLOAT_EQ(text->Transparency, 10.0f);
}

TEST_F(CadTextTest, TurningATextWithAFarOutAngleEndsWithinATurn) {
  // An angle typed far beyond a turn, then the rotate tool starting from it.
  for (const char* typed : {"1e30", "-3e20", "7e9"}) {
    auto text = Make("A", {10, 0, 0}, 12.0f);
    text->SetProp(CadText::kAngleProp, typed, nullptr);
    text->RotateAbout(text->GetXform(), {0, 0, 0}, text->Pos, text->GetAngle(), 0.25f);
    EXPECT_GE(text->Angle, 0.0f) << typed;
    EXPECT_LE(text->Angle, 360.0f) << typed;
  }
}

TEST_F(CadTextTest, ScalingTurningAndMirroringKeepTheTextValid) {
  // Scaling stops at the size limits; the position scales with the same factor.
  const struct {
    float height, change, expected;
  } scales[] = {{2400, 1.0f, 2400}, {1, -0.9f, 1}, {10, 1.0f, 20}, {10, -0.5f, 5}};
  for (const auto& c : scales) {
    const auto text = Make("A", {10, 0, 0}, c.height);
    text->ScaleAbout(text->GetXform(), {0, 0, 0}, text->Pos, text->GetScale(),
                     {c.change, c.change, c.change});
    EXPECT_FLOAT_EQ(text->Height, c.expected) << c.height << " by " << c.change;
    EXPECT_NEAR(text->Pos.x, 10.0f * c.expected / c.height, 1e-3f);
  }
  // A full turn leaves 360 degrees, not 0; a turn is about the centre given.
  auto text = Make("A", {10, 0, 0}, 12.0f);
  text->RotateAbout(text->GetXform(), {0, 0, 0}, text->Pos, 2.0f * kPiF, 0.0f);
  EXPECT_FLOAT_EQ(text->Angle, 360.0f);
  text->RotateAbout(text->GetXform(), {0, 0, 0}, {10, 0, 0}, 0.0f, kPiF / 2.0f);
  EXPECT_NEAR(text->Angle, 270.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(text->Pos.z), 10.0f, 1e-3f);

  // A matrix round trip keeps placement; angles come back within 0..360.
  for (float angle : {0.0f, 30.0f, 200.0f, 359.0f}) {
    auto turned = Make("Cesta", {40, 0, -20}, 16.0f, angle);
    turned->SetXform(turned->GetXform());
    EXPECT_NEAR(turned->Angle, angle, 1e-3f);
    EXPECT_NEAR(turned->Height, 16.0f, 1e-4f);
    EXPECT_NEAR(turned->Pos.x, 40.0f, 1e-4f);
  }
  // Mirrored left to right: a left-aligned text becomes right-aligned, its anchor moved across
  // the width, so it reads the same; a centred one keeps its alignment.
  for (int alignment : {0, 1}) {
    auto mirrored = Make("Cesta", {0, 0, 0}, 10.0f, 0.0f, alignment);
    const float width = 10.0f * mirrored->Layout().width;
    Matrix flip;
    flip.ScaleXYZ(-1.0f, 1.0f, 1.0f);
    mirrored->TransformShape(flip);
    mirrored->Update();
    EXPECT_EQ(mirrored->text.alignment, alignment == 0 ? 2 : 1);
    EXPECT_NEAR(mirrored->Pos.x, -width, 1e-3f);
    EXPECT_NEAR(mirrored->Angle, 0.0f, 1e-3f);
    EXPECT_NEAR(mirrored->GetBox3().maxX, 0.1f, 1e-3f);
  }
}

TEST_F(CadTextTest, AWholeTextFormatIsUndoneRunByRun) {
  auto text = Make("ab", {0, 0, 0}, 12.0f);
  const int other = GetFontList().FindFontWithFallback("DejaVu Sans");
  text->text.runs.push_back(text->text.runs[0]);
  text->text.runs[1].font = other;
  text->text.chars[1].run = 1;
  std::vector<Prop> props;
  text->GetProps(props);
  const int row = FindPropIndex(props, CadText::kFontProp);
  ASSERT_GE(row, 0);
  if (other != Arial()) {
    EXPECT_EQ(props[static_cast<size_t>(row)].value, "") << "fonts differ";
  }
  // The panel keeps the old value with the whole text beside it, as its undo does.
  std::string before;
  PropExtra extra;
  text->GetProp(CadText::kFontProp, before, &extra);
  text->SetProp(CadText::kFontProp, GetFontList().GetFontName(Arial()), nullptr);
  EXPECT_EQ(text->text.GetCommonFont(), Arial());
  text->SetProp(CadText::kFontProp, before, &extra);
  EXPECT_EQ(text->text.runs[static_cast<size_t>(text->text.chars[1].run)].font, other);
  EXPECT_EQ(text->text.runs[static_cast<size_t>(text->text.chars[0].run)].font, Arial());
  // Values that are not numbers leave the size within its limits.
  text->SetProp(CadText::kHeightProp, "abc", nullptr);
  EXPECT_FLOAT_EQ(text->Height, CadText::kMinHeight);
  text->SetProp(CadText::kHeightProp, "1e9", nullptr);
  EXPECT_FLOAT_EQ(text->Height, CadText::kMaxHeight);
}

// A plan text is a plan object: it draws in the plan band, casts no plan shadow, is kept
// out of the perspective, and its record carries the band's priority.
TEST_F(CadTextTest, ItStandsOnThePlanObjectBase) {
  auto text = Make("Vjezd", {0, 0, 0}, 10.0f);
  CadObject* base = text.get();
  EXPECT_EQ(base->GetTypeName(), std::string("CadText"));
  EXPECT_EQ(text->flags & Object::kCapPlanShadow, 0u);
  EXPECT_EQ(text->flags & CadObject::kClearedFlags, 0u);
  EXPECT_EQ(text->viewMask, CadObject::kPlanViewMask);
  EXPECT_EQ(text->GetUpdatePriority(), CadObject::kPlanUpdatePriority);
  // Placed without an open design: the priority stays where a new plan object has it.
  EXPECT_EQ(text->GetRenderPriority(), CadObject::kUnsetRenderPriority);
  EXPECT_FALSE(base->GetBox3().IsEmpty());
  const std::vector<std::string> lines = Saved(*text);
  ASSERT_GE(lines.size(), 2u);
  bool priority = false;
  for (const std::string& line : lines) priority |= line == "RenderPriority=360710143";
  EXPECT_TRUE(priority);
  // A loaded priority of another band comes back into the plan band.
  std::vector<std::string> other = lines;
  for (std::string& line : other)
    if (line.rfind("RenderPriority=", 0) == 0)
      line = "RenderPriority=" + std::to_string(0x7E000009u);
  EXPECT_EQ(Loaded(other)->GetRenderPriority(), CadObject::kPlanRenderGroup + 9);
  // Exporting only measures the lines: the text stays, its layout is made again when needed.
  text->ExportLines();
  EXPECT_FALSE(text->text.HasLayout());
  EXPECT_EQ(text->text.GetPlainText(), "Vjezd");
}

TEST_F(CadTextTest, RecordsAreReadBackAndSavedAgainByteForByte) {
  auto text = Make("Záhon růží\nu plotu", {12.5f, 0, -40.25f}, 30.0f, 33.0f, 1);
  text->LineSpacing = 1.25f;
  text->Transparency = 40.0f;
  text->SetRenderPriority(CadObject::kPlanRenderGroup + 7);
  const std::vector<std::string> lines = Saved(*text);
  const auto loaded = Loaded(lines);
  EXPECT_EQ(Saved(*loaded), lines);
  EXPECT_EQ(loaded->text.GetPlainText(), "Záhon růží\nu plotu");
  EXPECT_EQ(loaded->text.alignment, 1);
  EXPECT_FLOAT_EQ(loaded->Layout().width, text->Layout().width);
}

// Texts of several runs in several faces, alignments and angles come back byte for byte.
TEST_F(CadTextTest, FormattedTextsOfSeveralRunsRoundTripByteForByte) {
  const std::vector<std::string>& faces = GetFontList().names();
  ASSERT_FALSE(faces.empty());
  const int other = faces.size() > 1 && Arial() == 0 ? 1 : 0;
  for (int alignment = 0; alignment < 3; ++alignment) {
    SCOPED_TRACE(alignment);
    auto text = Make("Vjezd\nZáhon růží", {3.0f * alignment, 0, -7.5f}, 24.0f + alignment,
                     45.0f * alignment + 10.0f, alignment);
    text->text.runs.resize(3, text->text.runs[0]);
    text->text.runs[1].font = other;
    text->text.runs[1].style = RichRun::kBold | RichRun::kUnderline;
    text->text.runs[2].style = RichRun::kItalic | RichRun::kStrikeOut;
    text->text.runs[2].SetPackedColor(0xC0336699u);
    for (size_t i = 0; i < text->text.chars.size(); ++i)
      text->text.chars[i].run = i < 3 ? 0 : i < 8 ? 1 : 2;
    text->ReleaseLayout();
    text->Update();
    const std::vector<std::string> lines = Saved(*text);
    const auto loaded = Loaded(lines);
    EXPECT_EQ(Saved(*loaded), lines);
    EXPECT_EQ(loaded->text.runs.size(), 3u);
    EXPECT_EQ(loaded->text.SaveToHex(), text->text.SaveToHex());
  }
}

TEST_F(CadTextTest, OlderAndDamagedRecordsLoadWhatTheyCan) {
  // The plain-key form: style 1 is italic, the colour keeps red in its third byte, and a
  // record without line spacing gets 1; the render priority returns to the plan band.
  const auto old = Loaded({"RenderPriority=16777221", "Version=99", "Pos=1,0,2", "Text=Ahoj",
                           "Font=Arial", "Align=2", "Style=1", "Height=24", "Color=255"});
  EXPECT_EQ(old->text.GetPlainText(), "Ahoj");
  EXPECT_EQ(old->text.GetCommonStyle(), RichRun::kItalic);
  EXPECT_EQ(old->text.GetColor(), 0x00FF0000u);
  EXPECT_EQ(old->text.alignment, 2);
  EXPECT_FLOAT_EQ(old->Height, 24.0f);
  EXPECT_FLOAT_EQ(old->LineSpacing, 1.0f);
  EXPECT_EQ(old->GetRenderPriority(), CadObject::kPlanRenderGroup + 5);
  EXPECT_FLOAT_EQ(old->Pos.z, 2.0f);

  // A blob whose bytes are cut short: the reader is told, the text is empty and still valid.
  std::vector<std::string> lines = Saved(*Make("Vjezd", {0, 0, 0}, 10.0f));
  for (std::string& line : lines)
    if (line.rfind("Data0=", 0) == 0) line.resize(line.size() / 2);
  bool damaged = false;
  const auto cut = Loaded(lines, &damaged);
  EXPECT_TRUE(damaged);
  EXPECT_TRUE(cut->text.empty());
  EXPECT_FALSE(cut->GetBox3().IsEmpty());
  // A record with nothing in it: no text, no size, and no crash when laid out.
  const auto bare = Loaded({});
  EXPECT_TRUE(bare->text.empty());
  EXPECT_TRUE(bare->Layout().spans.empty());
}

// Plan text draws only in plan passes and only when it is more than 2 pixels tall; a
// containing symbol's display opacity reaches the text's layout.
class CadTextDrawTest : public ShaderViewTest {
 protected:
  static void SetUpTestSuite() {
    ShaderViewTest::SetUpTestSuite();
    UseProgramStrings();
    BuildInstalledFontList();
  }
};

TEST_F(CadTextDrawTest, DrawnInPlanPassesAboveTwoPixels) {
  struct Case {
    const char* name;
    int kind;
    float height;  // inches; the pass shows 200 inches across 128 pixels
    bool drawn;
  };
  const std::vector<Case> cases = {
      {"plan", kPassPlan, 20.0f, true},
      {"plan, 1.9 pixels tall", kPassPlan, 3.0f, false},
      {"perspective", kPassPerspective, 20.0f, false},
  };
  auto* planText = dynamic_cast<PlanTextShader*>(GetShader(118));
  ASSERT_NE(planText, nullptr);
  const int arial = GetFontList().FindFontWithFallback("Arial");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CadText text{ObjectRef{}};
    text.Setup({-80.0f, 0.0f, 60.0f}, "Vjezd", arial, 0, RichText::kBlack, c.height, 0.0f, 0, 1.0f,
               0.0f);
    text.Update();
    text.DisplayOpacity = 0.5f;
    TopDown(c.kind, 100.0f);
    planText->lastRun = PassRect();
    const float white[4] = {1, 1, 1, 1};
    Render([&] { text.Draw(); }, white);
    EXPECT_EQ(!planText->lastRun.IsEmpty(), c.drawn);
    if (c.drawn) {
      EXPECT_FLOAT_EQ(text.text.layoutOpacity, 0.5f);
      // The text's corner lands where its position projects, (12.8, 25.6); the drawn run
      // reaches a few pixels beyond its glyphs.
      EXPECT_NEAR(planText->lastRun.left, 13, 8);
      EXPECT_NEAR(planText->lastRun.top, 26, 8);
    }
  }
}

}  // namespace
}  // namespace caldrix::test
