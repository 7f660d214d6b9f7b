/*
 * Turns the characters of one font into closed polygons and gives the font's measurements in the
 * same unit, a fraction of the line height. The constructor sets up an unhinted 100-pixel font and
 * works out the pixel-to-unit scale once. Outline then walks Qt's path for a character, in pixels
 * with y down, flattens its cubics into a running contour and converts each finished contour to
 * units with y up. Both need a QGuiApplication: an object made before one exists keeps zero
 * metrics.
 */
#include "platform/glyphoutline.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <QString>

#include <cmath>

#include "platform/qtbridge.h"

namespace caldrix::platform {

namespace {

// Glyphs are read at this em size (pixels) and scaled to line-height units.
constexpr int kReadPixels = 100;
// Ends the recursion at 2^12 = 4096 pieces per cubic, even for a tolerance of zero.
constexpr int kMaxSubdivision = 12;

// Skips a point that coincides with the one before it, so that a contour has no zero-length edges
// between neighbours.
void AddPoint(std::vector<PointF>& contour, double x, double y) {
  if (!contour.empty() && std::fabs(contour.back().x - x) < 1e-9 &&
      std::fabs(contour.back().y - y) < 1e-9)
    return;
  contour.push_back({x, y});
}

// Appends the cubic's points after p0 within `tolerance` of the curve.
void FlattenCubic(std::vector<PointF>& out, const QPointF& p0, const QPointF& p1, const QPointF& p2,
                  const QPointF& p3, double tolerance, int depth) {
  const double dx = p3.x() - p0.x();
  const double dy = p3.y() - p0.y();
  const double chord = std::hypot(dx, dy);
  auto distance = [&](const QPointF& p) {
    // Start and end coincide, so there is no chord line to measure from; the distance to p0 takes
    // its place.
    if (chord < 1e-12) return std::hypot(p.x() - p0.x(), p.y() - p0.y());
    return std::fabs((p.x() - p0.x()) * dy - (p.y() - p0.y()) * dx) / chord;
  };
  // The curve stays within 3/4 of the control points' largest distance from the chord.
  if (depth >= kMaxSubdivision || 0.75 * std::max(distance(p1), distance(p2)) <= tolerance) {
    AddPoint(out, p3.x(), p3.y());
    return;
  }
  // De Casteljau's halving: m lies on the curve, and p0-a-d-m and m-e-c-p3 are its two halves. The
  // first call adds m as its end, so the second starts from it without adding it again.
  const QPointF a = (p0 + p1) / 2, b = (p1 + p2) / 2, c = (p2 + p3) / 2;
  const QPointF d = (a + b) / 2, e = (b + c) / 2;
  const QPointF m = (d + e) / 2;
  FlattenCubic(out, p0, a, d, m, tolerance, depth + 1);
  FlattenCubic(out, m, e, c, p3, tolerance, depth + 1);
}

}  // namespace

struct GlyphOutlineSource::Impl {
  QFont font;
  double scale = 1.0;  // line-height units per pixel
  GlyphCellMetrics metrics;
};

GlyphOutlineSource::GlyphOutlineSource(const Font& font) : impl_(std::make_unique<Impl>()) {
  impl_->font = ToQFont(font);
  impl_->font.setPixelSize(kReadPixels);
  impl_->font.setHintingPreference(QFont::PreferNoHinting);
  impl_->font.setUnderline(false);
  impl_->font.setStrikeOut(false);
  if (!qGuiApp) return;
  const QFontMetricsF m(impl_->font);
  const double height = m.ascent() + m.descent();
  impl_->scale = height > 0.0 ? 1.0 / height : 1.0 / kReadPixels;
  const double s = impl_->scale;
  GlyphCellMetrics& out = impl_->metrics;
  // With ascent 93 and descent 25 the height is 118 pixels, and the internal leading is 18 / 118 =
  // 0.153.
  out.externalLeading = std::max(0.0, m.leading()) * s;
  out.internalLeading = std::max(0.0, height - kReadPixels) * s;
  out.underlineOffset = m.underlinePos() * s;
  out.underlineThickness = m.lineWidth() * s;
  out.strikeOutOffset = (m.strikeOutPos() + m.lineWidth() / 2) * s;
  out.strikeOutThickness = m.lineWidth() * s;
}

GlyphOutlineSource::~GlyphOutlineSource() = default;

const GlyphCellMetrics& GlyphOutlineSource::metrics() const { return impl_->metrics; }

bool GlyphOutlineSource::Outline(char32_t c, double deviation,
                                 std::vector<std::vector<PointF>>& contours,
                                 double& advance) const {
  contours.clear();
  advance = 0.0;
  if (!qGuiApp) return false;
  const QString text = QString::fromUcs4(&c, 1);
  const QFontMetricsF m(impl_->font);
  const double s = impl_->scale;
  // Whitespace skips the test: it may have no shape, yet its advance is still wanted.
  if (!QChar::isSpace(c)) {
    // Without a face that has the glyph the path would show the missing-glyph box.
    bool known = false;
    for (const QString& family : impl_->font.families()) {
      QFont single = impl_->font;
      single.setFamilies({family});
      known = known || QFontMetricsF(single).inFontUcs4(c);
    }
    if (!known) return false;
  }
  QPainterPath path;
  path.addText(0.0, 0.0, impl_->font, text);
  advance = m.horizontalAdvance(text) * s;
  // Flattening runs in pixels: at a height of 118, a deviation of 0.001 becomes 0.118 pixels.
  const double tolerance = deviation / s;
  std::vector<PointF> contour;
  auto close = [&] {
    if (contour.size() > 1 && std::fabs(contour.front().x - contour.back().x) < 1e-9 &&
        std::fabs(contour.front().y - contour.back().y) < 1e-9)
      contour.pop_back();
    // Fewer than three points enclose no area, so such a contour is dropped.
    if (contour.size() >= 3) {
      for (PointF& p : contour) p = {p.x * s, -p.y * s};
      contours.push_back(std::move(contour));
    }
    contour.clear();
  };
  QPointF last;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      close();
      AddPoint(contour, e.x, e.y);
      last = e;
    } else if (e.isLineTo()) {
      AddPoint(contour, e.x, e.y);
      last = e;
    } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
      // A cubic takes three elements: two control points and the end point. The two extra ones are
      // skipped below so that the loop does not meet them alone.
      const QPointF p1 = e;
      const QPointF p2 = path.elementAt(i + 1);
      const QPointF p3 = path.elementAt(i + 2);
      FlattenCubic(contour, last, p1, p2, p3, tolerance, 0);
      last = p3;
      i += 2;
    }
  }
  // No move follows the last contour, so it is closed here.
  close();
  return true;
}

}  // namespace caldrix::platform
