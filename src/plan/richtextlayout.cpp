#include "plan/richtextlayout.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>

#include "plan/richtext.h"
#include "plan/textfont.h"
#include "platform/canvas.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/interface/screentext.h"
#include "render/shaders/interface/textui.h"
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
  int inkTop = 0;  // pixels from the span's top to its ink; only measured on the first line
  bool underlined = false;
  int32_t font = -1;
};

// The faces of the layout size, made once each: making a face and its metrics costs more than
// measuring a span with it. The layout size is fixed, so the faces in use stay few.
const platform::Font& LayoutFace(const platform::FontDesc& desc) {
  struct Entry {
    platform::FontDesc desc;
    platform::Font font;
  };
  // Never destroyed: faces must not outlive the window toolkit they belong to, and the
  // program's exit may come after it has gone. A deque: references stay valid as it grows.
  static auto& faces = *new std::deque<Entry>();
  for (const Entry& entry : faces)
    if (entry.desc.face == desc.face && entry.desc.pixelHeight == desc.pixelHeight &&
        entry.desc.weight == desc.weight && entry.desc.italic == desc.italic &&
        entry.desc.underline == desc.underline && entry.desc.strikeOut == desc.strikeOut)
      return entry.font;
  faces.push_back({desc, platform::Font(desc)});
  return faces.back().font;
}

// What an underlined span adds below the last line's box, in ems: its face's underline bottom
// below the baseline (no allowance for a run without a face of the list).
float UnderlineAllowance(const MeasuredSpan& piece) {
  const TextFont* face = GetTextFont(piece.font);
  return face ? face->underlineBottom : 0.0f;
}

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
      const platform::Font& face = LayoutFace(piece.span.font);
      const platform::Size size =
          platform::MeasureText(piece.span.text, face, platform::kTextNoPrefix);
      piece.span.pixelWidth = static_cast<float>(size.width);
      piece.span.pixelHeight = static_cast<float>(face.Height());
      piece.ascent = face.Ascent();
      piece.underlined = (run.style & RichRun::kUnderline) != 0;
      piece.font = run.font;
      if (i == 0 && text.fitInkTop) piece.inkTop = platform::MeasureInkTop(piece.span.text, face);
      unitPixels = std::max(unitPixels, face.Height());
      lineWidths[i] += piece.span.pixelWidth;
      measured[i].push_back(std::move(piece));
      start = end;
    }
  }
  layout.unitPixels = static_cast<float>(unitPixels);

  layout.layoutScale = static_cast<float>(RichTextLayout::kLayoutPixels) / layout.unitPixels;

  // A fitted box starts at the first line's ink: the room above it comes off every line.
  float fitShift = 0.0f;
  if (text.fitInkTop && !measured.empty() && !measured[0].empty()) {
    int ascent = 0;
    for (const MeasuredSpan& piece : measured[0]) ascent = std::max(ascent, piece.ascent);
    int top = std::numeric_limits<int>::max();
    for (const MeasuredSpan& piece : measured[0])
      top = std::min(top, ascent - piece.ascent + piece.inkTop);
    fitShift = static_cast<float>(std::max(top, 0)) / layout.unitPixels;
    layout.inkTop = fitShift / layout.layoutScale;
  }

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
                     static_cast<float>(ascent - piece.ascent) / layout.unitPixels - fitShift;
      x += piece.span.pixelWidth;
      layout.spans.push_back(std::move(piece.span));
    }
  }
  // The last line's underlines may reach below its box.
  float underline = 0.0f;
  if (!measured.empty() && lines.size() == static_cast<size_t>(layout.lineCount))
    for (const MeasuredSpan& piece : measured.back())
      if (piece.underlined) underline = std::max(underline, UnderlineAllowance(piece));
  layout.width = std::max(widest / layout.unitPixels, kEmptyExtent);
  layout.height = std::max(static_cast<float>(layout.lineCount - 1) * layout.lineSpacing + 1.0f +
                               underline * layout.layoutScale - fitShift,
                           kEmptyExtent);
  return layout;
}

bool PlaceSpan(const RichTextLayout& layout, const RichTextSpan& span, const Point2& origin,
               const Point2& across, const Point2& down, PlacedSpan& placed) {
  const float k = 1.0f / layout.unitPixels;
  const Point2 at = origin + across * span.x + down * span.y;
  // Layout pixels of the span to pass pixels.
  float* m = placed.transform;
  m[0] = across.x * k;
  m[1] = across.y * k;
  m[2] = down.x * k;
  m[3] = down.y * k;
  m[4] = at.x;
  m[5] = at.y;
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
  // shaders clamp the rectangle to the view.
  if (!std::isfinite(minX + minY + maxX + maxY)) return false;
  const auto pixel = [](float v) {
    return static_cast<int>(std::clamp(v, -kFarPixels, kFarPixels));
  };
  placed.rect.left = pixel(std::floor(minX)) - kSpanMargin;
  placed.rect.top = pixel(std::floor(minY)) - kSpanMargin;
  placed.rect.right = pixel(std::ceil(maxX)) + kSpanMargin;
  placed.rect.bottom = pixel(std::ceil(maxY)) + kSpanMargin;
  return true;
}

namespace {

uint32_t SpanColor(const RichTextSpan& span, float opacity, bool dimmed) {
  const float alpha = std::clamp(std::isfinite(opacity) ? opacity : 1.0f, 0.0f, 1.0f);
  uint32_t color = dimmed ? (span.color & 0xFF000000u) | kDimmedGrey : span.color;
  const auto a = static_cast<uint32_t>(std::lround(static_cast<float>(color >> 24) * alpha));
  return (color & 0x00FFFFFFu) | (std::min<uint32_t>(a, 255u) << 24);
}

}  // namespace

void DrawRichTextLayoutOverlay(const RichTextLayout& layout, const Point2& origin,
                               const Point2& across, const Point2& down, float opacity,
                               bool dimmed) {
  if (layout.spans.empty()) return;
  TextUIShader* shader = GetTextUIShader();
  if (!shader) return;
  for (const RichTextSpan& span : layout.spans) {
    PlacedSpan placed;
    if (span.text.empty() || !PlaceSpan(layout, span, origin, across, down, placed)) continue;
    TextRun run;
    std::copy(std::begin(placed.transform), std::end(placed.transform), run.transform);
    run.text = span.text;
    run.font = span.font;
    run.colour = SpanColor(span, opacity, dimmed);
    shader->AddItem(std::move(run), placed.rect);
  }
}

void DrawRichTextLayout(const RichTextLayout& layout, const Point2& origin, const Point2& across,
                        const Point2& down, float opacity, bool dimmed, float depth) {
  if (layout.spans.empty()) return;
  auto* shader = dynamic_cast<PlanTextShader*>(GetShader(kPlanTextShader));
  if (!shader) return;
  for (const RichTextSpan& span : layout.spans) {
    PlacedSpan placed;
    if (span.text.empty() || !PlaceSpan(layout, span, origin, across, down, placed)) continue;
    shader->AddItem(span.text, span.font, SpanColor(span, opacity, dimmed), placed.transform,
                    placed.rect, depth);
  }
}

// ---- RichText's layout and drawing ----------------------------------------------------------

void RichText::BuildGlyphRuns(const RenderPass* pass, float lineSpacing, float opacity, bool grey) {
  ReleaseLayout();
  if (chars.empty()) {
    inkLeft = inkTop = 0.0f;
    width = height = kEmptyExtent;
    return;
  }
  if (!pass) pass = CurrentPass();
  layoutLineSpacing = lineSpacing;
  layoutOpacity = opacity;
  layoutGrey = grey;
  layoutTargetSerial = pass && pass->targetSet ? pass->targetSet->serialNumber : 0;
  Compact();
  auto built = std::make_shared<RichTextLayout>(LayOutRichText(*this, lineSpacing));
  width = built->width;
  height = built->height;
  lineCount = std::max(1, built->lineCount);
  layoutScale = built->layoutScale;
  inkLeft = 0.0f;
  inkTop = built->inkTop;
  layout_ = std::move(built);
  ++layoutBuilds_;
}

void RichText::Draw(const Point2& position, float scale, float angle, float lineSpacing,
                    float opacity, float depth) {
  if (chars.empty()) return;
  RenderPass* pass = CurrentPass();
  if (!pass) return;
  const RenderDevice* device = Device();
  const bool grey = device && device->dimDepth > 0;
  const uint32_t serial = pass->targetSet ? pass->targetSet->serialNumber : 0;
  if (!layout_ || layoutLineSpacing != lineSpacing || layoutOpacity != opacity ||
      layoutGrey != grey || layoutTargetSerial != serial)
    BuildGlyphRuns(pass, lineSpacing, opacity, grey);
  if (!layout_) return;
  // One text unit along the baseline and one down the lines, turned clockwise as seen.
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const Point2 across{scale * c, scale * s};
  const Point2 down{-scale * s, scale * c};
  if (pass->kind == kPassPlan && depth != kUiTextDepth)
    DrawRichTextLayout(*layout_, position, across, down, opacity, grey, depth);
  else
    DrawRichTextLayoutOverlay(*layout_, position, across, down, opacity, grey);
}

void RichText::ExportLines(float /*size*/, float /*angle*/, float lineSpacing) {
  if (chars.empty()) return;
  // The lines are measured as an exporter would take them; with no exporter in the program the
  // measure is all there is, and it leaves no layout behind.
  std::vector<std::vector<RichChar>> lines;
  SplitLines(lines);
  RichText line;
  line.runs = runs;
  for (std::vector<RichChar>& characters : lines) {
    line.chars = std::move(characters);
    (void)LayOutRichText(line, lineSpacing);
  }
  ReleaseLayout();
}

}  // namespace caldrix
