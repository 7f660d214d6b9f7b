/*
 * Turns a string with a font, size, position and angle into a TextRun and queues it on the
 * interface text shader. DrawScreenText drives the chain: ScreenTextRun fixes face, colour and
 * transform, ScreenTextRect bounds the result in pass pixels, and the shader receives both.
 * Measuring and drawing build their face through ScreenFontDesc and lay out with the same flag, so
 * a measured extent belongs to the text that is drawn.
 */
#include "render/shaders/interface/screentext.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/fontlist.h"
#include "platform/canvas.h"
#include "render/device/device.h"
#include "render/shaders/interface/textui.h"

namespace caldrix {

namespace {

constexpr uint32_t kScreenTextGrey = 0x007F7F7Fu;
constexpr float kScreenTextMinExtent = 0.1f;

// A "\r\n" pair is one break and a lone '\r' or '\n' is one too, so "a\r\nb" has 2 lines. A break
// at the end counts the empty line after it.
int ScreenTextLineCount(std::string_view text) {
  int lines = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\n' || text[i] == '\r') ++lines;
  }
  return lines;
}

}  // namespace

platform::FontDesc ScreenFontDesc(int font, float height, int style) {
  platform::FontDesc desc;
  desc.face = GetFontList().GetFontName(font);
  // Rounded to whole pixels but never below 1: a height of 0.4 rounds to 0 and becomes 1.
  desc.pixelHeight = std::max(1, static_cast<int>(std::lround(height)));
  desc.weight = (style & kScreenTextBold) ? 700 : 400;
  desc.italic = (style & kScreenTextItalic) != 0;
  desc.underline = (style & kScreenTextUnderline) != 0;
  desc.strikeOut = (style & kScreenTextStrikeOut) != 0;
  return desc;
}

Point2 MeasureScreenText(std::string_view text, int font, float size, int style, float lineSpacing,
                         bool inkTop) {
  const float least = kScreenTextMinExtent * std::max(size, 0.0f);
  if (text.empty()) return {least, least};
  const platform::Font face(ScreenFontDesc(font, size, style));
  const platform::Size laid = platform::MeasureText(text, face, platform::kTextNoPrefix);
  // The toolkit lays lines out one face height apart, so only the difference is added for each
  // gap. Three lines of height 20 at spacing 1.5 add 2 * 0.5 * 20 = 20 pixels; a spacing below 1
  // shrinks the box.
  float height = static_cast<float>(laid.height) + static_cast<float>(ScreenTextLineCount(text) - 1) *
                                                       (lineSpacing - 1.0f) *
                                                       static_cast<float>(face.Height());
  if (inkTop) height -= static_cast<float>(platform::MeasureInkTop(text, face));
  return {std::max(static_cast<float>(laid.width), least), std::max(height, least)};
}

TextRun ScreenTextRun(const Point2& pos, std::string_view text, int font, float size, int style,
                      uint32_t colour, float angle, bool dimmed) {
  TextRun run;
  run.text = std::string(text);
  run.font = ScreenFontDesc(font, size, style);
  // Only the alpha byte survives: 0x80FF0000 becomes 0x807F7F7F.
  run.colour = dimmed ? (colour & 0xFF000000u) | kScreenTextGrey : colour;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // The layout's point (0, inkTop), the top of its ink, lands on pos.
  const float inkTop = static_cast<float>(platform::MeasureInkTop(text, platform::Font(run.font)));
  run.transform[0] = c;
  run.transform[1] = s;
  run.transform[2] = -s;
  run.transform[3] = c;
  // The rotation takes (0, inkTop) to (-s * inkTop, c * inkTop), and the offset cancels that. At
  // angle 0 with pos (100, 50) and inkTop 3 the layout starts at (100, 47), its ink at 50.
  run.transform[4] = pos.x + s * inkTop;
  run.transform[5] = pos.y - c * inkTop;
  return run;
}

PassRect ScreenTextRect(const TextRun& run) {
  PassRect rect;
  if (run.text.empty()) return rect;
  const platform::Size laid =
      platform::MeasureText(run.text, platform::Font(run.font), platform::kTextNoPrefix);
  const float w = static_cast<float>(laid.width + 1);
  const float h = static_cast<float>(laid.height + 1);
  const float* m = run.transform;
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  // Once turned, a different corner may be the extreme on each side, so all four are mapped.
  for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {w, 0.0f}, {0.0f, h}, {w, h}}) {
    const float px = m[0] * x + m[2] * y + m[4];
    const float py = m[1] * x + m[3] * y + m[5];
    minX = std::min(minX, px);
    minY = std::min(minY, py);
    maxX = std::max(maxX, px);
    maxY = std::max(maxY, py);
  }
  rect.left = static_cast<int>(std::floor(minX));
  rect.top = static_cast<int>(std::floor(minY));
  rect.right = static_cast<int>(std::ceil(maxX));
  rect.bottom = static_cast<int>(std::ceil(maxY));
  return rect;
}

void DrawScreenText(const Point2& pos, std::string_view text, int font, float size, int style,
                    uint32_t colour, float angle) {
  if (text.empty()) return;
  TextUIShader* shader = GetTextUIShader();
  if (!shader) return;
  const RenderDevice* device = Device();
  TextRun run =
      ScreenTextRun(pos, text, font, size, style, colour, angle, device && device->dimDepth > 0);
  // Taken before the run is moved into the queue, which leaves its text unspecified.
  const PassRect rect = ScreenTextRect(run);
  shader->AddItem(std::move(run), rect);
}

}  // namespace caldrix
