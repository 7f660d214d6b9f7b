#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

class CadPlantLegend;

// One cell of a legend laid out for a spreadsheet.
struct LegendExportCell {
  int column = 0;
  int row = 0;
  std::string text;         // empty for symbol cells and fillers
  std::string picturePath;  // the symbol file of a symbol cell
  float pictureScale = 1.0f;
  bool spansRow = false;  // the title: its width does not size its own column
  uint32_t format = 0;
};

// A cell format; colours are 0xAARRGGBB.
struct LegendExportFormat {
  static constexpr int kBold = 1;
  static constexpr int kItalic = 2;
  static constexpr int kUnderline = 4;
  static constexpr int kStrikeOut = 8;

  int font = 0;
  std::string fontName;  // empty for no font
  int style = 0;
  int alignment = 0;  // 0 left, 1 centre, 2 right
  int size = 10;      // points
  uint32_t color = 0xFF000000u;
  uint32_t background = 0xFFFFFFFFu;
  bool numeric = false;
};

// A plant legend as cells on a grid: an optional title row, the side-by-side blocks with a
// header row each, the rows in the legend's order and its enabled columns in slot order.
struct LegendExportTable {
  // The formats by index.
  static constexpr uint32_t kTitleFormat = 0;
  static constexpr uint32_t kHeaderFormat = 1;
  static constexpr uint32_t kTextFormat = 2;
  static constexpr uint32_t kKeyFormat = 3;
  static constexpr uint32_t kQuantityFormat = 4;
  static constexpr uint32_t kSymbolFormat = 5;

  // A new cell of `format` at column 0, row 0.
  LegendExportCell& AddCell(uint32_t format);

  uint32_t borderColor = 0xFF000000u;  // 0xAARRGGBB
  int borderStyle = 1;                 // the line style's pattern, 0..5
  std::vector<std::unique_ptr<LegendExportCell>> cells;
  std::vector<LegendExportFormat> formats;
  int columnCount = 0;
  uint32_t bodyBackground = 0xFFFFFFFFu;  // the pictures are flattened onto it
};

// The index (8..63) of the entry of the spreadsheet's 56-colour default palette nearest to
// `color` (0xAARRGGBB) in squared RGB distance, the first one on a tie; and that entry's
// 0xRRGGBB.
int NearestExcelColor(uint32_t color);
uint32_t ExcelPaletteColor(int index);

// The workbook border style of a line style's pattern (0 none, 1 thin, 2 dotted ...).
int WorkbookBorderStyle(int lineStyle);

// A picture for a cell: the symbol file's or picture file's image made opaque over
// `background` (0xAARRGGBB), a square one over 128 pixels brought to 128 x 128, as JPEG.
// Empty when the file gives no picture. `side` answers the stored picture's size.
std::vector<uint8_t> LegendPictureJpeg(std::string_view path, uint32_t background, int* width,
                                       int* height);

// Writes `table` as one sheet of an ".xlsx" workbook to the portable path `path`, through a
// temporary file renamed into place: no file is left half-written. False with `error` set
// when it fails.
bool WriteLegendWorkbook(const LegendExportTable& table, std::string_view path,
                         std::string& error);

// The legend page's export: asks for the file, writes the one legend of `legends` and, after
// a successful write, offers to open it in the spreadsheet program; a failed write is
// reported.
void ExportPlantListWorkbook(const std::vector<CadPlantLegend*>& legends);

}  // namespace caldrix
