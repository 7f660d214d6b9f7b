// The plant legend laid out as spreadsheet cells.

#include <algorithm>
#include <string>
#include <vector>

#include "annotation/cadplantlegend.h"
#include "annotation/legendexport.h"
#include "foundation/math/colorbytes.h"
#include "foundation/text/fontlist.h"
#include "plan/richtext.h"

namespace caldrix {

namespace {

// Builds one entry of the format list from a legend part's look, with the alignment, point size
// and number flag chosen by the caller. The look's colours go in unswapped, whereas the grid line
// colour needs SwapRedBlue in BuildExportTableFrom.
LegendExportFormat ExportFormatOf(const CadPlantLegend::TextLook& look, int alignment, int size,
                              bool numeric) {
  LegendExportFormat format;
  format.font = look.font;
  format.fontName = GetFontList().GetFontName(look.font);
  format.style = StyleMaskFromText(look.style);
  format.alignment = alignment;
  format.size = size;
  format.color = look.color;
  format.background = look.backColor;
  format.numeric = numeric;
  return format;
}

// The format of an empty cell that fills up the last block. A quantity column gets the plain text
// format here, because a numeric cell with empty text would be written as the number 0.
uint32_t ExportFillerFormat(int32_t id) {
  if (id == kLegendSymbolColumn) return LegendExportTable::kSymbolFormat;
  if (id == kLegendKeyColumn) return LegendExportTable::kKeyFormat;
  return LegendExportTable::kTextFormat;
}

}  // namespace

// Each cell has its own allocation, so the returned reference stays valid when later calls make
// the vector grow.
LegendExportCell& LegendExportTable::AddCell(uint32_t format) {
  cells.push_back(std::make_unique<LegendExportCell>());
  cells.back()->format = format;
  return *cells.back();
}

void CadPlantLegend::BuildExportTable(LegendExportTable& table) {
  BuildExportTableFrom(CollectRows(), table);
}

void CadPlantLegend::BuildExportTableFrom(const std::vector<std::unique_ptr<PlantLegendRow>>& rows,
                                          LegendExportTable& table) {
  // May switch a column on for the length of this call. The index is kept so that the last line
  // can switch it off again; a negative one means there is nothing to undo.
  const int fallback = EnableFallbackColumn();
  const int n = static_cast<int>(rows.size());
  // Corrects the legend's own member, not a copy, so that SplitBlocks is asked for at least one
  // block.
  NumColumns = std::max(1, NumColumns);
  int rowsPerBlock = 1;
  int blocks = 1;
  SplitBlocks(n, NumColumns, rowsPerBlock, blocks);
  // Points into Columns, which must not be resized while the table is being built.
  std::vector<const PlantLegendColumn*> shown;
  for (const PlantLegendColumn& column : Columns)
    if (column.Enabled) shown.push_back(&column);
  const int width = static_cast<int>(shown.size());
  table.columnCount = width * blocks;
  // The order must follow the k...Format constants, since cells refer to these entries by index.
  // Only the quantity entry is numeric.
  table.formats = {ExportFormatOf(title, 1, 12, false), ExportFormatOf(header, 1, 10, false),
                   ExportFormatOf(body, 0, 10, false),  ExportFormatOf(body, 1, 10, false),
                   ExportFormatOf(body, 1, 10, true),   ExportFormatOf(body, 1, 10, false)};
  table.borderColor = SwapRedBlue(lineStyle.color);
  table.borderStyle = lineStyle.style;
  table.bodyBackground = body.backColor;

  // The title takes row 0 and pushes the headers to row 1; without one the headers are in row 0.
  int headerRow = 0;
  if (AddTitle && !Title.empty()) {
    LegendExportCell& cell = table.AddCell(LegendExportTable::kTitleFormat);
    cell.text = Title;
    cell.spansRow = true;
    headerRow = 1;
  }
  for (int b = 0; b < blocks; ++b) {
    for (int i = 0; i < width; ++i) {
      LegendExportCell& cell = table.AddCell(LegendExportTable::kHeaderFormat);
      cell.column = b * width + i;
      cell.row = headerRow;
      cell.text = PlantLegendColumnName(shown[static_cast<size_t>(i)]->ID);
    }
  }
  const int firstRow = headerRow + 1;
  for (int r = 0; r < n; ++r) {
    const PlantLegendRow& row = *rows[static_cast<size_t>(r)];
    // Rows run down one block and then on into the next. With 3 rows per block and 4 shown
    // columns, row 5 goes to block 1, so it starts at column 4 and stands 2 lines below the first
    // row.
    const int blockColumn = (r / rowsPerBlock) * width;
    const int line = firstRow + r % rowsPerBlock;
    for (int i = 0; i < width; ++i) {
      const int32_t id = shown[static_cast<size_t>(i)]->ID;
      LegendExportCell& cell = table.AddCell(LegendExportTable::kTextFormat);
      cell.column = blockColumn + i;
      cell.row = line;
      switch (id) {
        case kLegendSymbolColumn:
          cell.format = LegendExportTable::kSymbolFormat;
          cell.picturePath = row.symbolPath;
          cell.pictureScale = SymbolScale / 100.0f;
          break;
        case kLegendQuantityColumn:
          cell.format = LegendExportTable::kQuantityFormat;
          cell.text = std::to_string(row.quantity);
          break;
        case kLegendKeyColumn:
          cell.format = LegendExportTable::kKeyFormat;
          cell.text = row.key;
          break;
        case kLegendBotanicalColumn: cell.text = row.botanical; break;
        case kLegendSizeColumn: cell.text = row.size; break;
        default: cell.text = row.common; break;
      }
    }
  }
  // The last block's empty rows, so its grid is whole.
  const int lastBlockColumn = (blocks - 1) * width;
  for (int r = n; r < blocks * rowsPerBlock; ++r) {
    for (int i = 0; i < width; ++i) {
      LegendExportCell& cell = table.AddCell(ExportFillerFormat(shown[static_cast<size_t>(i)]->ID));
      cell.column = lastBlockColumn + i;
      cell.row = firstRow + r % rowsPerBlock;
    }
  }
  // Puts the column choice back as it was before the call; an early return added above would have
  // to do this too.
  if (fallback >= 0) Columns[static_cast<size_t>(fallback)].Enabled = false;
}

}  // namespace caldrix
