#include "render/shaders/post/smaatables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace caldrix {

namespace {

namespace pf = pixelformat;

using Pair = std::array<double, 2>;
struct Point {
  double x;
  double y;
};

// Subsample offsets of the orthogonal bands; the single-sample pass reads band 0.
constexpr double kOrthoOffsets[7] = {0.0, -0.25, 0.25, -0.125, 0.125, -0.375, 0.375};
// Blocks of one band: 16 distances each way per pair of end kinds.
constexpr int kOrthoBlock = 16;
constexpr int kOrthoBand = 5 * kOrthoBlock;
// Subsample offsets of the diagonal bands (x; y is its negative); the single-sample pass reads
// band 0.
constexpr double kDiagOffsets[5] = {0.0, 0.25, -0.25, 0.125, -0.125};
// Blocks of the diagonal half: 20 distances each way per pair of end kinds.
constexpr int kDiagBlock = 20;
// The diagonal coverage is measured on this many samples a side of the pixel.
constexpr int kDiagSamples = 30;
// U patterns shorter than this blend less.
constexpr double kSmoothMaxDistance = 32.0;

Pair Add(const Pair& a, const Pair& b) { return {a[0] + b[0], a[1] + b[1]}; }
Pair Scale(const Pair& a, double s) { return {a[0] * s, a[1] * s}; }
Pair Lerp(const Pair& a, const Pair& b, double t) { return Add(a, Scale(Add(b, Scale(a, -1)), t)); }

// The coverage of the pixel x..x+1 under the line p1-p2, as {below, above} the edge.
Pair Area(Point p1, Point p2, double x) {
  const double dx = p2.x - p1.x;
  const double dy = p2.y - p1.y;
  const double x1 = x;
  const double x2 = x + 1.0;
  const double y1 = p1.y + dy * (x1 - p1.x) / dx;
  const double y2 = p1.y + dy * (x2 - p1.x) / dx;
  const bool inside = (x1 >= p1.x && x1 < p2.x) || (x2 > p1.x && x2 <= p2.x);
  if (!inside) return {0.0, 0.0};
  const bool trapezoid = std::copysign(1.0, y1) == std::copysign(1.0, y2) || std::abs(y1) < 1e-4 ||
                         std::abs(y2) < 1e-4;
  if (trapezoid) {
    const double a = (y1 + y2) / 2.0;
    return a < 0.0 ? Pair{std::abs(a), 0.0} : Pair{0.0, std::abs(a)};
  }
  // The line crosses the edge inside the pixel: two triangles.
  const double crossing = -p1.y * dx / dy + p1.x;
  double whole = 0.0;
  const double fraction = std::modf(crossing, &whole);
  const double a1 = crossing > p1.x ? y1 * fraction / 2.0 : 0.0;
  const double a2 = crossing < p2.x ? y2 * (1.0 - fraction) / 2.0 : 0.0;
  const double a = std::abs(a1) > std::abs(a2) ? a1 : -a2;
  return a < 0.0 ? Pair{std::abs(a1), std::abs(a2)} : Pair{std::abs(a2), std::abs(a1)};
}

// Short U shapes are blended less, so that small details keep their shape.
Pair SmoothArea(double d, const Pair& a1, const Pair& a2) {
  const Pair b1 = {std::pow(std::sqrt(a1[0] * 2.0) * 0.5, 2.0),
                   std::pow(std::sqrt(a1[1] * 2.0) * 0.5, 2.0)};
  const Pair b2 = {std::pow(std::sqrt(a2[0] * 2.0) * 0.5, 2.0),
                   std::pow(std::sqrt(a2[1] * 2.0) * 0.5, 2.0)};
  const double p = std::clamp(d / kSmoothMaxDistance, 0.0, 1.0);
  return Add(Lerp(b1, a1, p), Lerp(b2, a2, p));
}

// The texel (0..4 on each axis) of a pattern's block: a crossing edge at the pixel's own row
// reads 3 in the bilinear fetch, one at the row beside it 1, both 4.
int EndKind(int pattern, int downBit, int upBit) {
  return 3 * ((pattern >> downBit) & 1) + ((pattern >> upBit) & 1);
}

// The end kinds of a diagonal pattern: the texel block across (left end) and down (right end).
int DiagEndKind(int pattern, int firstBit, int secondBit) {
  return ((pattern >> firstBit) & 1) + 2 * ((pattern >> secondBit) & 1);
}

// The share of the pixel whose lower-left corner is `p` strictly on the right of the line
// p1-p2 (seen from p1), counted on a grid of samples that includes the pixel's borders.
double DiagSampledArea(Point p1, Point p2, Point p) {
  const double midX = (p1.x + p2.x) / 2.0;
  const double midY = (p1.y + p2.y) / 2.0;
  const double a = p2.y - p1.y;
  const double b = p1.x - p2.x;
  int inside = 0;
  for (int i = 0; i < kDiagSamples; ++i) {
    for (int j = 0; j < kDiagSamples; ++j) {
      const double x = p.x + i / static_cast<double>(kDiagSamples - 1);
      const double y = p.y + j / static_cast<double>(kDiagSamples - 1);
      if (a * (x - midX) + b * (y - midY) > 0.0) ++inside;
    }
  }
  return inside / static_cast<double>(kDiagSamples * kDiagSamples);
}

uint8_t ToByte(double value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

// The four edges a bilinear fetch between two rows and two columns mixes, by its value:
// weights 1, 3, 7 and 21 thirty-seconds.
std::optional<std::array<int, 4>> EdgesOfFetch(int thirtySeconds) {
  for (int bits = 0; bits < 16; ++bits) {
    const int value =
        (bits & 1) + 3 * ((bits >> 1) & 1) + 7 * ((bits >> 2) & 1) + 21 * ((bits >> 3) & 1);
    if (value == thirtySeconds)
      return std::array<int, 4>{bits & 1, (bits >> 1) & 1, (bits >> 2) & 1, (bits >> 3) & 1};
  }
  return std::nullopt;
}

// How far a search to the left goes on past its last step, in pixels.
int DeltaLeft(const std::array<int, 4>& left, const std::array<int, 4>& top) {
  int d = 0;
  if (top[3] == 1) d += 1;
  if (d == 1 && top[2] == 1 && left[1] != 1 && left[3] != 1) d += 1;
  return d;
}

// How far a search to the right goes on past its last step, in pixels.
int DeltaRight(const std::array<int, 4>& left, const std::array<int, 4>& top) {
  int d = 0;
  if (top[3] == 1 && left[1] != 1 && left[3] != 1) d += 1;
  if (d == 1 && top[2] == 1 && left[0] != 1 && left[2] != 1) d += 1;
  return d;
}

}  // namespace

std::array<double, 2> SmaaOrthogonalArea(int pattern, double left, double right, double offset) {
  const double d = left + right + 1.0;
  const double o1 = 0.5 + offset;
  const double o2 = 0.5 + offset - 1.0;
  const Point start1{0.0, o1}, start2{0.0, o2}, middle{d / 2.0, 0.0}, end1{d, o1}, end2{d, o2};
  // A Z shape with an offset blends the offset whole line with the two offset halves, so that
  // the pixels at its ends (which may see an L) and in its middle agree.
  const auto zShape = [&](Point from, Point to) -> Pair {
    if (std::abs(offset) > 0.0)
      return Scale(Add(Area(from, to, left), Add(Area(from, middle, left), Area(middle, to, left))),
                   0.5);
    return Area(from, to, left);
  };
  switch (pattern) {
    case 1:  // an L down at the left end; only the shorter side blends
      return left <= right ? Area(start2, middle, left) : Pair{0.0, 0.0};
    case 2:
      return left >= right ? Area(middle, end2, left) : Pair{0.0, 0.0};
    case 3:  // a U open upward
      return SmoothArea(d, Area(start2, middle, left), Area(middle, end2, left));
    case 4:
      return left <= right ? Area(start1, middle, left) : Pair{0.0, 0.0};
    case 6:
      return zShape(start1, end2);
    case 7:
      return Area(start1, end2, left);
    case 8:
      return left >= right ? Area(middle, end1, left) : Pair{0.0, 0.0};
    case 9:
      return zShape(start2, end1);
    case 11:
      return Area(start2, end1, left);
    case 12:  // a U open downward
      return SmoothArea(d, Area(start1, middle, left), Area(middle, end1, left));
    case 13:
      return Area(start2, end1, left);
    case 14:
      return Area(start1, end2, left);
    default:  // no crossing edge, or crossings both ways at an end: nothing to blend
      return {0.0, 0.0};
  }
}

std::array<double, 2> SmaaDiagonalArea(int pattern, int left, int right, double offset) {
  const double d = left + right + 1.0;
  // The subsample offset moves only the ends that have a crossing edge.
  const bool leftCrossing = DiagEndKind(pattern, 0, 2) > 0;
  const bool rightCrossing = DiagEndKind(pattern, 3, 1) > 0;
  // The coverage of the pixel on the line and of the one above it for the line p1-p2.
  const auto area = [&](Point p1, Point p2) -> Pair {
    if (leftCrossing) p1 = {p1.x + offset, p1.y - offset};
    if (rightCrossing) p2 = {p2.x + offset, p2.y - offset};
    const double a1 = DiagSampledArea(p1, p2, {1.0 + left, static_cast<double>(left)});
    const double a2 = DiagSampledArea(p1, p2, {1.0 + left, 1.0 + left});
    return {1.0 - a1, a2};
  };
  // Where a line has no crossing edge at an end, what lies beyond is unknown (an L and a U end
  // differently): such ends take the mean of both possible lines.
  const auto mean = [](const Pair& a, const Pair& b) { return Lerp(a, b, 0.5); };
  const Point low{1.0, 0.0}, high{1.0, 1.0}, corner{0.0, 0.0};
  const Point endLow{1.0 + d, d}, endHigh{1.0 + d, 1.0 + d}, endCorner{d, d};
  switch (pattern) {
    case 0:
      return mean(area(high, endHigh), area(low, endLow));
    case 1:
      return mean(area(low, endCorner), area(low, endLow));
    case 2:
      return mean(area(corner, endLow), area(low, endLow));
    case 3:
      return area(low, endLow);
    case 4:
      return mean(area(high, endCorner), area(high, endLow));
    case 5:
      return mean(area(high, endCorner), area(low, endLow));
    case 6:
      return area(high, endLow);
    case 7:
      return mean(area(high, endLow), area(low, endLow));
    case 8:
      return mean(area(corner, endHigh), area(low, endHigh));
    case 9:
      return area(low, endHigh);
    case 10:
      return mean(area(corner, endHigh), area(low, endLow));
    case 11:
      return mean(area(low, endHigh), area(low, endLow));
    case 12:
      return area(high, endHigh);
    case 13:
      return mean(area(high, endHigh), area(low, endHigh));
    case 14:
      return mean(area(high, endHigh), area(high, endLow));
    default:  // 15
      return mean(area(high, endHigh), area(low, endLow));
  }
}

ScratchImage MakeSmaaAreaTable() {
  ScratchImage image;
  image.Initialize(pf::kR8G8B8A8Unorm, kSmaaAreaWidth, kSmaaAreaHeight);
  uint8_t* texels = image.Level(0).data();
  for (size_t i = 0; i < static_cast<size_t>(kSmaaAreaWidth) * kSmaaAreaHeight; ++i)
    texels[i * 4 + 3] = 255;
  for (int band = 0; band < 7; ++band) {
    for (int pattern = 0; pattern < 16; ++pattern) {
      const int blockX = EndKind(pattern, 0, 2) * kOrthoBlock;
      const int blockY = EndKind(pattern, 1, 3) * kOrthoBlock + band * kOrthoBand;
      for (int left = 0; left < kOrthoBlock; ++left) {
        for (int right = 0; right < kOrthoBlock; ++right) {
          const Pair area =
              SmaaOrthogonalArea(pattern, left * left, right * right, kOrthoOffsets[band]);
          uint8_t* texel =
              texels + (static_cast<size_t>(blockY + right) * kSmaaAreaWidth + blockX + left) * 4;
          texel[0] = ToByte(area[0]);
          texel[1] = ToByte(area[1]);
        }
      }
    }
  }
  for (int band = 0; band < 5; ++band) {
    for (int pattern = 0; pattern < 16; ++pattern) {
      const int blockX = kOrthoBand + DiagEndKind(pattern, 0, 2) * kDiagBlock;
      const int blockY = DiagEndKind(pattern, 3, 1) * kDiagBlock + band * kOrthoBand;
      for (int left = 0; left < kDiagBlock; ++left) {
        for (int right = 0; right < kDiagBlock; ++right) {
          const Pair area = SmaaDiagonalArea(pattern, left, right, kDiagOffsets[band]);
          uint8_t* texel =
              texels + (static_cast<size_t>(blockY + right) * kSmaaAreaWidth + blockX + left) * 4;
          texel[0] = ToByte(area[0]);
          texel[1] = ToByte(area[1]);
        }
      }
    }
  }
  return image;
}

ScratchImage MakeSmaaSearchTable() {
  // Computed on a 66 x 33 grid (33 fetch values each way, left searches then right ones),
  // then cut to 64 x 16: the rows and columns left out are all zero.
  constexpr int kFull = 33;
  ScratchImage image;
  image.Initialize(pf::kR8Unorm, kSmaaSearchWidth, kSmaaSearchHeight);
  uint8_t* texels = image.Level(0).data();
  for (int y = 0; y < kFull; ++y) {
    const std::optional<std::array<int, 4>> top = EdgesOfFetch(y);
    if (!top) continue;
    for (int x = 0; x < kFull; ++x) {
      const std::optional<std::array<int, 4>> left = EdgesOfFetch(x);
      if (!left) continue;
      const int row = kFull - 1 - y;  // stored from the last row
      if (row >= kSmaaSearchHeight) continue;
      const int values[2] = {DeltaLeft(*left, *top), DeltaRight(*left, *top)};
      for (int half = 0; half < 2; ++half) {
        const int column = half * kFull + x;
        if (column >= kSmaaSearchWidth) continue;
        texels[static_cast<size_t>(row) * kSmaaSearchWidth + column] =
            static_cast<uint8_t>(127 * values[half]);
      }
    }
  }
  return image;
}

}  // namespace caldrix
