#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/text/fontlist.h"
#include "materials/material.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/prop.h"
#include "plan/richtext.h"
#include "platform/testing/testkit.h"
#include "solids/textmodel.h"
#include "solids/textobj.h"
#include "solidsfixture.h"

namespace caldrix::test {
namespace {

// The lettering tests need the window toolkit (fonts) and the program's font list.
class TextSolidTest : public SolidsTest {
 protected:
  static void SetUpTestSuite() {
    platform::testkit::App();
    BuildInstalledFontList();
  }

  static RichText Plain(const std::string& text, int style = 0, int alignment = 0) {
    RichText rich;
    rich.SetPlainText(text, GetFontList().FindFontWithFallback("Arial"), style, alignment,
                      0xFF0080FFu);
    return rich;
  }
  static Box3 LineBounds(ModelPart& line) {
    Box3 box;
    std::vector<Mesh*> meshes;
    line.CollectMeshes(meshes, false, PartFilter::kAll);
    for (Mesh* mesh : meshes)
      for (const MeshVertex& v : mesh->Geometry().vertices) box.AddPoint(v.position);
    return box;
  }

  Model lettering{"lettering"};
};

TEST_F(TextSolidTest, WordInTheDefaultFontIsAClosedSolidPlacedAtTheOrigin) {
  BuildTextModel(lettering, Plain("Caldrix"), 48.0f, 1.0f, 12.0f);
  ASSERT_EQ(lettering.Root()->Children().size(), 1u);
  const SolidMeshStats stats = MeasureSolid(lettering);
  EXPECT_GT(stats.triangles, 100);
  EXPECT_EQ(stats.openEdges, 0);
  EXPECT_GT(stats.volume, 0.0);
  const Box3 box = lettering.GetBounds();
  EXPECT_NEAR(box.minX, 0.0f, 1e-3f);
  EXPECT_NEAR(box.minY, 0.0f, 1e-3f);
  EXPECT_NEAR(box.maxY, 12.0f, 1e-3f);
  EXPECT_NEAR(box.maxZ, 0.0f, 1e-3f);
  // Seven letters of a 48-inch line read along +x: far wider than tall.
  EXPECT_GT(box.maxX - box.minX, 2.0f * (box.maxZ - box.minZ));
}

TEST_F(TextSolidTest, LinesStackTowardMinusZAndAlign) {
  struct Case {
    int alignment;
    float shortLineShift;  // of the width difference
  };
  for (const Case& c : {Case{0, 0.0f}, Case{1, 0.5f}, Case{2, 1.0f}}) {
    SCOPED_TRACE(c.alignment);
    BuildTextModel(lettering, Plain("WWWW\nii", 0, c.alignment), 10.0f, 1.5f, 2.0f);
    const auto& lines = lettering.Root()->Children();
    ASSERT_EQ(lines.size(), 2u);
    lettering.GetBounds();
    const Box3 first = LineBounds(*lines[0]);
    const Box3 second = LineBounds(*lines[1]);
    // Lines keep their own side bearings: the shift is that of their origins.
    const float difference = (first.maxX - first.minX) - (second.maxX - second.minX);
    EXPECT_NEAR(lines[1]->local.m[3][0] - lines[0]->local.m[3][0], c.shortLineShift * difference,
                1e-3f);
    // One line advance (at least 1.5 line heights of 10) further down.
    EXPECT_LT(second.maxZ, first.maxZ - 14.0f);
  }
}

TEST_F(TextSolidTest, PenAdvancesOverBlanksAndTabs) {
  BuildTextModel(lettering, Plain("I"), 10.0f, 1.0f, 1.0f);
  const float alone = LineBounds(*lettering.Root()->Children()[0]).minX;
  // A tab from the start goes to 2h; the letter after it starts that much further right.
  BuildTextModel(lettering, Plain("\tI"), 10.0f, 1.0f, 1.0f);
  EXPECT_NEAR(LineBounds(*lettering.Root()->Children()[0]).minX - alone, 20.0f, 1e-3f);
  // Blanks alone make no line at all, and an empty text keeps what was built.
  BuildTextModel(lettering, Plain(" \t "), 10.0f, 1.0f, 1.0f);
  EXPECT_TRUE(lettering.Root()->Children().empty());
  BuildTextModel(lettering, Plain("A"), 10.0f, 1.0f, 1.0f);
  BuildTextModel(lettering, Plain(""), 10.0f, 1.0f, 1.0f);
  EXPECT_EQ(lettering.Root()->Children().size(), 1u);
}

TEST_F(TextSolidTest, BadInputStillBuildsWhatItCan) {
  // A character no face has is left out without moving the pen.
  BuildTextModel(lettering, Plain("AB"), 10.0f, 1.0f, 2.0f);
  const Box3 plain = lettering.GetBounds();
  BuildTextModel(lettering,
                 Plain("A\xEE\x80\x80"
                       "B"),
                 10.0f, 1.0f, 2.0f);
  const Box3 withMissing = lettering.GetBounds();
  EXPECT_NEAR(withMissing.maxX - withMissing.minX, plain.maxX - plain.minX, 1e-3f);
  EXPECT_EQ(MeasureSolid(lettering).openEdges, 0);

  // A face that is not installed falls back to the stand-in and still gives letters.
  RichText missing = Plain("Caldrix");
  missing.runs[0].font = -1;
  BuildTextModel(lettering, missing, 10.0f, 1.0f, 2.0f);
  EXPECT_EQ(MeasureSolid(lettering).openEdges, 0);

  // Depth 0: flat letters facing up and down, nothing above the ground.
  BuildTextModel(lettering, Plain("o"), 10.0f, 1.0f, 0.0f);
  const SolidMeshStats flat = MeasureSolid(lettering);
  EXPECT_GT(flat.triangles, 0);
  EXPECT_NEAR(flat.volume, 0.0, 1e-6);
  EXPECT_NEAR(lettering.GetBounds().maxY, 0.0f, 1e-6f);
}

TEST_F(TextSolidTest, UnderlineAddsABarUnderTheRun) {
  BuildTextModel(lettering, Plain("ace"), 10.0f, 1.0f, 1.0f);
  const Box3 plain = lettering.GetBounds();
  const int plainTriangles = MeasureSolid(lettering).triangles;
  BuildTextModel(lettering, Plain("ace", RichRun::kUnderline), 10.0f, 1.0f, 1.0f);
  // Three bars, one per letter, each from the run's start.
  EXPECT_EQ(MeasureSolid(lettering).triangles, plainTriangles + 3 * 12);
  EXPECT_LT(lettering.GetBounds().minZ, plain.minZ + 1e-3f);
}

TEST_F(TextSolidTest, NewTextTakesTheToolSettingsAndIsSavedAndReopened) {
  Text* text = Make<Text>();
  ASSERT_NE(text, nullptr);
  text->Setup({100.0f, 0.0f, 50.0f}, "", GetPropTemplate(Text::TypeId));
  EXPECT_EQ(text->text.GetPlainText(), "3D text");
  EXPECT_FLOAT_EQ(text->Height, 48.0f);
  EXPECT_FLOAT_EQ(text->Tilt, 90.0f);
  std::string colour;
  text->GetProp(Text::kColorRow, colour, nullptr);
  EXPECT_EQ(colour, std::to_string(0xFFFF8000u));

  text->SetProp(Text::kTextRow, "Caldrix\nzahrada", nullptr);
  text->SetProp(Text::kStyleRow, "2000", nullptr);
  text->SetProp(Text::kAlignRow, "1", nullptr);
  text->SetProp(Text::kElevationRow, "5", nullptr);
  text->SetProp(Text::kColorRow, "4278190335", nullptr);
  text->Update();
  EXPECT_EQ(text->model().Root()->Children().size(), 2u);
  EXPECT_EQ(MeasureSolid(text->model()).openEdges, 0);

  Text* copy = Make<Text>();
  LoadFrom(*copy, Saved(*text));
  EXPECT_EQ(copy->text.GetPlainText(), "Caldrix\nzahrada");
  ASSERT_EQ(copy->text.runs.size(), 1u);
  EXPECT_EQ(copy->text.runs[0].style, RichRun::kBold);
  EXPECT_EQ(copy->text.alignment, 1);
  copy->GetProp(Text::kColorRow, colour, nullptr);
  EXPECT_EQ(colour, "4278190335");
  EXPECT_FLOAT_EQ(copy->Elevation, 5.0f);
  EXPECT_FLOAT_EQ(copy->Pos.x, 100.0f);
  EXPECT_TRUE(copy->ShowTervalo);
  std::string value;
  copy->GetProp(Text::kStyleRow, value, nullptr);
  EXPECT_EQ(value, "2111");
}

TEST_F(TextSolidTest, OlderFilesConvertStyleAndColour) {
  Text* text = Make<Text>();
  LoadLines(*text, {"FileVersion=100",
                    "Text=A\x08"
                    "B",
                    "Font=Arial", "Style=2", "Color=255", "Height=10", "Depth=2"});
  EXPECT_EQ(text->text.GetPlainText(), "A\nB");
  ASSERT_EQ(text->text.runs.size(), 1u);
  EXPECT_EQ(text->text.runs[0].style, RichRun::kBold);
  std::string colour;
  text->GetProp(Text::kColorRow, colour, nullptr);
  EXPECT_EQ(colour, std::to_string(0x00FF0000u));
  EXPECT_FALSE(text->ShowTervalo);
}

TEST_F(TextSolidTest, PlacementFollowsTiltAndMovesAndScalesWithinLimits) {
  Text* text = Make<Text>();
  text->Setup({0.0f, 0.0f, 0.0f}, "Hi", GetPropTemplate(Text::TypeId));
  text->Update();
  // Flat: lying on the ground, as high as it is deep.
  Box3 placed = text->model().GetBounds();
  EXPECT_NEAR(placed.minY, 0.0f, 1e-3f);
  EXPECT_NEAR(placed.maxY, text->Depth, 1e-3f);
  // Upright: the bottom line at the elevation, taller than deep.
  text->SetProp(Text::kTiltRow, "0", nullptr);
  placed = text->model().GetBounds();
  EXPECT_NEAR(placed.minY, 0.0f, 1e-2f);
  EXPECT_GT(placed.maxY, text->Depth);

  text->TranslateFrom({}, text->GetPivot(), {0.0f, 4.0f, 0.0f}, true, true);
  EXPECT_FLOAT_EQ(text->Elevation, 0.0f);
  text->TranslateFrom({}, text->GetPivot(), {0.0f, 9000.0f, 0.0f}, true, false);
  EXPECT_FLOAT_EQ(text->Elevation, 3600.0f);

  text->ScaleAbout({}, {}, {}, text->GetScale(), {2.0f, 2.0f, 2.0f});
  EXPECT_FLOAT_EQ(text->Height, 144.0f);
  text->ScaleAbout({}, {}, {}, {100.0f, 100.0f, 100.0f}, {2.0f, 2.0f, 2.0f});
  EXPECT_FLOAT_EQ(text->Height, 240.0f);
  text->ScaleAbout({}, {}, {}, {100.0f, 100.0f, 100.0f}, {-0.9999f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(text->Height, 1.0f);
}

TEST_F(TextSolidTest, MirroringKeepsTheLetteringReadable) {
  Text* text = Make<Text>();
  text->Setup({100.0f, 0.0f, 0.0f}, "Ab", GetPropTemplate(Text::TypeId));
  text->Tilt = 0.0f;
  text->Update();
  text->model().Root()->SetLocalTransform(Matrix::Identity);
  const Box3 block = text->model().GetBounds();
  const float width = block.maxX - block.minX;
  Matrix mirror;
  mirror.ScaleXYZ(-1.0f, 1.0f, 1.0f);
  text->TransformShape(mirror);
  // The left edge moves to the mirrored right edge and the alignment flips with it.
  EXPECT_EQ(text->text.alignment, 2);
  EXPECT_NEAR(text->Pos.x, -100.0f - width, 1e-3f);
  EXPECT_NEAR(text->Angle, 0.0f, 1e-4f);
}

// The text with its first `split` characters in a second run of another colour and bold.
RichText TwoRuns(const std::string& plain, size_t split) {
  RichText text;
  text.SetPlainText(plain, GetFontList().FindFontWithFallback("Arial"), 0, 0, 0xFF0000FFu);
  text.runs.push_back(text.runs[0]);
  text.runs[1].SetPackedColor(0xFF00FF00u);
  text.runs[1].style = RichRun::kBold;
  for (size_t i = 0; i < split; ++i) text.chars[i].run = 1;
  return text;
}

TEST_F(TextSolidTest, EachFormattingRunIsAMeshInItsColour) {
  BuildTextModel(lettering, TwoRuns("Ab", 1), 10.0f, 1.0f, 2.0f);
  ASSERT_EQ(lettering.Root()->Children().size(), 1u);
  std::vector<Mesh*> meshes;
  lettering.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  ASSERT_EQ(meshes.size(), 2u);
  const Float4 first = meshes[0]->GetMaterial()->color;
  const Float4 second = meshes[1]->GetMaterial()->color;
  EXPECT_NEAR(first.y, 1.0f, 1e-3f);  // the first letter: green
  EXPECT_NEAR(first.x, 0.0f, 1e-3f);
  EXPECT_NEAR(second.x, 1.0f, 1e-3f);  // the second: red
  EXPECT_NEAR(second.y, 0.0f, 1e-3f);
  EXPECT_EQ(MeasureSolid(lettering).openEdges, 0);
}

TEST_F(TextSolidTest, DesignsOfEarlierBuildsAndOlderFilesStillRead) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string plain;
    int style;
    int alignment;
    uint32_t argb;
    float height;
  };
  const std::vector<Case> cases = {
      {"keys of the earlier build",
       {"FileVersion=101", "Pos=10,0,20", "Text=Ahoj\x08svete", "Font=Arial", "Align=2",
        "StyleBits=5", "ARGB=4278255360", "Height=30", "Depth=4", "Angle=15", "Tilt=0",
        "Elevation=2", "ShowTervalo=1", "LineSpacing=1.5"},
       "Ahoj\nsvete",
       RichRun::kBold | RichRun::kUnderline,
       2,
       0xFF00FF00u,
       30.0f},
      {"older file, colour last",
       {"FileVersion=100", "Text=X", "Font=Arial", "Align=1", "Style=3", "Height=12", "Depth=2",
        "Color=65280"},
       "X",
       RichRun::kBold | RichRun::kItalic,
       1,
       0x0000FF00u,
       12.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text* text = Make<Text>();
    LoadLines(*text, c.lines);
    EXPECT_EQ(text->text.GetPlainText(), c.plain);
    ASSERT_EQ(text->text.runs.size(), 1u);
    EXPECT_EQ(text->text.runs[0].style, c.style);
    EXPECT_EQ(text->text.alignment, c.alignment);
    std::string colour;
    text->GetProp(Text::kColorRow, colour, nullptr);
    EXPECT_EQ(colour, std::to_string(c.argb));
    EXPECT_FLOAT_EQ(text->Height, c.height);
  }
  // The earlier build's keys come back in full, and saved again as a formatted text.
  Text* text = Make<Text>();
  LoadLines(*text, cases[0].lines);
  EXPECT_FLOAT_EQ(text->Angle, 15.0f);
  EXPECT_FLOAT_EQ(text->LineSpacing, 1.5f);
  EXPECT_FLOAT_EQ(text->Pos.z, 20.0f);
  const std::string saved = Saved(*text);
  Text* again = Make<Text>();
  LoadFrom(*again, saved);
  EXPECT_EQ(again->text.SaveToHex(), text->text.SaveToHex());
  EXPECT_EQ(Saved(*again), saved);
}

TEST_F(TextSolidTest, WholeTextRowsOverSeveralRunsUndoToEachRunsFormat) {
  Text* text = Make<Text>();
  text->text = TwoRuns("Ab", 1);
  std::string value;
  text->GetProp(Text::kFontRow, value, nullptr);
  EXPECT_EQ(value, GetFontList().GetFontName(GetFontList().FindFontWithFallback("Arial")));
  text->GetProp(Text::kStyleRow, value, nullptr);
  EXPECT_EQ(value, "1111");  // bold only in one run
  text->GetProp(Text::kColorRow, value, nullptr);
  EXPECT_EQ(value, "0");  // the runs differ

  // What the undo step keeps: the old value and the whole text in the extra.
  PropExtra extra;
  std::string old;
  text->GetProp(Text::kColorRow, old, &extra);
  const std::string before = text->text.SaveToHex();
  text->SetProp(Text::kColorRow, std::to_string(0xFFFF0000u), nullptr);
  text->GetProp(Text::kColorRow, value, nullptr);
  EXPECT_EQ(value, std::to_string(0xFFFF0000u));
  text->SetProp(Text::kColorRow, old, &extra);
  EXPECT_EQ(text->text.SaveToHex(), before);
}

}  // namespace
}  // namespace caldrix::test
