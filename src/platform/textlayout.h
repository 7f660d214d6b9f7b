#pragma once

// Lays texts out as Canvas::DrawText draws them and MeasureText measures them. Qt types:
// for the platform layer's sources only.

#include <QFont>
#include <QRect>
#include <QString>

#include <vector>

namespace caldrix::platform {

struct LaidLine {
  QString text;
  int x = 0;
  int top = 0;
  int width = 0;
};

struct LaidText {
  std::vector<LaidLine> lines;
  int ascent = 0;
  int width = 0;   // of the widest line
  int height = 0;  // of all lines
};

// The lines of `text` placed in `rect` by the TextFlag bits. Without kTextWordBreak a
// `rect` of width 0 or less does not limit the lines.
LaidText LayoutText(const QString& text, const QFont& font, const QRect& rect, unsigned flags);

// The text shortened with "..." to fit `width` pixels: at its end, or (path) in the middle,
// keeping the last path element ("C:\a\...\file.txt") when a "\" or "/" is there.
QString EndEllipsis(const QString& text, const QFont& font, double width);
QString PathEllipsis(const QString& text, const QFont& font, double width);

}  // namespace caldrix::platform
