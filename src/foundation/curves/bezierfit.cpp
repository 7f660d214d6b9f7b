/*
 * Turns a run of points into a chain of cubic Beziers by recursion. FitCubic gives each point a
 * parameter from its distance along the run, solves for the handle lengths and measures the worst
 * squared error. A segment that is close gets its parameters refined and is solved again; one that
 * still misses is cut at its worst point and both parts are fitted in turn. The parameter list u
 * is local to each call and indexed from the start of its run, while `first`, `last` and `split`
 * index the whole point list.
 */
#include "foundation/curves/bezierfit.h"

#include <array>
#include <cmath>

namespace caldrix {

namespace {

using Bezier = std::array<DPoint2, 4>;

// Newton-Raphson steps tried on a segment that is close to fitting.
constexpr int kReparameterisations = 4;

DPoint2 Scaled(const DPoint2& v, double length) { return Unit(v) * length; }

// The segment from a to b whose handles are a third of the chord long and point into it.
Bezier TwoPointSegment(const DPoint2& a, const DPoint2& b, const DPoint2& t1, const DPoint2& t2,
                       double chord) {
  const double alpha = chord / 3.0;
  const DPoint2 direction = b - a;
  // A tangent that points against the chord is flipped. With a = (0, 0), b = (3, 0) and t2 = (1,
  // 0), alpha is 1 and endAlpha -1, which puts the end handle at (2, 0).
  const double startAlpha = Dot(t1, direction) < 0.0 ? -alpha : alpha;
  const double endAlpha = Dot(t2, direction) > 0.0 ? -alpha : alpha;
  return {a, a + t1 * startAlpha, b + t2 * endAlpha, b};
}

// Repeated interpolation in a local copy, so `control` stays untouched. It needs degree + 1
// control points and a degree of at most 3; NewtonStep also uses it for the derivative curves of
// degree 2 and 1.
DPoint2 Evaluate(const DPoint2* control, int degree, double u) {
  DPoint2 work[4];
  for (int i = 0; i <= degree; ++i) work[i] = control[i];
  for (int level = 1; level <= degree; ++level) {
    for (int i = 0; i <= degree - level; ++i) work[i] = work[i] * (1.0 - u) + work[i + 1] * u;
  }
  return work[0];
}

// The least-squares segment through the run's end points along the fixed tangents.
Bezier GenerateSegment(const std::vector<DPoint2>& points, int first, int last,
                       const std::vector<double>& u, const DPoint2& t1, const DPoint2& t2) {
  const DPoint2& start = points[first];
  const DPoint2& end = points[last];
  double c00 = 0, c01 = 0, c11 = 0, x0 = 0, x1 = 0;
  for (int i = first; i <= last; ++i) {
    const double v = u[i - first];
    const double w = 1.0 - v;
    const DPoint2 a1 = Scaled(t1, 3.0 * v * w * w);
    const DPoint2 a2 = Scaled(t2, 3.0 * v * v * w);
    // The curve with both handles lying on their end points; the residual is what the two handle
    // lengths must make up.
    const DPoint2 fromEnds =
        start * (w * w * w + 3.0 * v * w * w) + end * (v * v * v + 3.0 * v * v * w);
    const DPoint2 residual = points[i] - fromEnds;
    c00 += Dot(a1, a1);
    c01 += Dot(a1, a2);
    c11 += Dot(a2, a2);
    x0 += Dot(a1, residual);
    x1 += Dot(a2, residual);
  }
  const double det = c00 * c11 - c01 * c01;
  double alphaLeft = 0.0;
  double alphaRight = 0.0;
  // A zero tangent makes det 0. Both lengths then stay 0, and for a nonzero chord the test below
  // falls back to TwoPointSegment.
  if (det != 0.0) {
    alphaLeft = (x0 * c11 - x1 * c01) / det;
    alphaRight = (x1 * c00 - x0 * c01) / det;
  }
  const double chord = Length(end - start);
  const double epsilon = 0.000001 * chord;
  // A negative or tiny length would fold the handle back or collapse it onto its end point.
  if (alphaLeft < epsilon || alphaRight < epsilon) {
    return TwoPointSegment(start, end, t1, t2, chord);
  }
  return {start, start + t1 * alphaLeft, end + t2 * alphaRight, end};
}

// The largest squared distance of an interior point from the segment, and the last point that
// reaches it.
double MaxError(const std::vector<DPoint2>& points, int first, int last, const Bezier& bezier,
                const std::vector<double>& u, int& split) {
  double maxDistance = 0.0;
  // Already an interior index for three or more points: first = 0, last = 2 gives 1.
  split = (last - first + 1) / 2 + first;
  for (int i = first + 1; i < last; ++i) {
    const DPoint2 d = Evaluate(bezier.data(), 3, u[i - first]) - points[i];
    const double distance = Dot(d, d);
    if (distance >= maxDistance) {
      maxDistance = distance;
      split = i;
    }
  }
  return maxDistance;
}

// One Newton step towards the u where the offset from p is perpendicular to the curve's tangent; a
// zero denominator leaves u as it was.
double NewtonStep(const Bezier& q, const DPoint2& p, double u) {
  DPoint2 first[3];
  for (int i = 0; i < 3; ++i) first[i] = (q[i + 1] - q[i]) * 3.0;
  DPoint2 second[2];
  for (int i = 0; i < 2; ++i) second[i] = (first[i + 1] - first[i]) * 2.0;
  const DPoint2 at = Evaluate(q.data(), 3, u);
  const DPoint2 d1 = Evaluate(first, 2, u);
  const DPoint2 d2 = Evaluate(second, 1, u);
  const DPoint2 offset = at - p;
  const double numerator = Dot(offset, d1);
  const double denominator = Dot(d1, d1) + Dot(offset, d2);
  return denominator == 0.0 ? u : u - numerator / denominator;
}

void Append(std::vector<DPoint2>& result, const Bezier& bezier) {
  result.insert(result.end(), bezier.begin(), bezier.end());
}

void FitCubic(std::vector<DPoint2>& result, const std::vector<DPoint2>& points, int first, int last,
              const DPoint2& t1, const DPoint2& t2, double error) {
  if (last == first + 1) {
    Append(result, TwoPointSegment(points[first], points[last], t1, t2,
                                   Length(points[last] - points[first])));
    return;
  }

  std::vector<double> u(last - first + 1, 0.0);
  for (int i = first + 1; i <= last; ++i) {
    u[i - first] = u[i - first - 1] + Length(points[i] - points[i - 1]);
  }
  const double total = u.back();
  for (double& v : u) v = total > 0.0 ? v / total : 0.0;

  Bezier bezier = GenerateSegment(points, first, last, u, t1, t2);
  int split = first;
  double maxError = MaxError(points, first, last, bezier, u, split);
  if (maxError < error) {
    Append(result, bezier);
    return;
  }
  // Errors are squared, so this admits misses of up to twice the allowed distance.
  if (maxError < 4.0 * error) {
    for (int k = 0; k < kReparameterisations; ++k) {
      for (int i = first; i <= last; ++i)
        u[i - first] = NewtonStep(bezier, points[i], u[i - first]);
      bezier = GenerateSegment(points, first, last, u, t1, t2);
      // Also updates `split`, so a later cut uses the worst point of the latest refit.
      maxError = MaxError(points, first, last, bezier, u, split);
      if (maxError < error) {
        Append(result, bezier);
        return;
      }
    }
  }

  // Points backwards along the run, as the left part's end tangent must; negated, it starts the
  // right part, which keeps the joint's direction continuous. `split` lies strictly inside the
  // run, so both neighbours exist and both parts are shorter.
  const DPoint2 centre = Unit((points[split - 1] - points[split + 1]) * 0.5);
  FitCubic(result, points, first, split, t1, centre, error);
  FitCubic(result, points, split, last, -centre, t2, error);
}

}  // namespace

void FitBezierCurve(std::vector<DPoint2>& result, const std::vector<DPoint2>& points, int first,
                    int last, DPoint2 startTangent, DPoint2 endTangent, double error) {
  if (first < 0 || first >= last || last >= static_cast<int>(points.size())) return;
  FitCubic(result, points, first, last, Unit(startTangent), Unit(endTangent), error);
}

}  // namespace caldrix
