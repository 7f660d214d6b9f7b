// The plant legend's table: the design's plant rows laid out as plan shapes, texts and
// symbols inside the legend's table symbol.

#include <algorithm>
#include <string>
#include <vector>

#include "annotation/cadplantlegend.h"
#include "drawing/cadshape.h"
#include "drawing/cadsymbol.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/point2.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "plan/cadtext.h"
#include "plan/richtext.h"
#include "render/shaders/interface/screentext.h"
#include "render/textures/texturespec.h"

namespace caldrix {

namespace {

using LegendRows = std::vector<std::unique_ptr<PlantLegendRow>>;
using LegendLook = CadPlantLegend::TextLook;

constexpr float kTableH = CadPlantLegend::kTextHeight;
constexpr float kTableMX = CadPlantLegend::kMarginX;
constexpr float kTableMY = CadPlantLegend::kMarginY;
// Texts are measured this many times larger than they are drawn, for whole-pixel precision.
constexpr float kTableMeasureScale = 10.0f;

// Gives a size in drawing units, since the enlarged measure is divided back by the same factor.
// With `height` 1 it gives the size per unit of text height, which FillTableFrom multiplies by
// kTitleHeight.
Point2 LegendMeasure(const std::string& text, int32_t font, int32_t style, float height) {
  const Point2 size = MeasureScreenText(text, font, height * kTableMeasureScale, style, 1.0f, false);
  return {size.x / kTableMeasureScale, size.y / kTableMeasureScale};
}

// The cell text's font, style bits, alignment and colour (0xAARRGGBB).
struct LegendCellFormat {
  int32_t font;
  int32_t style;
  // 0 puts the text at the left of its cell, 1 in the middle and 2 at the right.
  int32_t align;
  uint32_t color;
};

// Takes the whole format from one source, either the body look or the column's own settings; the
// two are not mixed field by field.
LegendCellFormat LegendBodyFormat(const PlantLegendColumn& column, const LegendLook& body) {
  if (column.UseBodyStyle)
    return {body.font, StyleMaskFromText(body.style), body.align, body.color};
  return {column.Font, StyleMaskFromText(column.Style), column.Align, column.Color};
}

// The symbol column falls to the default and gives an empty text, because its cell is drawn by
// Symbol and not by Cell.
std::string LegendRowText(const PlantLegendRow& row, int32_t id) {
  switch (id) {
    case kLegendQuantityColumn: return std::to_string(row.quantity);
    case kLegendKeyColumn: return row.key;
    case kLegendBotanicalColumn: return row.botanical;
    case kLegendSizeColumn: return row.size;
    case kLegendCommonColumn: return row.common;
    default: return {};
  }
}

// Makes the parts of one table build.
class LegendTableBuilder {
 public:
  // Both references are kept, so the legend and the list must outlive the builder. Parts are
  // appended in the order of the calls.
  LegendTableBuilder(const CadPlantLegend& legend, std::vector<Object*>& parts)
      : legend_(legend), parts_(parts) {}

  // z grows upward on the plan, so `top` is the larger value and the corners run clockwise from
  // the top left.
  void Rectangle(float left, float top, float right, float bottom, uint32_t fill) {
    Shape({{left, 0, top}, {right, 0, top}, {right, 0, bottom}, {left, 0, bottom}}, true, fill,
          legend_.lineStyle);
  }

  void GridLine(const Point3& a, const Point3& b, bool halfWidth) {
    // Works on a copy, so halving the width leaves the legend's own line style unchanged.
    LineStyle style = legend_.lineStyle;
    if (halfWidth) style.width *= 0.5f;
    Shape({a, b}, false, 0xFF000000u, style);
  }

  // A text with its top left at (x, z); answers it for placing.
  CadText* Text(const std::string& text, const LegendCellFormat& format, float height, float x,
                float z) {
    auto* part = NewObjectOf<CadText>();
    // A part that cannot be made is left out and the rest of the table is still built; Symbol and
    // Shape do the same.
    if (!part) return nullptr;
    part->Setup({x, 0, z}, text, format.font, format.style, SwapRedBlue(format.color), height, 0.0f,
                0, 1.0f, 0.0f);
    parts_.push_back(part);
    return part;
  }

  // A cell text in a cell of `width` from `left`, aligned within it.
  void Cell(const std::string& text, const LegendCellFormat& format, float left, float width,
            float z) {
    const float tw = LegendMeasure(text, format.font, format.style, kTableH).x;
    // An align value outside 0 to 2 keeps the cell's left edge without a margin. For a centred
    // text 20 wide in a cell of width 40 from 10, x is 10 + 20 - 10 = 20.
    float x = left;
    if (format.align == 0) x = left + kTableMX;
    if (format.align == 1) x = left + width / 2.0f - tw / 2.0f;
    if (format.align == 2) x = left + width - tw - kTableMX;
    Text(text, format, kTableH, x, z);
  }

  // The caller passes the middle of the cell as (x, z), unlike Text, which takes the top left.
  void Symbol(const std::string& path, float x, float z, float size) {
    auto* part = NewObjectOf<CadSymbol>();
    if (!part) return;
    part->Setup(path, {x, 0, z}, size, size, 0.0f, 0.0f, true, false);
    parts_.push_back(part);
  }

 private:
  void Shape(const std::vector<Point3>& points, bool closed, uint32_t fill,
             const LineStyle& style) {
    auto* part = NewObjectOf<CadShape>();
    if (!part) return;
    TextureSpec solid;
    solid.kind = kTextureSolidColour;
    solid.colour = SwapRedBlue(fill);
    const std::vector<Prop> values = {
        Prop(CadShape::kMaterialProp, FormatTextureSpec(solid), Prop::kTexture),
        Prop(CadShape::kLineStyleProp, LineStyleToText(style), Prop::kLineStyle)};
    // The second list must have one entry for each point; zero is passed for all of them.
    part->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), closed, 0.0f, values);
    parts_.push_back(part);
  }

  const CadPlantLegend& legend_;
  std::vector<Object*>& parts_;
};

}  // namespace

void CadPlantLegend::FillTable() { FillTableFrom(CollectRows()); }

// Works in two stages: first it settles column widths and the split into blocks, then it lays out
// the parts around the origin. The widths and the corrected NumColumns are written back to the
// legend, while parts reach the table only at the end.
void CadPlantLegend::FillTableFrom(const LegendRows& rows) {
  if (!table_) return;
  const int32_t headerStyle = StyleMaskFromText(header.style);
  float titleW = 0.0f;
  float titleH = 0.0f;
  const bool showTitle = AddTitle && !Title.empty();
  const int32_t titleStyle = StyleMaskFromText(title.style);
  if (showTitle) {
    const Point2 size = LegendMeasure(Title, title.font, titleStyle, 1.0f);
    // Both sizes stay 0 without a title, which later skips the widening and the title band as well
    // as the space for it.
    titleW = 4.0f * kTableMX + kTitleHeight * size.x;
    titleH = 4.0f * kTableMY + kTitleHeight * size.y;
  }
  // May switch on a column for the length of this build; its index is kept so that the last line
  // can switch it off again, and a negative value means nothing was switched.
  const int fallback = EnableFallbackColumn();
  // Widths start again from the labels at each build, so a column can shrink when its longest text
  // is gone.
  for (PlantLegendColumn& column : Columns)
    column.Width = 2.0f * kTableMX + LegendMeasure(column.Label, header.font, headerStyle, kTableH).x;

  const int n = static_cast<int>(rows.size());
  // At least one block column is needed before the rows are split, and the corrected value stays
  // in the legend.
  NumColumns = std::max(1, NumColumns);
  int rowsPerBlock = 1;
  int blocks = 1;
  SplitBlocks(n, NumColumns, rowsPerBlock, blocks);
  const float s = SymbolCellSize();
  // The index is used unchecked, so Columns must hold the symbol column even when it is disabled.
  PlantLegendColumn& symbolSlot = Columns[static_cast<size_t>(FindColumn(kLegendSymbolColumn))];
  if (symbolSlot.Enabled) symbolSlot.Width = std::max(symbolSlot.Width, s);
  for (const auto& row : rows) {
    for (PlantLegendColumn& column : Columns) {
      if (!column.Enabled || column.ID == kLegendSymbolColumn) continue;
      const LegendCellFormat format = LegendBodyFormat(column, body);
      // The text is compared without margins against a width that may already hold the label's
      // two. With a margin of 2, a label of 20 starts at 24; a text of 30 raises that to 30, and
      // the next loop makes it 34.
      column.Width = std::max(column.Width,
                              LegendMeasure(LegendRowText(*row, column.ID), format.font, format.style, kTableH).x);
    }
  }
  for (PlantLegendColumn& column : Columns)
    if (column.Width > 0.0f) column.Width += 2.0f * kTableMX;
  float blockWidth = 0.0f;
  int enabled = 0;
  int last = 0;
  for (int i = 0; i < kColumnCount; ++i) {
    if (!Columns[static_cast<size_t>(i)].Enabled) continue;
    blockWidth += Columns[static_cast<size_t>(i)].Width;
    ++enabled;
    // Ends as the index of the rightmost enabled column, which decides where the grid draws a
    // block's edge.
    last = i;
  }
  // A title wider than the table stretches the enabled columns equally. With a title of 300, two
  // blocks of 120 and three enabled columns, each block needs 150, so each column grows by (150 -
  // 120) / 3 = 10. The test on `enabled` keeps the division from a zero count.
  if (titleW > static_cast<float>(blocks) * blockWidth && enabled > 0) {
    const float grow = (titleW / static_cast<float>(blocks) - blockWidth) / static_cast<float>(enabled);
    for (PlantLegendColumn& column : Columns)
      if (column.Enabled) column.Width += grow;
    blockWidth = titleW / static_cast<float>(blocks);
  }

  const float rowH = BodyRowHeight();
  const float headerH = 2.0f * kTableMY + kTableH;
  const float W = static_cast<float>(blocks) * blockWidth;
  // The height counts full blocks, so a last block with fewer rows still takes the same space as
  // the others.
  const float H = titleH + headerH + static_cast<float>(rowsPerBlock) * rowH;
  // The table is centred on the origin: it runs from `top` down to -top and from -W / 2 to W / 2.
  const float top = H / 2.0f;
  const float hTop = top - titleH;
  const float bTop = hTop - headerH;

  std::vector<Object*> parts;
  LegendTableBuilder build(*this, parts);
  build.Rectangle(-W / 2.0f, top, W / 2.0f, -top, body.backColor);
  if (titleW > 0.0f) {
    build.Rectangle(-W / 2.0f, top, W / 2.0f, hTop, title.backColor);
    const Point2 size = LegendMeasure(Title, title.font, titleStyle, kTitleHeight);
    float x = 0.0f;
    if (title.align == 0) x = -W / 2.0f + kTableMX;
    if (title.align == 1) x = -size.x / 2.0f;
    if (title.align == 2) x = W / 2.0f - size.x - kTableMX;
    // Text is placed by its top, so it is raised half its height from the band's middle. With top
    // 50, a band of 20 and a text of 10, it starts at 45 and ends at 35, leaving 5 on both sides.
    build.Text(Title, {title.font, titleStyle, title.align, title.color}, kTitleHeight, x,
               top - titleH / 2.0f + size.y / 2.0f);
  }
  build.Rectangle(-W / 2.0f, hTop, W / 2.0f, bTop, header.backColor);
  build.GridLine({-W / 2.0f, 0, hTop}, {W / 2.0f, 0, hTop}, false);
  // Each line lies on the upper edge of a row; the first one, at bTop, is also the lower edge of
  // the header.
  for (int j = 0; j < rowsPerBlock; ++j) {
    const float z = bTop - static_cast<float>(j) * rowH;
    build.GridLine({-W / 2.0f, 0, z}, {W / 2.0f, 0, z}, false);
  }
  const LegendCellFormat headerFormat{header.font, headerStyle, header.align, header.color};
  for (int b = 0; b < blocks; ++b) {
    const float xL = -W / 2.0f + static_cast<float>(b) * blockWidth;
    const bool lastBlock = b == blocks - 1;
    float x = xL;
    for (int i = 0; i < kColumnCount; ++i) {
      const PlantLegendColumn& column = Columns[static_cast<size_t>(i)];
      if (!column.Enabled) continue;
      build.Cell(column.Label, headerFormat, x, column.Width, hTop - headerH / 2.0f + kTableH / 2.0f);
      x += column.Width;
      // The table's right edge gets no line. Inside a block the separators are half as wide, and
      // the line after a block's last column is full width.
      if (i == last && lastBlock) continue;
      build.GridLine({x, 0, hTop}, {x, 0, -top}, i != last);
    }
    // A second line half a margin further right makes a double rule between neighbouring blocks.
    if (!lastBlock) build.GridLine({x + kTableMX / 2.0f, 0, hTop}, {x + kTableMX / 2.0f, 0, -top}, false);
    // Rows fill one block downward before the next. With four rows a block, block 1 takes rows 4
    // to 7, stopping early at `n`, and row 5 lies one row height below bTop.
    for (int r = b * rowsPerBlock; r < (b + 1) * rowsPerBlock && r < n; ++r) {
      const PlantLegendRow& row = *rows[static_cast<size_t>(r)];
      const float rowTop = bTop - static_cast<float>(r - b * rowsPerBlock) * rowH;
      float left = xL;
      for (const PlantLegendColumn& column : Columns) {
        if (!column.Enabled) continue;
        if (column.ID == kLegendSymbolColumn) {
          build.Symbol(row.symbolPath, left + column.Width / 2.0f, rowTop - rowH / 2.0f, s);
        } else {
          build.Cell(LegendRowText(row, column.ID), LegendBodyFormat(column, body), left, column.Width,
                     rowTop - rowH / 2.0f + kTableH / 2.0f);
        }
        left += column.Width;
      }
    }
  }
  for (Object* part : parts) part->Update();
  table_->SetParts(parts);
  // Undoes the temporary column so that it does not stay on in the legend's settings. The early
  // return above comes before it is switched on, so there is nothing to undo there.
  if (fallback >= 0) Columns[static_cast<size_t>(fallback)].Enabled = false;
}

}  // namespace caldrix
