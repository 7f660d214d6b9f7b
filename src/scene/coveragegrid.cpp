/*
 * Rasterises a closed outline into signed distances, tile by tile in parallel. Build checks the
 * rectangle, prepares two read-only lookups, one for the side of a point and one for its nearest
 * sample, and lets the workers fill disjoint parts of one cell array. Within a tile, cells reuse
 * what earlier ones found: the last nearest sample bounds the next search, and a cell with a known
 * distance settles the side of cells close to it. The maxima are gathered per tile and merged at
 * the end.
 */
#include "scene/coveragegrid.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/log.h"
#include "scene/parallelchunks.h"

namespace caldrix {

namespace {

constexpr float kFar = 9999999.0f;
constexpr int kBands = 200;

// Even-odd inside test over the outline's edges, sorted into horizontal bands so that a test
// looks only at the edges that cross its row. Read-only once built.
class BandGrid {
 public:
  explicit BandGrid(const std::vector<Point2>& outline) : outline_(outline) {
    for (const Point2& p : outline) {
      minY_ = std::min(minY_, p.y);
      maxY_ = std::max(maxY_, p.y);
    }
    bands_.resize(kBands);
    if (outline.size() < 3 || !(maxY_ > minY_)) return;
    scale_ = kBands / (maxY_ - minY_);
    for (size_t i = 0; i < outline.size(); ++i) {
      const Point2& a = outline[i];
      const Point2& b = outline[(i + 1) % outline.size()];
      // A level edge has both ends on the same side of any row, so it could never toggle the test.
      if (a.y == b.y) continue;
      const int lo = Band(std::min(a.y, b.y));
      const int hi = Band(std::max(a.y, b.y));
      for (int band = lo; band <= hi; ++band) bands_[static_cast<size_t>(band)].push_back(i);
    }
  }

  bool Inside(const Point2& p) const {
    // The negated comparison also turns away a NaN height; a zero scale means the constructor
    // stopped early, with fewer than three points or no height.
    if (!(p.y >= minY_ && p.y <= maxY_) || scale_ == 0.0f) return false;
    bool inside = false;
    for (size_t i : bands_[static_cast<size_t>(Band(p.y))]) {
      const Point2& a = outline_[i];
      const Point2& b = outline_[(i + 1) % outline_.size()];
      // An end lying exactly at p.y counts as below the row, so an outline passing through a
      // corner there toggles once, not twice. The two heights differ here, so the division below
      // has no zero divisor.
      if ((a.y > p.y) != (b.y > p.y)) {
        const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (p.x < x) inside = !inside;
      }
    }
    return inside;
  }

 private:
  int Band(float y) const {
    // With heights from 0 to 100 the scale is 2: height 30 falls in band 60, and height 100 gives
    // 200, which the clamp brings back to band 199.
    return std::clamp(static_cast<int>((y - minY_) * scale_), 0, kBands - 1);
  }

  // Held by reference, so the outline must outlive the grid.
  const std::vector<Point2>& outline_;
  std::vector<std::vector<size_t>> bands_;
  float minY_ = kFar;
  float maxY_ = -kFar;
  float scale_ = 0.0f;
};

// The sample points sorted by x, for nearest-point queries that start from a known bound.
class SortedPoints {
 public:
  explicit SortedPoints(const std::vector<Point2>& points) : points_(points) {
    std::sort(points_.begin(), points_.end(),
              [](const Point2& a, const Point2& b) { return a.x < b.x; });
  }

  // The squared distance to the nearest point, searching only below `bound` (squared); the
  // index of that point goes to `nearest` (unchanged when none is nearer than the bound).
  float NearestSquared(const Point2& p, float bound, size_t& nearest) const {
    const auto start = std::lower_bound(points_.begin(), points_.end(), p.x,
                                        [](const Point2& a, float x) { return a.x < x; });
    float best = bound;
    auto consider = [&](size_t i) {
      const float dx = points_[i].x - p.x;
      // Points are sorted by x, so once the x gap alone reaches the best distance, all points
      // further along this direction are out too.
      if (dx * dx >= best) return false;
      const float dy = points_[i].y - p.y;
      const float d = dx * dx + dy * dy;
      if (d < best) {
        best = d;
        nearest = i;
      }
      return true;
    };
    const size_t s = static_cast<size_t>(start - points_.begin());
    for (size_t i = s; i < points_.size() && consider(i); ++i) {
    }
    for (size_t i = s; i > 0 && consider(i - 1); --i) {
    }
    return best;
  }

  const Point2& At(size_t i) const { return points_[i]; }
  bool Empty() const { return points_.empty(); }

 private:
  std::vector<Point2> points_;
};

struct Tile {
  int32_t x0, z0, x1, z1;
  float maxInside = 0.0f;
  float maxOutside = 0.0f;
};

}  // namespace

void CoverageGrid::Clear() {
  cells.clear();
  cells.shrink_to_fit();
  width = height = 0;
}

bool CoverageGrid::Build(const SampleRect& r, float spacingX, float spacingZ,
                         const std::vector<Point2>& outline, const std::vector<Point2>& samples,
                         const uint8_t* mask) {
  Clear();
  rect = r;
  maxInside = maxOutside = 0.0f;
  const int64_t w = int64_t{r.x1} - r.x0;
  const int64_t h = int64_t{r.z1} - r.z0;
  if (w <= 0 || h <= 0 || !(spacingX > 0.0f) || !(spacingZ > 0.0f)) return false;
  if (w * h > kMaxCells) {
    LogWarning("Coverage grid of %lld x %lld samples refused", static_cast<long long>(w),
               static_cast<long long>(h));
    return false;
  }
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);

  double perimeter = 0.0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Point2& a = outline[i];
    const Point2& b = outline[(i + 1) % outline.size()];
    perimeter += std::hypot(double{b.x} - a.x, double{b.y} - a.y);
  }
  // Twice the mean sample spacing: a perimeter of 400 with 100 samples gives 8.
  reuseMargin = static_cast<float>(2.0 * perimeter /
                                   std::max<double>(1.0, static_cast<double>(samples.size())));
  cells.assign(static_cast<size_t>(w * h), 0.0f);

  const std::optional<BandGrid> bands =
      mask ? std::nullopt : std::optional<BandGrid>(std::in_place, outline);
  const SortedPoints points(samples);

  // At most eight tiles each way, with a step of at least 32 samples: width 1000 gives 126 and
  // eight columns, width 100 gives 32 and four.
  const int32_t tileW = std::max(32, width / 8 + 1);
  const int32_t tileH = std::max(32, height / 8 + 1);
  std::vector<Tile> tiles;
  for (int32_t z = 0; z < height; z += tileH) {
    for (int32_t x = 0; x < width; x += tileW) {
      tiles.push_back({x, z, std::min(width, x + tileW), std::min(height, z + tileH)});
    }
  }

  // Workers write only their own tile and its cells, so they need no lock.
  auto work = [&](size_t index) {
    Tile& tile = tiles[index];
    bool haveAnchor = false;
    Point2 anchor;
    float anchorDistance = 0.0f;
    bool anchorInside = false;
    size_t nearest = 0;
    bool haveNearest = false;
    auto distanceTo = [&](const Point2& p) {
      if (points.Empty()) return kFar;
      float bound = kFar * kFar;
      if (haveNearest) {
        const Point2& q = points.At(nearest);
        bound = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
        // The seed itself must be found again when it is still the nearest.
        bound = std::nextafter(bound, kFar * kFar);
      }
      const float d2 = points.NearestSquared(p, bound, nearest);
      haveNearest = true;
      return std::sqrt(d2);
    };
    for (int32_t z = tile.z0; z < tile.z1; ++z) {
      for (int32_t x = tile.x0; x < tile.x1; ++x) {
        const Point2 p{static_cast<float>(r.x0 + x) * spacingX,
                       static_cast<float>(r.z0 + z) * spacingZ};
        bool inside;
        // Moving a given way changes the distance to the nearest sample by no more than that way.
        // With an anchor distance of 50, a cell 10 away and a margin of 8, 50 exceeds 18, so with
        // evenly spaced samples the outline cannot pass between them and the cell takes the
        // anchor's side.
        if (haveAnchor &&
            anchorDistance > std::hypot(p.x - anchor.x, p.y - anchor.y) + reuseMargin) {
          inside = anchorInside;
        } else {
          haveAnchor = false;
          inside = mask ? mask[static_cast<size_t>(z) * width + x] != 0 : bands->Inside(p);
        }
        float value;
        if (!inside) {
          if (computeOutside) {
            value = distanceTo(p);
            // A reused anchor stays; only a freshly tested cell becomes the new one.
            if (!haveAnchor) {
              haveAnchor = true;
              anchor = p;
              anchorDistance = value;
              anchorInside = false;
            }
          } else {
            value = 0.0f;
            haveAnchor = false;
          }
          tile.maxOutside = std::max(tile.maxOutside, value);
        } else {
          if (computeInside) {
            const float d = distanceTo(p);
            // The floor keeps an inside cell negative even when it lies exactly on a sample, so
            // the sign alone tells the side.
            value = -std::max(d, 0.0001f);
            if (!haveAnchor) {
              haveAnchor = true;
              anchor = p;
              anchorDistance = d;
              anchorInside = true;
            }
          } else {
            value = -0.001f;
            haveAnchor = false;
          }
          tile.maxInside = std::max(tile.maxInside, -value);
        }
        cells[static_cast<size_t>(z) * width + x] = value;
      }
    }
  };
  detail::RunInChunks(tiles.size(), work);
  for (const Tile& tile : tiles) {
    maxInside = std::max(maxInside, tile.maxInside);
    maxOutside = std::max(maxOutside, tile.maxOutside);
  }
  return true;
}

}  // namespace caldrix
