#include "foundation/geometry/segmentgrid.h"

#include <cmath>

namespace caldrix {

namespace {

// Enough cells for fine sorting, few enough that an empty grid stays small.
constexpr double kMaxCells = 4.0e6;

}  // namespace

bool SegmentGrid::Build(const std::vector<Segment>& segments, double extra, bool alongSegments) {
  along_ = alongSegments;
  cellStart_.clear();
  cellIds_.clear();
  marks_.assign(segments.size(), 0u);
  stamp_ = 0;
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  double spans = 0;  // the segments' longer box sides, summed
  for (const Segment& s : segments) {
    spans += std::max(std::fabs(s.b.x - s.a.x), std::fabs(s.b.y - s.a.y));
    for (const DPoint2& p : {s.a, s.b}) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        // An empty grid, so that a query by mistake finds nothing rather than crashing.
        marks_.clear();
        columns_ = rows_ = 1;
        cellStart_.assign(2, 0u);
        addedFirst_.clear();
        addedLast_.clear();
        added_.clear();
        return false;
      }
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x);
      maxY = std::max(maxY, p.y);
    }
  }
  if (segments.empty()) minX = minY = maxX = maxY = 0;
  if (!(extra >= 0) || !std::isfinite(extra)) extra = 0;
  minX -= extra;
  minY -= extra;
  maxX += extra;
  maxY += extra;
  const double width = maxX - minX, height = maxY - minY;
  const double count = std::max<double>(1.0, static_cast<double>(segments.size()));
  // Square cells of about one segment each, but never so many that the grid outgrows its use.
  double cell = std::sqrt(std::max(width * height, 0.0) / count);
  // Filed along them, segments longer than that (a spiky outline) get cells of about their
  // mean length, so that each is filed in a few cells rather than dozens.
  if (along_) cell = std::max(cell, spans / count);
  cell = std::max({cell, width / std::sqrt(kMaxCells), height / std::sqrt(kMaxCells)});
  if (!(cell > 0) || !std::isfinite(cell)) cell = std::max({width, height, 1.0});
  minX_ = minX;
  minY_ = minY;
  cell_ = cell;
  columns_ = std::max(1, static_cast<int>(std::min(width / cell, std::sqrt(kMaxCells))) + 1);
  rows_ = std::max(1, static_cast<int>(std::min(height / cell, std::sqrt(kMaxCells))) + 1);
  const size_t cells = static_cast<size_t>(columns_) * rows_;

  // Count, then fill: one flat list for the whole grid.
  cellStart_.assign(cells + 1, 0u);
  for (const Segment& s : segments) {
    ForEachCell(s, [&](size_t cell) { ++cellStart_[cell + 1]; });
  }
  for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  cellIds_.resize(cellStart_[cells]);
  std::vector<uint32_t>& fill = fill_;
  fill.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < segments.size(); ++i) {
    ForEachCell(segments[i],
                [&](size_t cell) { cellIds_[fill[cell]++] = static_cast<uint32_t>(i); });
  }
  addedFirst_.clear();
  addedLast_.clear();
  added_.clear();
  return true;
}

void SegmentGrid::Add(const Segment& segment) {
  const uint32_t id = static_cast<uint32_t>(marks_.size());
  marks_.push_back(0u);
  if (addedFirst_.empty()) {
    addedFirst_.assign(static_cast<size_t>(columns_) * rows_, kNoEntry);
    addedLast_.assign(static_cast<size_t>(columns_) * rows_, kNoEntry);
  }
  ForEachCell(segment, [&](size_t cell) {
    const uint32_t entry = static_cast<uint32_t>(added_.size());
    added_.push_back({id, kNoEntry});
    if (addedLast_[cell] == kNoEntry) {
      addedFirst_[cell] = entry;
    } else {
      added_[addedLast_[cell]].next = entry;
    }
    addedLast_[cell] = entry;
  });
}

template <class Visit>
void SegmentGrid::ForEachCell(const Segment& segment, Visit&& visit) const {
  int x0, z0, x1, z1;
  CellRange(segment.a, segment.b, 0.0, x0, z0, x1, z1);
  const DPoint2& a = segment.a;
  const DPoint2& b = segment.b;
  const auto whole = [&] {
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) visit(static_cast<size_t>(z) * columns_ + x);
    }
  };
  // A segment within one column or row covers its whole box; a longer slanted one only the
  // cells along it: column by column, the rows its stretch in that column spans, widened by
  // far more than the rounding of the interpolation so that no cell it touches is left out.
  if (!along_ || x0 == x1 || z0 == z1 || !std::isfinite(a.x + a.y + b.x + b.y)) {
    whole();
    return;
  }
  const double minZ = std::min(a.y, b.y), maxZ = std::max(a.y, b.y);
  const double minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
  const double slope = (b.y - a.y) / (b.x - a.x);
  const double slackX =
      1e-9 * (std::fabs(minX_) + std::fabs(minX) + std::fabs(maxX)) + 1e-6 * cell_;
  const double slack =
      1e-9 * (std::fabs(a.y) + std::fabs(b.y) + std::fabs(a.x) + std::fabs(b.x)) + 1e-6 * cell_;
  for (int x = x0; x <= x1; ++x) {
    const double lo = x == x0 ? minX : std::max(minX, minX_ + x * cell_ - slackX);
    const double hi = x == x1 ? maxX : std::min(maxX, minX_ + (x + 1) * cell_ + slackX);
    const double zLo = a.y + (lo - a.x) * slope, zHi = a.y + (hi - a.x) * slope;
    const int r0 = Row(std::max(minZ, std::min(zLo, zHi) - slack));
    const int r1 = Row(std::min(maxZ, std::max(zLo, zHi) + slack));
    for (int z = r0; z <= r1; ++z) visit(static_cast<size_t>(z) * columns_ + x);
  }
}

int SegmentGrid::Column(double x) const {
  const double c = std::floor((x - minX_) / cell_);
  // Not-finite and far positions land in the border cells.
  if (!(c > 0)) return 0;
  return c >= columns_ - 1 ? columns_ - 1 : static_cast<int>(c);
}

int SegmentGrid::Row(double y) const {
  const double r = std::floor((y - minY_) / cell_);
  if (!(r > 0)) return 0;
  return r >= rows_ - 1 ? rows_ - 1 : static_cast<int>(r);
}

void SegmentGrid::CellRange(const DPoint2& a, const DPoint2& b, double margin, int& x0, int& z0,
                            int& x1, int& z1) const {
  x0 = Column(std::min(a.x, b.x) - margin);
  x1 = Column(std::max(a.x, b.x) + margin);
  z0 = Row(std::min(a.y, b.y) - margin);
  z1 = Row(std::max(a.y, b.y) + margin);
  // A not-finite query covers the whole grid.
  if (!std::isfinite(a.x + a.y + b.x + b.y + margin)) {
    x0 = z0 = 0;
    x1 = columns_ - 1;
    z1 = rows_ - 1;
  }
}

}  // namespace caldrix
