/*
 * Measures a face by building it at 1000 pixels through the Font class and dividing Qt's pixel
 * figures by that size. Family, weight and style come from QFontInfo, which tells what was matched
 * rather than what was asked.
 */
#include "platform/facemetrics.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <cmath>

#include "platform/font.h"
#include "platform/qtbridge.h"

namespace caldrix::platform {

namespace {

// Large enough that the metrics, which the system rounds to pixels, keep three digits per em.
constexpr int kMeasurePixels = 1000;

// The width classes 1..9 are 50 %, 62.5 %, 75 %, 87.5 %, 100 %, 112.5 %, 125 %, 150 %, 200 %.
int WidthClass(int percent) {
  static constexpr int kPercents[9] = {50, 62, 75, 87, 100, 112, 125, 150, 200};
  // Starts from 100 %, and a tie keeps the earlier choice: 106 is 6 away from both 100 and 112 and
  // stays class 5.
  int best = 4;
  for (int i = 0; i < 9; ++i)
    if (std::abs(kPercents[i] - percent) < std::abs(kPercents[best] - percent)) best = i;
  return best + 1;
}

}  // namespace

FaceMetrics MeasureFaceMetrics(std::string_view face) {
  FontDesc desc;
  desc.face = std::string(face);
  desc.pixelHeight = kMeasurePixels;
  const Font font(desc);
  const QFont& qfont = ToQFont(font);
  const QFontInfo info(qfont);
  const QFontMetricsF metrics(qfont);
  const double em = kMeasurePixels;
  FaceMetrics result;
  result.family = info.family().toStdString();
  result.weight = info.weight();
  result.style = info.style() == QFont::StyleItalic    ? 2
                 : info.style() == QFont::StyleOblique ? 1
                                                       : 0;
  const int stretch = qfont.stretch();
  // AnyStretch is 0 in Qt, which WidthClass would take as nearest to 50 % and call class 1.
  result.stretch = stretch == QFont::AnyStretch ? 5 : WidthClass(stretch);
  result.ascent = static_cast<float>(metrics.ascent() / em);
  result.descent = static_cast<float>(metrics.descent() / em);
  result.underlineOffset = static_cast<float>(metrics.underlinePos() / em);
  result.underlineThickness = static_cast<float>(metrics.lineWidth() / em);
  // Qt measures this one upwards from the baseline, hence the sign: 300 pixels up gives -0.3.
  result.strikeOffset = static_cast<float>(-metrics.strikeOutPos() / em);
  result.strikeThickness = static_cast<float>(metrics.lineWidth() / em);
  return result;
}

}  // namespace caldrix::platform
