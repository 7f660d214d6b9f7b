/*
 * Breaks a text into lines, shortens lines that are too wide, and gives the lines their places in
 * a rectangle. LayoutText splits the text into paragraphs, turns each into wrapped lines or into
 * one line that may go through an ellipsis function, then walks down the lines to set their
 * positions. Fitting is measured in fractions of a pixel, and the widths in the result are rounded
 * up to whole pixels. Both ellipsis functions cut at grapheme boundaries only.
 */
#include "platform/textlayout.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "platform/canvas.h"

namespace caldrix::platform {

namespace {

const QString kDots = QStringLiteral("...");

// Places where the text may be cut without splitting a character.
std::vector<qsizetype> CutPositions(const QString& text) {
  // An entry is the end of a grapheme, counted in UTF-16 units, so a letter with a combining
  // accent or a surrogate pair stays whole.
  std::vector<qsizetype> cuts;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary())
    cuts.push_back(at);
  // An empty text has no boundary after its start and yields the single cut 0, so the list is
  // never empty and ends with the text's length.
  if (cuts.empty() || cuts.back() != text.size()) cuts.push_back(text.size());
  return cuts;
}

double Advance(const QFontMetricsF& metrics, const QString& text) {
  return metrics.horizontalAdvance(text);
}

// Rounds up, but forgives floating-point noise: 12.0000001 gives 12, while 12.3 gives 13.
int Pixels(double width) { return static_cast<int>(std::ceil(width - 1e-6)); }

}  // namespace

QString EndEllipsis(const QString& text, const QFont& font, double width) {
  const QFontMetricsF metrics(font);
  if (Advance(metrics, text) <= width) return text;
  // The longest start that fits with the dots (the width grows with the start).
  const std::vector<qsizetype> cuts = CutPositions(text);
  // With five cuts of which three fit, mid runs through 2, 4 and 3, low ends at 3 and cuts[2] is
  // the one used.
  size_t low = 0;
  size_t high = cuts.size();  // cuts[i] for i < low fit; from high on they do not
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (Advance(metrics, text.left(cuts[mid]) + kDots) <= width)
      low = mid + 1;
    else
      high = mid;
  }
  // When not even one grapheme fits, the dots come back alone, even if they are wider than
  // `width`.
  return low == 0 ? kDots : text.left(cuts[low - 1]) + kDots;
}

QString PathEllipsis(const QString& text, const QFont& font, double width) {
  const QFontMetricsF metrics(font);
  if (Advance(metrics, text) <= width) return text;
  // A missing separator gives -1, so the maximum is the later of the two kinds: 4 for "C:\a/b".
  const qsizetype separator =
      std::max(text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char('/')));
  // A separator at index 0 has no start before it to shorten, so "/name" is cut in the middle like
  // a text without a path.
  if (separator > 0) {
    // Keep the last element and as much of the start as fits before it.
    const QString tail = text.mid(separator);
    const QString head = text.left(separator);
    const std::vector<qsizetype> cuts = CutPositions(head);
    for (size_t i = cuts.size(); i-- > 0;) {
      const QString candidate = head.left(cuts[i]) + kDots + tail;
      if (Advance(metrics, candidate) <= width) return candidate;
    }
    const QString bare = kDots + tail;
    if (Advance(metrics, bare) <= width) return bare;
    // The last element alone is too wide, so it loses its end as well and can have dots on both
    // sides.
    return EndEllipsis(bare, font, width);
  }
  // No path: keep the start and the end around the dots, the start taking the odd one.
  const std::vector<qsizetype> cuts = CutPositions(text);
  const size_t count = cuts.size();
  // `keep` counts the graphemes kept on both sides. Of 8 graphemes, keep = 5 gives front 3 and
  // back 2: the start ends at cuts[2] and the end begins at cuts[5], after the sixth grapheme.
  for (size_t keep = count; keep-- > 0;) {
    const size_t front = (keep + 1) / 2;
    const size_t back = keep - front;
    const qsizetype frontEnd = front == 0 ? 0 : cuts[front - 1];
    const qsizetype backStart = back == 0 ? text.size() : cuts[count - back - 1];
    const QString candidate = text.left(frontEnd) + kDots + text.mid(backStart);
    if (Advance(metrics, candidate) <= width) return candidate;
  }
  return kDots;
}

LaidText LayoutText(const QString& text, const QFont& font, const QRect& rect, unsigned flags) {
  const QFontMetrics metrics(font);
  const QFontMetricsF metricsF(font);
  LaidText laid;
  laid.ascent = metrics.ascent();
  const int lineHeight = metrics.height();
  const bool singleLine = flags & kTextSingleLine;
  // kTextSingleLine overrides word breaking.
  const bool wordBreak = (flags & kTextWordBreak) && !singleLine && rect.width() > 0;
  const bool limited = rect.width() > 0;

  QStringList paragraphs;
  if (singleLine) {
    // Line breaks are removed, not replaced by a space: "a\r\nb" becomes "ab".
    QString line = text;
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    paragraphs << line;
  } else {
    // Most texts measured are one line: splitting them would cost more than measuring.
    static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\n|\r"));
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
      paragraphs = text.split(kLineBreak);
    else
      paragraphs << text;
  }

  std::vector<QString> lines;
  for (const QString& paragraph : paragraphs) {
    // An empty paragraph skips the wrapping and is added below as an empty line, so it still takes
    // up a line's height.
    if (wordBreak && !paragraph.isEmpty()) {
      QTextLayout layout(paragraph, font);
      QTextOption option;
      option.setWrapMode(QTextOption::WordWrap);
      layout.setTextOption(option);
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so its start and length are read after
        // this.
        line.setLineWidth(rect.width());
        QString part = paragraph.mid(line.textStart(), line.textLength());
        while (part.endsWith(QLatin1Char(' '))) part.chop(1);
        lines.push_back(part);
      }
      layout.endLayout();
      continue;
    }
    QString line = paragraph;
    if (limited && (flags & kTextPathEllipsis))
      line = PathEllipsis(line, font, rect.width());
    else if (limited && (flags & kTextEndEllipsis))
      line = EndEllipsis(line, font, rect.width());
    lines.push_back(line);
  }

  int top = rect.top();
  // Only a single line is placed vertically. QRect::bottom() is the last row inside the rectangle,
  // hence the 1 added for kTextBottom.
  if (singleLine && (flags & kTextVCenter))
    top = rect.top() + (rect.height() - lineHeight) / 2;
  else if (singleLine && (flags & kTextBottom))
    top = rect.bottom() + 1 - lineHeight;

  for (QString& line : lines) {
    LaidLine laidLine;
    // Measured before the text is moved out of `line`.
    laidLine.width = Pixels(metricsF.horizontalAdvance(line));
    laidLine.text = std::move(line);
    laidLine.top = top;
    // A line wider than the rectangle sticks out on both sides when centred: 120 pixels in 100
    // start 10 to the left.
    if (flags & kTextCenter)
      laidLine.x = rect.left() + (rect.width() - laidLine.width) / 2;
    else if (flags & kTextRight)
      laidLine.x = rect.left() + rect.width() - laidLine.width;
    else
      laidLine.x = rect.left();
    laid.width = std::max(laid.width, laidLine.width);
    top += lineHeight;
    laid.lines.push_back(std::move(laidLine));
  }
  laid.height = static_cast<int>(laid.lines.size()) * lineHeight;
  return laid;
}

}  // namespace caldrix::platform
