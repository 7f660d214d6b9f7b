/*
 * Follows a plant legend on its way to an Excel workbook: colours are matched to a palette,
 * pictures become JPEG data, rows are laid out as a table of cells, and the table is written as an
 * .xlsx file. The layout tests build rows by hand and pass them to BuildExportTableFrom, whose
 * result is the only thing WriteLegendWorkbook needs besides the target path. The fixture
 * registers the object kinds, builds their property templates and supplies a temporary folder for
 * pictures and output.
 */
#include "annotation/legendexport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "annotation/annotationfixture.h"
#include "annotation/cadplantlegend.h"
#include "drawing/registertypes.h"
#include "foundation/text/fontlist.h"
#include "persist/nativepath.h"
#include "plan/registerplan.h"
#include "platform/image.h"
#include "platform/process.h"
#include "support/tempdir.h"

namespace caldrix::test {
namespace {

// The other texts are derived from the arguments so that each row can be told apart: ("P6", 7)
// gives the botanical name "P6 L." and the key "K7".
std::unique_ptr<PlantLegendRow> ExportRowOf(const std::string& common, int quantity,
                                            const std::string& symbol = {}) {
  auto row = std::make_unique<PlantLegendRow>(nullptr, nullptr, kLegendByCommonName,
                                              PlantLegendColumns{});
  row->common = common;
  row->botanical = common + " L.";
  row->key = "K" + std::to_string(quantity);
  row->quantity = quantity;
  row->symbolPath = symbol;
  return row;
}

// A picture file of one colour.
std::string WritePicture(const TempDir& dir, const std::string& name, int width, int height,
                         platform::Color colour) {
  platform::Image image(width, height);
  image.Fill(colour);
  const std::vector<uint8_t> png = image.Encode("png");
  // The string is built from a pair of iterators, so zero bytes inside the PNG data do not cut it
  // short.
  const std::filesystem::path file =
      dir.Write(name, std::string(png.begin(), png.end()));
  return PortableFromNative(file);
}

class LegendExportTest : public AnnotationTestOf<> {
 protected:
  void SetUp() override {
    AnnotationTestOf<>::SetUp();
    RegisterPlanKinds(registry);
    RegisterDrawing(registry);
    // Comes after the registrations because the templates are built from the registry passed in.
    BuildPropTemplates(registry);
    BuildInstalledFontList();
  }
  CadPlantLegend* NewLegend() {
    return dynamic_cast<CadPlantLegend*>(table.CreateObject(CadPlantLegend::TypeId));
  }
  TempDir dir_;
};

TEST(LegendPalette, ColoursMapToTheNearestPaletteEntry) {
  struct Case {
    uint32_t colour;
    int index;
  };
  // Matching needs no exact colour: 0xFF0000FE, one step off pure blue, still gives 12. Alpha
  // plays no part, as transparent white gives 9 just like opaque white.
  for (const Case& c : {Case{0xFFFF0000u, 10}, Case{0xFF000000u, 8}, Case{0xFFFFFFFFu, 9},
                        Case{0xFF0000FEu, 12}, Case{0xFFC86400u, 53}, Case{0x00FFFFFFu, 9}}) {
    EXPECT_EQ(NearestExcelColor(c.colour), c.index) << std::hex << c.colour;
  }
  EXPECT_EQ(ExcelPaletteColor(10), 0xFF0000u);
  EXPECT_EQ(WorkbookBorderStyle(0), 0);
  EXPECT_EQ(WorkbookBorderStyle(7), WorkbookBorderStyle(1));
}

TEST_F(LegendExportTest, PicturesAreStoredAtMost128PixelsSquare) {
  struct Case {
    int width, height, storedWidth, storedHeight;
  };
  // 512 x 512 is reduced to 128 x 128, while 300 x 200 keeps its size, so the limit must not be
  // read as a cap on each side of every picture.
  for (const Case& c : {Case{512, 512, 128, 128}, Case{300, 200, 300, 200}, Case{64, 64, 64, 64}}) {
    const std::string path = WritePicture(dir_, "p" + std::to_string(c.width) + ".png", c.width,
                                          c.height, {0, 128, 0, 255});
    int width = 0;
    int height = 0;
    const std::vector<uint8_t> jpeg = LegendPictureJpeg(path, 0xFFFFFFFFu, &width, &height);
    ASSERT_FALSE(jpeg.empty()) << path;
    EXPECT_EQ(width, c.storedWidth);
    EXPECT_EQ(height, c.storedHeight);
    // FF D8 is the marker that starts every JPEG stream, so the PNG source has really been
    // converted.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
  }
  int width = 0;
  int height = 0;
  // A picture that cannot be found gives empty data, which callers have to check for.
  EXPECT_TRUE(LegendPictureJpeg("C:\\nowhere\\missing.png", 0xFFFFFFFFu, &width, &height).empty());
}

TEST_F(LegendExportTest, TheExportTableFollowsTheLegendsBlocks) {
  CadPlantLegend* legend = NewLegend();
  legend->AddTitle = false;
  legend->NumColumns = 3;
  // The label is changed to show that the export does not use it: the header checked below is
  // still "Počet".
  legend->Columns[1].Label = "Kusů";
  std::vector<std::unique_ptr<PlantLegendRow>> rows;
  // Seven rows in three blocks make 3, 3 and 1, with four columns per block and 12 in all. Row
  // index 6 therefore opens block 6 / 3 = 2, which starts at column 2 x 4 = 8.
  for (int i = 0; i < 7; ++i) rows.push_back(ExportRowOf("P" + std::to_string(i), i + 1));
  LegendExportTable exported;
  legend->BuildExportTableFrom(rows, exported);
  EXPECT_EQ(exported.columnCount, 12);
  ASSERT_EQ(exported.formats.size(), 6u);
  EXPECT_TRUE(exported.formats[LegendExportTable::kQuantityFormat].numeric);
  // Header row 0 without a title; its quantity header is the column's own name.
  ASSERT_GE(exported.cells.size(), 12u);
  EXPECT_EQ(exported.cells[1]->row, 0);
  EXPECT_EQ(exported.cells[1]->text, "Počet");
  // Row 6 opens the third block at column 8; two rows of fillers follow it.
  const LegendExportCell* seventh = nullptr;
  int fillers = 0;
  for (const auto& cell : exported.cells) {
    if (cell->text == "P6") seventh = cell.get();
    // Table row 0 is the header and row 1 holds P6, so what is counted are the cells of rows 2 and
    // 3 in the third block, 2 x 4 = 8.
    if (cell->row > 1 && cell->column >= 8) ++fillers;
  }
  ASSERT_NE(seventh, nullptr);
  EXPECT_EQ(seventh->column, 8 + 2);
  EXPECT_EQ(seventh->row, 1);
  EXPECT_EQ(fillers, 2 * 4);
  EXPECT_EQ(legend->Columns[0].Enabled, true);
}

TEST_F(LegendExportTest, AWorkbookHoldsTheLegendsCellsAndPictures) {
  CadPlantLegend* legend = NewLegend();
  std::vector<std::unique_ptr<PlantLegendRow>> rows;
  const platform::Color colours[] = {{200, 0, 0, 255}, {0, 160, 0, 255}, {0, 0, 220, 255}};
  for (int i = 0; i < 3; ++i) {
    // Each row gets its own file and colour, so the three pictures expected in the workbook are
    // all different.
    rows.push_back(ExportRowOf("Plant" + std::to_string(i), i + 1,
                               WritePicture(dir_, "s" + std::to_string(i) + ".png", 512, 512,
                                            colours[i])));
  }
  LegendExportTable exported;
  legend->BuildExportTableFrom(rows, exported);
  const std::filesystem::path file = dir_.path() / "legend.xlsx";
  std::string error;
  ASSERT_TRUE(WriteLegendWorkbook(exported, PortableFromNative(file), error)) << error;
  // After a successful write no file with the .partial ending may remain beside the workbook.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "legend.xlsx.partial"));

  // An .xlsx file is a zip archive, so the script reads its parts directly. It wants a merged cell
  // in the sheet, exactly three media files, and each text from the third argument on among the
  // shared strings; the result comes back as the exit code.
  const std::string script =
      "import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "sheet = z.read('xl/worksheets/sheet1.xml').decode()\n"
      "media = [n for n in z.namelist() if n.startswith('xl/media/')]\n"
      "strings = z.read('xl/sharedStrings.xml').decode()\n"
      "ok = '<mergeCell ' in sheet and len(media) == 3\n"
      "ok = ok and all(t in strings for t in sys.argv[2:])\n"
      "sys.exit(0 if ok else 1)\n";
  const std::filesystem::path check = dir_.Write("check.py", script);
  platform::Process python;
  ASSERT_TRUE(python.Start("/usr/bin/python3",
                           {check.string(), file.string(), "Symbol", "Počet", "Obecné",
                            "Botanické", "Legenda rostlin"},
                           {}));
  ASSERT_TRUE(python.Wait());
  EXPECT_EQ(python.exitCode(), 0);
}

TEST_F(LegendExportTest, AnUnwritableTargetLeavesNoFile) {
  CadPlantLegend* legend = NewLegend();
  LegendExportTable exported;
  legend->BuildExportTableFrom({}, exported);
  // The folder is a file.
  const std::filesystem::path blocker = dir_.Write("blocker", "x");
  std::string error;
  EXPECT_FALSE(WriteLegendWorkbook(exported, PortableFromNative(blocker / "legend.xlsx"), error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(TempDir::Read(blocker), "x");
  // An empty design still writes a title, the header and one empty row.
  EXPECT_EQ(exported.cells.size(), 1u + 4u + 4u);
}

}  // namespace
}  // namespace caldrix::test
