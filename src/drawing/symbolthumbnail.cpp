/*
 * Builds a temporary symbol object from the item, fits its bounds into a square picture and paints
 * its parts from above in their stored order. One ThumbFrame carries the shift and scale, so
 * outlines, line widths and texts stay in proportion. The symbol is queued for deletion at the
 * end, whether or not anything was painted.
 */
#include "drawing/symbolthumbnail.h"

#include <algorithm>
#include <vector>

#include "drawing/cadshape.h"
#include "drawing/cadsymbol.h"
#include "objects/objecttable.h"
#include "plan/cadtext.h"
#include "platform/canvas.h"
#include "platform/font.h"

namespace caldrix {

namespace {

constexpr int kThumbSize = 400;
// Integer division gives 33 pixels on each side, which leaves 334 for the drawing.
constexpr int kThumbMargin = kThumbSize / 12;
constexpr float kThumbLineWidth = 6.0f;
constexpr platform::Color kThumbBackground{255, 255, 255, 255};
constexpr platform::Color kThumbFill{150, 150, 150, 255};

// Packed colours hold red in the low byte.
platform::Color ColourOf(uint32_t packed) {
  return {static_cast<uint8_t>(packed & 0xFF), static_cast<uint8_t>((packed >> 8) & 0xFF),
          static_cast<uint8_t>((packed >> 16) & 0xFF), 255};
}

struct ThumbFrame {
  Box3 box;
  double scale = 1.0;
  // Picture rows grow downwards while z grows upwards on the plan, so y is measured from maxZ; the
  // point (minX, maxZ) lands at (33, 33).
  platform::PointF Map(const Point3& p) const {
    return {kThumbMargin + (p.x - box.minX) * scale, kThumbMargin + (box.maxZ - p.z) * scale};
  }
};

void PaintShape(platform::Canvas& canvas, CadShape& shape, const ThumbFrame& frame) {
  const std::vector<Point3>& points = shape.outline.outline.points;
  if (points.size() < 2) return;
  std::vector<platform::PointF> mapped;
  mapped.reserve(points.size() + 1);
  for (const Point3& p : points) mapped.push_back(frame.Map(p));
  // The fill comes first so that the outline lies on top of it. A fully transparent shape gets no
  // fill but can still get its outline.
  if (shape.IsClosed() && shape.Transparency < 100.0f && mapped.size() > 2) {
    canvas.ClearPen();
    canvas.SetBrush(kThumbFill);
    canvas.Polygon(mapped);
    canvas.ClearBrush();
  }
  if (shape.lineStyle.style == 0) return;
  // Polyline draws only the segments between its points, so a closed shape needs its first point
  // again at the end. This follows the fill, which needs no repeated point.
  if (shape.IsClosed()) mapped.push_back(mapped.front());
  // Rounded to the nearest pixel but at least 1: a width of 6 at a scale of 3.34 gives 20.
  const int width = std::max(1, static_cast<int>(shape.lineStyle.width * frame.scale + 0.5));
  canvas.SetPen(ColourOf(shape.lineStyle.color), width);
  canvas.Polyline(mapped);
}

void PaintText(platform::Canvas& canvas, CadText& text, const ThumbFrame& frame) {
  if (text.Bounds.IsEmpty()) return;
  const platform::PointF topLeft = frame.Map({text.Bounds.minX, 0, text.Bounds.maxZ});
  const platform::PointF bottomRight = frame.Map({text.Bounds.maxX, 0, text.Bounds.minZ});
  const double pixels = text.Height * frame.scale;
  // Tenths of a point at the screen's 96 pixels to the inch.
  const platform::Font font = platform::Font::FromPointSize(
      "Liberation Sans", std::max(10, static_cast<int>(pixels * 7.5)));
  canvas.DrawText(text.text.GetPlainText(),
                  {static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
                   static_cast<int>(bottomRight.x) + 1, static_cast<int>(bottomRight.y) + 1},
                  font, ColourOf(text.text.GetColor()),
                  platform::kTextCenter | platform::kTextNoPrefix);
}

}  // namespace

platform::Image PaintSymbolThumbnail(const std::string& item) {
  ObjectTable* table = GetObjectTable();
  auto* symbol = NewObjectOf<CadSymbol>();
  if (!table || !symbol) return {};
  symbol->Setup(item, {}, 0.0f, 0.0f, 0.0f, 0.0f, true, false);
  // Set before Update, so that the parts are built with the minimum width.
  symbol->SetMinLineWidth(kThumbLineWidth);
  symbol->Update();
  platform::Image picture;
  if (!symbol->Parts().empty() && !symbol->Bounds.IsEmpty()) {
    ThumbFrame frame;
    frame.box = symbol->Bounds;
    const double side =
        std::max({frame.box.maxX - frame.box.minX, frame.box.maxZ - frame.box.minZ, 1.0f});
    frame.scale = (kThumbSize - 2 * kThumbMargin) / side;
    // Centred along the shorter side.
    const double spareX = (side - (frame.box.maxX - frame.box.minX)) / 2.0;
    const double spareZ = (side - (frame.box.maxZ - frame.box.minZ)) / 2.0;
    // Only the two edges that Map measures from are moved. A symbol 100 wide and 60 deep has a
    // scale of 3.34 and a spare depth of 20, so its rows run from about 100 to 300 of the 400.
    frame.box.minX -= static_cast<float>(spareX);
    frame.box.maxZ += static_cast<float>(spareZ);
    picture = platform::Image(kThumbSize, kThumbSize);
    platform::Canvas canvas(picture);
    canvas.FillRect({0, 0, kThumbSize, kThumbSize}, kThumbBackground);
    for (Object* part : symbol->Parts()) {
      if (auto* shape = dynamic_cast<CadShape*>(part)) PaintShape(canvas, *shape, frame);
      if (auto* text = dynamic_cast<CadText*>(part)) PaintText(canvas, *text, frame);
    }
  }
  table->QueueDelete(symbol);
  return picture;
}

}  // namespace caldrix
