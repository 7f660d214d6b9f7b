#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/point2.h"
#include "platform/font.h"
#include "render/device/renderpass.h"

namespace caldrix {

class RichText;

// One piece of a laid-out line: characters of one format, placed in text units (one unit is
// the height of a line at line spacing 1), measured with its face at kLayoutPixels.
struct RichTextSpan {
  std::string text;  // UTF-8
  platform::FontDesc font;
  uint32_t color = 0xFF000000u;  // packed, red in the low byte, alpha on top
  float x = 0.0f;                // left of the span's layout box, from the text's left
  float y = 0.0f;                // top of the span's layout box, from the text's top
  float pixelWidth = 0.0f;       // the layout box at kLayoutPixels
  float pixelHeight = 0.0f;
};

// A formatted text laid out for drawing: lines only at the text's line breaks (never
// wrapped), each line's spans placed by the alignment inside the widest line, the lines
// `lineSpacing` units apart and the spans of a line on one baseline. The layout does not
// depend on zoom: drawing scales it as a whole.
struct RichTextLayout {
  // The size faces are measured and drawn at before scaling; large enough that rounding to
  // whole pixels does not show in the spans' placement.
  static constexpr int kLayoutPixels = 100;

  std::vector<RichTextSpan> spans;
  int32_t lineCount = 0;
  float lineSpacing = 1.0f;
  // Pixels of one text unit at kLayoutPixels: the tallest line height of the faces used.
  float unitPixels = 1.0f;
  // The text's box in text units; 0.1 x 0.1 for a text without characters.
  float width = 0.1f;
  float height = 0.1f;
  // Text units per em (the reciprocal of the natural line height at font size 1), and the room
  // above the first line's ink in ems (what a fitted box leaves out).
  float layoutScale = 1.0f;
  float inkTop = 0.0f;
};

// One span of a laid-out text placed in pass pixels: its transform from layout pixels and the
// pixels it covers (widened by a margin for antialiased edges).
struct PlacedSpan {
  float transform[6] = {1, 0, 0, 1, 0, 0};
  PassRect rect;
};

// Lays `text` out with `lineSpacing` line heights from one line's top to the next (values
// below 0.1 count as 0.1). Runs that name no font of the list use the fallback face. With the
// text's fitInkTop the box starts at the first line's ink instead of its top; the box of a
// last line with underlined characters reaches below their underline.
RichTextLayout LayOutRichText(const RichText& text, float lineSpacing);

// Where `span` lands for DrawRichTextLayout's frame; false when it lies nowhere (a frame that
// is not finite).
bool PlaceSpan(const RichTextLayout& layout, const RichTextSpan& span, const Point2& origin,
               const Point2& across, const Point2& down, PlacedSpan& placed);

// Queues the laid-out text as interface text over the view, as DrawRichTextLayout places it.
// Nothing without an interface text shader.
void DrawRichTextLayoutOverlay(const RichTextLayout& layout, const Point2& origin,
                               const Point2& across, const Point2& down, float opacity,
                               bool dimmed);

// Queues the laid-out text as plan text of the current pass: the text's top left lands on
// `origin` (pass pixels), one text unit along the baseline is `across` and one down the lines
// is `down` (so rotation, mirroring and zoom are all in these two vectors). Every colour's
// alpha is multiplied by `opacity`; `dimmed` draws mid grey. `depth` is the plan sort depth.
// Nothing without a plan text shader.
void DrawRichTextLayout(const RichTextLayout& layout, const Point2& origin, const Point2& across,
                        const Point2& down, float opacity, bool dimmed, float depth);

}  // namespace caldrix
