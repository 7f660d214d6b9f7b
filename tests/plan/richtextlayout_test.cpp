#include "plan/richtextlayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/point2.h"
#include "foundation/text/fontlist.h"
#include "plan/richtext.h"
#include "plan/textfont.h"
#include "platform/testing/testkit.h"
#include "render/device/rendertarget.h"
#include "render/rendertest.h"
#include "render/shaders/interface/textui.h"
#include "render/shaders/plan/planshader.h"
#include "render/viewtest.h"

namespace caldrix::test {
namespace {

int LayoutArial() { return GetFontList().FindFontWithFallback("Arial"); }

class RichTextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::testkit::App();
    BuildInstalledFontList();
  }
};

// Every change of content or format drops the cached layout; what cannot change the picture
// keeps it.
TEST_F(RichTextLayoutTest, EveryChangeDropsTheCachedLayout) {
  struct Case {
    const char* name;
    std::function<void(RichText&)> change;
    bool dropped;
  };
  const std::vector<Case> cases = {
      {"font", [](RichText& t) { t.SetFont(LayoutArial()); }, true},
      {"colour", [](RichText& t) { t.SetColor(0xFF0000FFu); }, true},
      {"style", [](RichText& t) { t.SetStyleFromText("2000"); }, true},
      {"another alignment", [](RichText& t) { t.SetAlignment(1); }, true},
      {"the same alignment", [](RichText& t) { t.SetAlignment(0); }, false},
      {"replaced text", [](RichText& t) { t.ReplaceText("<>", "12.5"); }, true},
      {"replaced nothing found", [](RichText& t) { t.ReplaceText("", "x"); }, false},
      {"clear", [](RichText& t) { t.Clear(); }, true},
      {"hex form", [](RichText& t) { t.LoadFromHex(t.SaveToHex()); }, true},
      {"plain text", [](RichText& t) { t.SetPlainText("B", 0, 0, 0, RichText::kBlack); }, true},
      {"runs released", [](RichText& t) { t.ReleaseRuns(); }, true},
      {"resized", [](RichText& t) { t.ResizeChars(2); }, true},
      {"serial form written", [](RichText& t) { (void)t.SaveToHex(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RichText text;
    text.SetPlainText("L=<> m", LayoutArial(), 0, 0, RichText::kBlack);
    text.BuildGlyphRuns(nullptr, 1.0f, 1.0f, false);
    ASSERT_TRUE(text.HasLayout());
    c.change(text);
    EXPECT_EQ(text.HasLayout(), !c.dropped);
  }
}

TEST_F(RichTextLayoutTest, ExtentsFollowLinesSpacingUnderlinesAndTheInkTop) {
  RichText text;
  // No characters: no layout and the least extents.
  text.SetPlainText("", LayoutArial(), 0, 0, RichText::kBlack);
  text.BuildGlyphRuns(nullptr, 1.0f, 1.0f, false);
  EXPECT_FALSE(text.HasLayout());
  EXPECT_FLOAT_EQ(text.width, 0.1f);
  EXPECT_FLOAT_EQ(text.height, 0.1f);

  // The lines lie line spacing text units apart, whatever the spacing; trailing blanks go.
  for (float spacing : {1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(spacing);
    text.SetPlainText("Záhon\nA  ", LayoutArial(), 0, 1, RichText::kBlack);
    text.BuildGlyphRuns(nullptr, spacing, 1.0f, false);
    ASSERT_NE(text.Layout(), nullptr);
    EXPECT_EQ(text.GetPlainText(), "Záhon\nA");
    EXPECT_EQ(text.lineCount, 2);
    EXPECT_NEAR(text.height, spacing + 1.0f, 1e-5f);
    const RichTextLayout& layout = *text.Layout();
    ASSERT_EQ(layout.spans.size(), 2u);
    EXPECT_NEAR(layout.spans[1].y - layout.spans[0].y, spacing, 1e-5f);
    // Centred: the short line's middle is the wide line's middle.
    const float k = 1.0f / layout.unitPixels;
    EXPECT_NEAR(layout.spans[1].x + layout.spans[1].pixelWidth * k / 2.0f,
                layout.spans[0].x + layout.spans[0].pixelWidth * k / 2.0f, 1e-4f);
    EXPECT_GT(text.layoutScale, 0.5f);
    EXPECT_LT(text.layoutScale, 1.0f);
  }

  // An underlined last line reaches below its box by the face's underline.
  RichText plain;
  plain.SetPlainText("Ag", LayoutArial(), 0, 0, RichText::kBlack);
  plain.BuildGlyphRuns(nullptr, 1.0f, 1.0f, false);
  RichText underlined;
  underlined.SetPlainText("Ag", LayoutArial(), RichRun::kUnderline, 0, RichText::kBlack);
  underlined.BuildGlyphRuns(nullptr, 1.0f, 1.0f, false);
  const TextFont* face = GetTextFont(LayoutArial());
  ASSERT_NE(face, nullptr);
  EXPECT_GT(face->underlineBottom, face->underlineTop);
  EXPECT_GT(face->underlineTop, 0.0f);
  EXPECT_LT(face->strikeTop, 0.0f);
  EXPECT_NEAR(underlined.height - plain.height, face->underlineBottom * underlined.layoutScale,
              1e-5f);
  EXPECT_FLOAT_EQ(underlined.width, plain.width);

  // Without fitInkTop 'a' and 'A' start at the same top; fitted, the box of 'a' starts lower.
  const auto top = [](const char* letter, bool fit) {
    RichText t;
    t.SetPlainText(letter, LayoutArial(), 0, 0, RichText::kBlack, fit);
    t.BuildGlyphRuns(nullptr, 1.0f, 1.0f, false);
    return t.inkTop;
  };
  EXPECT_EQ(top("a", false), 0.0f);
  EXPECT_EQ(top("A", false), 0.0f);
  EXPECT_GT(top("a", true), top("A", true));
  EXPECT_GT(top("A", true), 0.0f);
}

// A text of 100,000 characters on 1,000 lines lays out, and its runs keep pointing into the
// table; a run index outside the table lays out in the default run's face.
TEST_F(RichTextLayoutTest, LongTextsAndStrayRunsLayOut) {
  std::string plain;
  for (int line = 0; line < 1000; ++line) {
    if (line > 0) plain += '\n';
    plain += std::string(99, static_cast<char>('a' + line % 26));
  }
  plain += 'z';
  RichText text;
  text.SetPlainText(plain, LayoutArial(), RichRun::kUnderline, 2, RichText::kBlack);
  ASSERT_EQ(text.count(), 100000);
  text.BuildGlyphRuns(nullptr, 1.0f, 1.0f, false);
  ASSERT_NE(text.Layout(), nullptr);
  EXPECT_EQ(text.lineCount, 1000);
  EXPECT_EQ(text.Layout()->spans.size(), 1000u);
  EXPECT_GT(text.height, 1000.0f);
  RichText back;
  back.LoadFromHex(text.SaveToHex());
  EXPECT_EQ(back.SaveToHex(), text.SaveToHex());

  RichText stray;
  stray.SetPlainText("ab", LayoutArial(), 0, 0, RichText::kBlack);
  stray.chars[1].run = 7;
  stray.BuildGlyphRuns(nullptr, 1.0f, 1.0f, false);
  ASSERT_NE(stray.Layout(), nullptr);
  EXPECT_EQ(stray.runs.size(), 2u);
  for (const RichChar& c : stray.chars) EXPECT_LT(static_cast<size_t>(c.run), stray.runs.size());
}

TEST_F(RichTextLayoutTest, AFaceThatIsNotInstalledIsResolvedOnceToItsOwnName) {
  TextFont font;
  font.name = "No Such Face 1234";
  int32_t weight = 0;
  int32_t stretch = 0;
  EXPECT_FALSE(font.Create(&weight, nullptr, &stretch).empty());
  EXPECT_EQ(weight, font.weight);
  EXPECT_EQ(stretch, 5);
  const std::string resolved = font.familyName;
  EXPECT_EQ(font.Create(), resolved);
  EXPECT_EQ(GetTextFont(-1), nullptr);
  EXPECT_EQ(GetTextFont(static_cast<int32_t>(GetFontList().names().size())), nullptr);
}

// ---- Drawing ----------------------------------------------------------------------------

class RichTextDrawTest : public ShaderViewTest {
 protected:
  static void SetUpTestSuite() {
    ShaderViewTest::SetUpTestSuite();
    BuildInstalledFontList();
  }
  void TearDown() override {
    if (onSecond_) std::swap(set_, second_);
    ShaderViewTest::TearDown();
  }
  // One frame of a top-down pass of `kind` with what `queue` adds, into the fixture's targets
  // or into a second set of them.
  void Frame(int kind, bool secondTargets, std::function<void()> queue) {
    if (secondTargets != onSecond_) {
      std::swap(set_, second_);
      onSecond_ = secondTargets;
    }
    TopDown(kind, 100.0f);
    const float white[4] = {1, 1, 1, 1};
    Render(std::move(queue), white);
  }

  std::unique_ptr<RenderTargetSet> second_ =
      std::make_unique<RenderTargetSet>(kSize, kSize, nullptr, false);
  bool onSecond_ = false;
};

TEST_F(RichTextDrawTest, ItemsGoToThePlanOrTheInterfaceAndTheLayoutIsReused) {
  RichText text;
  text.SetPlainText("Výsadba\nZáhon", LayoutArial(), 0, 0, RichText::kBlack);

  struct Case {
    const char* name;
    int kind;
    float depth;
    bool plan;
  };
  const std::vector<Case> cases = {
      {"plan text", kPassPlan, RichText::kOverlayDepth, true},
      {"interface text in the plan", kPassPlan, RichText::kUiTextDepth, false},
      {"interface text in perspective", kPassPerspective, RichText::kOverlayDepth, false},
  };
  auto* planText = dynamic_cast<PlanTextShader*>(GetShader(118));
  ASSERT_NE(planText, nullptr);
  ASSERT_NE(GetTextUIShader(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    planText->lastRun = PassRect();
    Frame(c.kind, false, [&] { text.Draw({10.0f, 10.0f}, 20.0f, 0.0f, 1.0f, 1.0f, c.depth); });
    // What each shader drew last frame: the text's rectangle, or nothing.
    EXPECT_EQ(planText->lastRun.IsEmpty(), !c.plan);
    EXPECT_EQ(GetTextUIShader()->lastRect.IsEmpty(), c.plan);
  }

  // Drawn again into the same targets with the same spacing and opacity: no new layout.
  const uint32_t builds = text.layoutBuilds();
  Frame(kPassPlan, false, [&] {
    text.Draw({10.0f, 10.0f}, 20.0f, 0.5f, 1.0f, 1.0f, RichText::kOverlayDepth);
    text.Draw({30.0f, 40.0f}, 12.0f, 0.0f, 1.0f, 1.0f, RichText::kOverlayDepth);
  });
  EXPECT_EQ(text.layoutBuilds(), builds);
  // Other targets, another opacity, another spacing: each lays the text out again.
  Frame(kPassPlan, true, [&] {
    text.Draw({10.0f, 10.0f}, 20.0f, 0.0f, 1.0f, 1.0f, RichText::kOverlayDepth);
  });
  EXPECT_EQ(text.layoutBuilds(), builds + 1);
  Frame(kPassPlan, true, [&] {
    text.Draw({10.0f, 10.0f}, 20.0f, 0.0f, 1.0f, 0.5f, RichText::kOverlayDepth);
  });
  EXPECT_EQ(text.layoutBuilds(), builds + 2);
  Frame(kPassPlan, true, [&] {
    text.Draw({10.0f, 10.0f}, 20.0f, 0.0f, 1.5f, 0.5f, RichText::kOverlayDepth);
  });
  EXPECT_EQ(text.layoutBuilds(), builds + 3);

  // A text without characters draws nothing.
  RichText empty;
  planText->lastRun = PassRect();
  Frame(kPassPlan, false, [&] {
    empty.Draw({10.0f, 10.0f}, 20.0f, 0.0f, 1.0f, 1.0f, RichText::kOverlayDepth);
  });
  EXPECT_TRUE(planText->lastRun.IsEmpty());
  EXPECT_FALSE(empty.HasLayout());
}

// The same formatted text (a bold run, an underlined one and a struck-through one on two
// centred lines, and the text again turned by 30 degrees) as plan text and as an overlay of a
// perspective view.
class RichTextPictureTest : public ShaderViewTest {
 protected:
  static void SetUpTestSuite() {
    ShaderViewTest::SetUpTestSuite();
    BuildInstalledFontList();
  }
  static RichText Sample() {
    RichText text;
    text.SetPlainText("Záhon\nrůží", LayoutArial(), 0, 1, 0xFF202020u);
    text.runs.resize(3, text.runs[0]);
    text.runs[0].style = RichRun::kBold;
    text.runs[1].style = RichRun::kUnderline;
    text.runs[1].SetPackedColor(0xFF0000C0u);
    text.runs[2].style = RichRun::kStrikeOut;
    text.runs[2].SetPackedColor(0xFF008000u);
    for (size_t i = 0; i < text.chars.size(); ++i) text.chars[i].run = i < 2 ? 0 : i < 6 ? 1 : 2;
    return text;
  }
  void DrawSample(float depth) {
    RichText straight = Sample();
    RichText turned = Sample();
    Render(
        [&] {
          straight.Draw({8.0f, 8.0f}, 22.0f, 0.0f, 1.0f, 1.0f, depth);
          turned.Draw({40.0f, 66.0f}, 18.0f, 0.5235988f, 1.0f, 1.0f, depth);
        },
        kWhite);
  }
  static std::string Golden(const char* name) {
    return std::string(CALDRIX_SOURCE_DIR) + "/tests/plan/data/" + name;
  }
  static constexpr float kWhite[4] = {1, 1, 1, 1};
};

TEST_F(RichTextPictureTest, PlanTextAndPerspectiveOverlayMatchTheirPictures) {
  TopDown(kPassPlan, 100.0f);
  DrawSample(RichText::kOverlayDepth);
  EXPECT_TRUE(
      platform::testkit::ExpectGolden(ReadColour(), Golden("richtext_plan_golden.png"), 2, 0.01));
  TopDown(kPassPerspective, 100.0f);
  DrawSample(RichText::kOverlayDepth);
  EXPECT_TRUE(
      platform::testkit::ExpectGolden(ReadScene(), Golden("richtext_overlay_golden.png"), 2, 0.01));
}

}  // namespace
}  // namespace caldrix::test
