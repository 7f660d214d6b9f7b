#include "plan/richtextlayout.h"

#include <algorithm>
#include <cmath>

#include "plan/richtext.h"
#include "platform/canvas.h"
#include "render/device/renderpass.h"
#include "render/shaders/interface/screentext.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace {

constexpr int kPlanTextShader = 118;
constexpr uint32_t kDimmedGrey = 0x007F7F7Fu;
constexpr float kLeastLineSpacing = 0.1f;
constexpr float kEmptyExtent = 0.1f;
// Pixels added around each span's rectangle, so antialiased glyph edges are not cut.
constexpr int kSpanMargin = 2;
constexpr float kFarPixels = 16777216.0f;

struct MeasuredSpan {
  RichTextSpan span;
  int ascent = 0;
};

}  // namespace

RichTextLayout LayOutRichText(const RichText& text, float lineSpacing) {
  RichTextLayout layout;
  layout.lineSpacing = std::isfinite(lineSpacing) ? std::max(lineSpacing, kLeastLineSpacing) : 1.0f;
  if (text.empty()) return layout;

  std::vector<std::vector<RichChar>> lines;
  text.SplitLines(lines);
  // A text of line breaks alone still has its lines.
  layout.lineCount = std::max<int32_t>(1, static_cast<int32_t>(lines.size()));

  // Measure every span of every line at the layout size.
  std::vector<std::vector<MeasuredSpan>> measured(lines.size());
  std::vector<float> lineWidths(lines.size(), 0.0f);
  int unitPixels = 1;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::vector<RichChar>& line = lines[i];
    size_t start = 0;
    while (start < line.size()) {
      const RichRun& run = text.RunOf(line[start]);
      size_t end = start + 1;
      while (end < line.size() && text.RunOf(line[end]).SameFormat(run)) ++end;
      MeasuredSpan piece;
      GetRichCharsText(piece.span.text, line.data() + start, end - start);
      piece.span.font = ScreenFontDesc(run.font, RichTextLayout::kLayoutPixels, run.style);
      piece.span.color = run.PackedColor();
      const platform::Font face(piece.span.font);
      const platform::Size size =
          platform::MeasureText(piece.span.text, face, platform::kTextNoPrefix);
      piece.span.pixelWidth = static_cast<float>(size.width);
      piece.span.pixelHeight = static_cast<float>(face.Height());
      piece.ascent = face.Ascent();
      unitPixels = std::max(unitPixels, face.Height());
      lineWidths[i] += piece.span.pixelWidth;
      measured[i].push_back(std::move(piece));
      start = end;
    }
  }
  layout.unitPixels = static_cast<float>(unitPixels);

  float widest = 0.0f;
  for (float w : lineWidths) widest = std::max(widest, w);
  for (size_t i = 0; i < lines.size(); ++i) {
    float x = 0.0f;
    if (text.alignment == 1) x = (widest - lineWidths[i]) / 2.0f;
    if (text.alignment == 2) x = widest - lineWidths[i];
    int ascent = 0;
    for (const MeasuredSpan& piece : measured[i]) ascent = std::max(ascent, piece.ascent);
    for (MeasuredSpan& piece : measured[i]) {
      // One baseline for the line: a smaller face starts lower.
      piece.span.x = x / layout.unitPixels;
      piece.span.y = static_cast<float>(i) * layout.lineSpacing +
                     static_cast<float>(ascent - piece.ascent) / layout.unitPixels;
      x += piece.span.pixelWidth;
      layout.spans.push_back(std::move(piece.span));
    }
  }
  layout.width = std::max(widest / layout.unitPixels, kEmptyExtent);
  layout.height = static_cast<float>(layout.lineCount - 1) * layout.lineSpacing + 1.0f;
  return layout;
}

void DrawRichTextLayout(const RichTextLayout& layout, const Point2& origin, const Point2& across,
                        const Point2& down, float opacity, bool dimmed, float depth) {
  if (layout.spans.empty()) return;
  auto* shader = dynamic_cast<PlanTextShader*>(GetShader(kPlanTextShader));
  if (!shader) return;
  const float k = 1.0f / layout.unitPixels;
  const float alpha = std::clamp(std::isfinite(opacity) ? opacity : 1.0f, 0.0f, 1.0f);
  for (const RichTextSpan& span : layout.spans) {
    if (span.text.empty()) continue;
    const Point2 at = origin + across * span.x + down * span.y;
    // Layout pixels of the span to pass pixels.
    const float m[6] = {across.x * k, across.y * k, down.x * k, down.y * k, at.x, at.y};
    float minX = at.x, minY = at.y, maxX = at.x, maxY = at.y;
    for (const Point2& corner : {Point2{span.pixelWidth, 0.0f}, Point2{0.0f, span.pixelHeight},
                                 Point2{span.pixelWidth, span.pixelHeight}}) {
      const float x = m[0] * corner.x + m[2] * corner.y + m[4];
      const float y = m[1] * corner.x + m[3] * corner.y + m[5];
      minX = std::min(minX, x);
      minY = std::min(minY, y);
      maxX = std::max(maxX, x);
      maxY = std::max(maxY, y);
    }
    // A span far off the view (deep zoom) must still convert to whole pixels safely; the
    // shader clamps the rectangle to the view.
    if (!std::isfinite(minX + minY + maxX + maxY)) continue;
    const auto pixel = [](float v) {
      return static_cast<int>(std::clamp(v, -kFarPixels, kFarPixels));
    };
    PassRect rect;
    rect.left = pixel(std::floor(minX)) - kSpanMargin;
    rect.top = pixel(std::floor(minY)) - kSpanMargin;
    rect.right = pixel(std::ceil(maxX)) + kSpanMargin;
    rect.bottom = pixel(std::ceil(maxY)) + kSpanMargin;
    uint32_t color = dimmed ? (span.color & 0xFF000000u) | kDimmedGrey : span.color;
    const auto a = static_cast<uint32_t>(std::lround(static_cast<float>(color >> 24) * alpha));
    color = (color & 0x00FFFFFFu) | (std::min<uint32_t>(a, 255u) << 24);
    shader->AddItem(span.text, span.font, color, m, rect, depth);
  }
}

}  // namespace caldrix
