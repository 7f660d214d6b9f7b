/*
 * Checks the plant legend, a table of plants drawn as a symbol made of texts and other parts. Rows
 * are built by hand and passed to FillTableFrom, which lays out title, headers and cells in blocks
 * and leaves the measured widths in the legend's columns; the tests then read the table's parts
 * back. Others cover the saved keys and the older style numbers, moving columns with undo, and the
 * property rows. The delayed rebuild is driven with explicit frame numbers and times, so no test
 * has to wait.
 */
#include "annotation/cadplantlegend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "annotation/annotationfixture.h"
#include "annotation/cadplantlegendpage.h"
#include "drawing/cadsymbol.h"
#include "drawing/registertypes.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/fontlist.h"
#include "plan/cadtext.h"
#include "plan/registerplan.h"

namespace caldrix::test {
namespace {

// A row of a legend as the design's plants give it.
std::unique_ptr<PlantLegendRow> LegendRowOf(const std::string& common, int quantity,
                                            const std::string& symbol = {}) {
  // The two null pointers stand where a row could be tied to other objects; the fields are filled
  // in directly below, so no plant has to exist in a design.
  auto row = std::make_unique<PlantLegendRow>(nullptr, nullptr, kLegendByCommonName,
                                              PlantLegendColumns{});
  row->common = common;
  row->botanical = common + " botanica";
  row->quantity = quantity;
  row->symbolPath = symbol;
  return row;
}

std::vector<std::unique_ptr<PlantLegendRow>> LegendRowsOf(int n) {
  std::vector<std::unique_ptr<PlantLegendRow>> rows;
  // Names count from 0 and quantities from 1: three rows run from "Plant 0" with 1 to "Plant 2"
  // with 3, so no quantity is zero.
  for (int i = 0; i < n; ++i) rows.push_back(LegendRowOf("Plant " + std::to_string(i), i + 1));
  return rows;
}

class CadPlantLegendTest : public AnnotationTestOf<> {
 protected:
  void SetUp() override {
    AnnotationTestOf<>::SetUp();
    // The table is made of plan texts, shapes and symbols.
    RegisterPlanKinds(registry);
    RegisterDrawing(registry);
    // Runs after both registrations, because it works from the registry they fill.
    BuildPropTemplates(registry);
    BuildInstalledFontList();
  }
  CadPlantLegend* NewLegend() {
    return dynamic_cast<CadPlantLegend*>(table.CreateObject(CadPlantLegend::TypeId));
  }
  CadPlantLegend* Loaded(const std::vector<std::string>& lines) {
    std::unique_ptr<DynMemStream> in = StreamOf(lines);
    PersistStream reader(in.get(), PersistStream::kRead);
    CadPlantLegend* legend = NewLegend();
    // No Update follows, as the tests of loaded legends compare fields and saved lines, not the
    // drawn table.
    legend->Load(reader);
    return legend;
  }
  // The texts among the table's parts.
  static std::vector<std::string> TableTexts(const CadPlantLegend& legend) {
    std::vector<std::string> texts;
    // Parts that aren't texts are skipped. The order of the parts is kept, and one test compares
    // the whole list, so a change in the build order shows up there.
    for (Object* part : legend.tableSymbol()->Parts())
      if (auto* text = dynamic_cast<CadText*>(part)) texts.push_back(text->text.GetPlainText());
    return texts;
  }
};

TEST_F(CadPlantLegendTest, ANewLegendShowsSymbolQuantityAndBothNames) {
  CadPlantLegend* legend = NewLegend();
  ASSERT_NE(legend, nullptr);
  ASSERT_NE(legend->tableSymbol(), nullptr);
  EXPECT_EQ(legend->CurColumn, 3);
  // Indexed by column ID, which equals the slot in a new legend: the key column (2) and the last
  // one (5) start switched off.
  const bool on[] = {true, true, false, true, true, false};
  for (int i = 0; i < CadPlantLegend::kColumnCount; ++i) {
    EXPECT_EQ(legend->Columns[static_cast<size_t>(i)].ID, i);
    EXPECT_EQ(legend->Columns[static_cast<size_t>(i)].Enabled, on[i]) << i;
  }
  // A column that is switched off is still listed, with "(vypnuto)" added to its name.
  const auto names = legend->GetColumnNames();
  EXPECT_EQ(names[3], "Obecné");
  EXPECT_EQ(names[2], "klíč (vypnuto)");
  EXPECT_EQ(legend->Title, "Legenda rostlin");
}

TEST_F(CadPlantLegendTest, KeysSaveLoadAndSaveAgainByteForByte) {
  CadPlantLegend* legend = NewLegend();
  legend->NumColumns = 3;
  legend->SortBy = 4;
  legend->SymbolScale = 75.0f;
  // The line break matters: keys are stored one to a line, so a title of two lines must be saved
  // in a form that doesn't split its record.
  legend->Title = "Rostliny\nzahrady";
  legend->title.style = "2121";
  legend->body.color = 0xFF112233u;
  legend->CurColumn = 4;
  legend->HiddenLayers = false;
  // Swaps two slots before saving, so the column order itself has to survive; slot 3 must hold the
  // botanical column after loading.
  legend->MoveColumn(3, 4, 4);
  legend->Columns[1].Label = "Kusů";
  legend->Columns[1].UseBodyStyle = false;
  const std::vector<std::string> first = SavedLines(*legend);
  CadPlantLegend* again = Loaded(first);
  EXPECT_EQ(SavedLines(*again), first);
  EXPECT_EQ(again->Title, "Rostliny\nzahrady");
  EXPECT_EQ(again->title.style, "2121");
  EXPECT_EQ(again->Columns[3].ID, kLegendBotanicalColumn);
  EXPECT_EQ(again->Columns[1].Label, "Kusů");
  // A new legend's "0000" comes back in its two-value form.
  EXPECT_EQ(again->header.style, "1111");
  // Colours are stored with red and blue exchanged.
  const std::string back = "TitleBackColor=" + std::to_string(SwapRedBlue(0xFFC86400u));
  // The title's default back colour 0xFFC86400 is written as 0xFF0064C8, which is the decimal text
  // 4278215880. Searching the saved lines checks the stored form, which a round trip alone would
  // not reveal.
  EXPECT_NE(std::find(first.begin(), first.end(), back), first.end());
  EXPECT_EQ(again->title.backColor, 0xFFC86400u);
}

TEST_F(CadPlantLegendTest, EarlyFilesNumberedTheirStylesApart) {
  struct Case {
    const char* version;
    const char* style;
    bool ownStyle;
  };
  // The same number 1 sets the second style digit in version 100 and the first in version 101.
  // Version 100 also gives the common-name column its own style and sets the alignment of slot 4
  // to 0.
  for (const Case& c : {Case{"100", "1211", true}, Case{"101", "2111", false}}) {
    CadPlantLegend* legend = Loaded({std::string("Version=") + c.version, "TitleStyle=1"});
    EXPECT_EQ(legend->title.style, c.style) << c.version;
    EXPECT_EQ(!legend->Columns[3].UseBodyStyle, c.ownStyle) << c.version;
    EXPECT_EQ(legend->Columns[4].Align == 0, c.ownStyle) << c.version;
  }
}

TEST_F(CadPlantLegendTest, RowsSplitIntoBlocks) {
  struct Case {
    int rows, asked, rowsPerBlock, blocks;
  };
  // Rows per block is rows / asked rounded up, and the blocks are then counted from that. So 5
  // rows in 4 blocks give 2 per block and just 3 blocks. Zero or negative requests count as one
  // block, and no rows still give one block of one row.
  for (const Case& c : {Case{5, 4, 2, 3}, Case{7, 3, 3, 3}, Case{4, 3, 2, 2}, Case{0, 3, 1, 1},
                        Case{3, 0, 3, 1}, Case{3, -2, 3, 1}, Case{300, 1, 300, 1}}) {
    // Both start at 0, which no case expects, so a result that SplitBlocks didn't write would
    // fail.
    int rowsPerBlock = 0;
    int blocks = 0;
    CadPlantLegend::SplitBlocks(c.rows, c.asked, rowsPerBlock, blocks);
    EXPECT_EQ(rowsPerBlock, c.rowsPerBlock) << c.rows << " in " << c.asked;
    EXPECT_EQ(blocks, c.blocks) << c.rows << " in " << c.asked;
  }
}

TEST_F(CadPlantLegendTest, SymbolScaleSetsTheRowHeight) {
  CadPlantLegend* legend = NewLegend();
  // The expected heights follow 0.6 x scale + 9.6: 30 + 9.6 = 39.6 at 50, 24 + 9.6 = 33.6 at 40,
  // and 60 + 9.6 = 69.6 at 100.
  for (const auto& [scale, row] : {std::pair{50.0f, 39.6f}, std::pair{40.0f, 33.6f},
                                   std::pair{100.0f, 69.6f}}) {
    legend->SymbolScale = scale;
    EXPECT_NEAR(legend->BodyRowHeight(), row, 1e-4f) << scale;
  }
  // With the symbol column off the scale no longer counts: at 100 the row falls from 69.6 to 33.6.
  legend->Columns[0].Enabled = false;
  legend->SymbolScale = 100.0f;
  EXPECT_FLOAT_EQ(legend->BodyRowHeight(), 33.6f);
}

TEST_F(CadPlantLegendTest, TheTableListsTheRowsInItsBlocks) {
  CadPlantLegend* legend = NewLegend();
  // Zero is not a usable block count; the build replaces it with 1 in the legend itself, as
  // checked after the fill.
  legend->NumColumns = 0;
  // Without symbols the enabled columns are quantity and the two names, all made of text, which
  // makes the count of texts below exact.
  legend->Columns[0].Enabled = false;
  legend->FillTableFrom(LegendRowsOf(3));
  EXPECT_EQ(legend->NumColumns, 1);
  const std::vector<std::string> texts = TableTexts(*legend);
  // Title, three headers, three rows of three cells.
  EXPECT_EQ(texts.size(), 1u + 3u + 9u);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Plant 2 botanica"), texts.end());
  EXPECT_GT(legend->tableSymbol()->NativeWidth, 100.0f);
  // Title band, header band and the rows of 33.6.
  EXPECT_GT(legend->tableSymbol()->NativeDepth, 33.6f * 4.0f);
}

TEST_F(CadPlantLegendTest, AnEmptyDesignOrNoColumnStillGivesATable) {
  CadPlantLegend* legend = NewLegend();
  // With the title off, the texts are the headers and cells alone, so the whole list can be
  // compared in order.
  legend->AddTitle = false;
  for (PlantLegendColumn& column : legend->Columns) column.Enabled = false;
  legend->FillTableFrom(LegendRowsOf(2));
  const std::vector<std::string> texts = TableTexts(*legend);
  // The common-name column shows for the build; the saved choice stays off.
  EXPECT_EQ(texts, (std::vector<std::string>{"Obecné", "Plant 0", "Plant 1"}));
  for (const PlantLegendColumn& column : legend->Columns) EXPECT_FALSE(column.Enabled);
  // No rows still leave the header, so the symbol keeps parts that can be drawn.
  legend->FillTableFrom({});
  EXPECT_EQ(TableTexts(*legend), std::vector<std::string>{"Obecné"});
  EXPECT_FALSE(legend->tableSymbol()->Parts().empty());
}

TEST_F(CadPlantLegendTest, AWideTitleWidensEveryColumnAlike) {
  CadPlantLegend* legend = NewLegend();
  legend->Title = "T";
  legend->FillTableFrom(LegendRowsOf(2));
  std::vector<float> narrow;
  // The widths are copied because the next fill overwrites them in the same columns.
  for (const PlantLegendColumn& column : legend->Columns) narrow.push_back(column.Width);
  legend->Title = std::string(80, 'W');
  legend->FillTableFrom(LegendRowsOf(2));
  // A negative value means no growth has been measured yet. The first enabled column sets the
  // reference, and the others must match it within 0.001. Disabled columns are skipped, as they
  // take no part in the layout.
  float grow = -1.0f;
  for (size_t i = 0; i < narrow.size(); ++i) {
    if (!legend->Columns[i].Enabled) continue;
    const float d = legend->Columns[i].Width - narrow[i];
    if (grow < 0.0f) grow = d;
    EXPECT_NEAR(d, grow, 1e-3f);
  }
  EXPECT_GT(grow, 0.0f);
}

TEST_F(CadPlantLegendTest, ColumnsMoveOnlyWithinTheSlotsAndUndo) {
  CadPlantLegend* legend = NewLegend();
  // Slots run from 0 to 5, so 6 and -1 are outside; such a move is ignored and leaves the current
  // column at 3 as well.
  legend->MoveColumn(5, 6, 5);
  legend->MoveColumn(-1, 0, 0);
  EXPECT_EQ(legend->Columns[5].ID, 5);
  EXPECT_EQ(legend->CurColumn, 3);
  // The command works on the current column, 3. The selection follows the moved column to slot 4,
  // and Undo must restore both order and selection.
  MovePLColumnDownCmd down(*legend);
  down.Do();
  EXPECT_EQ(legend->Columns[3].ID, kLegendBotanicalColumn);
  EXPECT_EQ(legend->Columns[4].ID, kLegendCommonColumn);
  EXPECT_EQ(legend->CurColumn, 4);
  down.Undo();
  EXPECT_EQ(legend->Columns[3].ID, kLegendCommonColumn);
  EXPECT_EQ(legend->CurColumn, 3);
  // The first slot has nothing above it, so moving up must leave the order as it is.
  legend->CurColumn = 0;
  MovePLColumnUpCmd up(*legend);
  up.Do();
  EXPECT_EQ(legend->Columns[0].ID, kLegendSymbolColumn);
}

TEST_F(CadPlantLegendTest, PropertiesSetTheCurrentColumnAndTheLook) {
  CadPlantLegend* legend = NewLegend();
  // Out-of-range numbers are clamped to the nearest slot: 7 becomes 5 and -3 becomes 0. The column
  // rows set below then act on slot 0.
  legend->SetProp(CadPlantLegend::kCurColumnProp, "7", nullptr);
  EXPECT_EQ(legend->CurColumn, 5);
  legend->SetProp(CadPlantLegend::kCurColumnProp, "-3", nullptr);
  EXPECT_EQ(legend->CurColumn, 0);
  legend->Columns[0].Style = "1111";
  // A 0 leaves its digit unchanged, so "0200" turns "1111" into "1211". The two-digit string that
  // follows is too short and changes nothing.
  legend->SetProp(CadPlantLegend::kStyleProp, "0200", nullptr);
  EXPECT_EQ(legend->Columns[0].Style, "1211");
  legend->SetProp(CadPlantLegend::kStyleProp, "22", nullptr);
  EXPECT_EQ(legend->Columns[0].Style, "1211");
  legend->SetProp(CadPlantLegend::kLabelProp, "  Obrázek ", nullptr);
  EXPECT_EQ(legend->Columns[0].Label, "Obrázek");
  legend->SetProp(CadPlantLegend::kAngleProp, "90", nullptr);
  std::string angle;
  legend->GetProp(CadPlantLegend::kAngleProp, angle, nullptr);
  EXPECT_EQ(angle, "90.000000");
  // 4278190335 is 0xFF0000FF and arrives unchanged: property values aren't exchanged between red
  // and blue as the saved keys are.
  legend->SetProp(CadPlantLegend::kHeaderFontProp + 4, "4278190335", nullptr);
  EXPECT_EQ(legend->header.backColor, 4278190335u);
  std::vector<Prop> props;
  legend->GetProps(props);
  ASSERT_FALSE(props.empty());
  EXPECT_EQ(props.front().value, "Upravit objekt: Legenda rostlin");
}

TEST_F(CadPlantLegendTest, TheToolsDefaultsMakeTheNextLegend) {
  CadPlantLegend::BuildPropTemplate();
  // Taken by reference on purpose: the edits must land in the shared template that
  // ApplyToolSettings reads. A copy would leave the legend with the old defaults.
  std::vector<Prop>& values = GetPropTemplate(CadPlantLegend::TypeId);
  PutProp(values, Prop(CadPlantLegend::kTitleTextProp, "Nová legenda", 16));
  PutProp(values, Prop(CadPlantLegend::kNumColumnsProp, "2", Prop::kFloat));
  CadPlantLegend* legend = NewLegend();
  legend->ApplyToolSettings({100.0f, 0.0f, -50.0f});
  EXPECT_EQ(legend->Title, "Nová legenda");
  EXPECT_EQ(legend->NumColumns, 2);
  EXPECT_FLOAT_EQ(legend->lineStyle.width, 2.0f);
  EXPECT_FLOAT_EQ(legend->GetPivot().x, 100.0f);
  EXPECT_FLOAT_EQ(legend->GetPivot().z, -50.0f);
  EXPECT_EQ(legend->Columns[2].Enabled, false);
}

TEST_F(CadPlantLegendTest, PlantChangesRebuildTheTableOnce2SecondsAfterTheLast) {
  CadPlantLegend* legend = NewLegend();
  legend->lastUpdateFrame = 10;
  // Nothing of the plants changed since the last rebuild.
  legend->ScheduleRebuild(10, 9, 0, 5.0f);
  EXPECT_FLOAT_EQ(legend->rebuildDueTime(), 0.0f);
  EXPECT_FALSE(legend->RebuildBeforeOutput());
  // A plant, then another change within 2 s: one rebuild, 2 s after the second.
  legend->ScheduleRebuild(11, 0, 0, 5.0f);
  // The second change moves the due time from 7.0 to 6.5 + 2 = 8.5, so 7.0 is too early, and 8.5
  // itself is already due. That rebuild clears the request, and 9.0 finds nothing to do.
  legend->ScheduleRebuild(12, 0, 0, 6.5f);
  EXPECT_FALSE(legend->RebuildWhenDue(7.0f));
  EXPECT_FALSE(legend->RebuildWhenDue(8.4f));
  EXPECT_TRUE(legend->RebuildWhenDue(8.5f));
  EXPECT_FALSE(legend->RebuildWhenDue(9.0f));
  // A plant row changed in the frame of the last rebuild; output rebuilds at once.
  legend->ScheduleRebuild(0, 10, 0, 20.0f);
  EXPECT_FLOAT_EQ(legend->rebuildDueTime(), 22.0f);
  EXPECT_TRUE(legend->RebuildBeforeOutput());
  EXPECT_FLOAT_EQ(legend->rebuildDueTime(), 0.0f);
}

TEST_F(CadPlantLegendTest, APickRayMustMeetTheGroundInsideTheTable) {
  CadPlantLegend* legend = NewLegend();
  legend->FillTableFrom(LegendRowsOf(2));
  legend->Update();
  struct Case {
    Point3 start, end;
    bool hit;
  };
  // The first ray crosses the ground at the origin, inside the table. The others fail in different
  // ways: one runs level at height 100, one ends at 50 before reaching the ground, and one meets
  // it at x 5000, beyond the table.
  for (const Case& c : {Case{{0, 100, 0}, {0, -100, 0}, true}, Case{{0, 100, 0}, {500, 100, 0}, false},
                        Case{{0, 100, 0}, {0, 50, 0}, false},
                        Case{{5000, 100, 0}, {5000, -100, 0}, false}}) {
    // A fresh record for each ray keeps an earlier hit from being taken for the current one.
    PickRecord pick(c.start, c.end, 0);
    legend->Pick(pick);
    EXPECT_EQ(pick.hitObject == legend, c.hit) << c.end.x << "," << c.end.y;
  }
}

}  // namespace
}  // namespace caldrix::test
