#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/math/point2.h"
#include "platform/font.h"
#include "render/device/renderpass.h"
#include "render/shaders/interface/textpicture.h"

// Short texts on the screen: the captions of the views, the snap tips and the labels of tools
// and objects. Every call lays its text out anew and keeps nothing. UI thread only.

namespace caldrix {

// Style bits of screen text.
inline constexpr int kScreenTextBold = 1;
inline constexpr int kScreenTextItalic = 2;
inline constexpr int kScreenTextUnderline = 4;
inline constexpr int kScreenTextStrikeOut = 8;

// The face at `height` pixels: family `font` of the program's font list (the system's
// default face for -1 or a position past the list) with the style bits.
platform::FontDesc ScreenFontDesc(int font, float height, int style);

// The pixel extent {width, height} of `text` in font `font` at `size` pixels with the style
// bits, `lineSpacing` line heights from one line to the next. With `inkTop` the box starts
// at the top of the ink, else at the top of the layout (the room the font keeps above its
// letters counts). Each extent is at least a tenth of the size.
Point2 MeasureScreenText(std::string_view text, int font, float size, int style, float lineSpacing,
                         bool inkTop);

// The text DrawScreenText queues: the top left of the text's ink lands on `pos` (pass
// pixels, y down) and the text runs right and down from there, turned about `pos` by `angle`
// radians (a positive angle turns the baseline from +x toward +y: clockwise as seen). While
// `dimmed` the colour keeps its alpha and becomes mid grey (0x7F each).
TextRun ScreenTextRun(const Point2& pos, std::string_view text, int font, float size, int style,
                      uint32_t colour, float angle, bool dimmed);

// The pixels `run` covers: its laid-out box through its transform, rounded outward.
PassRect ScreenTextRect(const TextRun& run);

// Queues the text into the current pass as ScreenTextRun places it, grey while the device
// draws objects dimmed. An empty text, or no pass or interface text shader, queues nothing.
void DrawScreenText(const Point2& pos, std::string_view text, int font, float size, int style,
                    uint32_t colour, float angle);

}  // namespace caldrix
