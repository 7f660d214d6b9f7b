#include "foundation/geometry/segmentgrid.h"

#include <cmath>

namespace caldrix {

namespace {

// Enough cells for fine sorting, few enough that an empty grid stays small.
constexpr double kMaxCells = 4.0e6;

}  // namespace

bool SegmentGrid::Build(const std::vector<Segment>& segments, double extra) {
  cellStart_.clear();
  cellIds_.clear();
  marks_.assign(segments.size(), 0u);
  stamp_ = 0;
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const Segment& s : segments) {
    for (const DPoint2& p : {s.a, s.b}) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        // An empty grid, so that a query by mistake finds nothing rather than crashing.
        marks_.clear();
        columns_ = rows_ = 1;
        cellStart_.assign(2, 0u);
        added_.assign(1, {});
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
  std::vector<int>& ranges = ranges_;
  ranges.resize(segments.size() * 4);
  for (size_t i = 0; i < segments.size(); ++i) {
    int* r = &ranges[i * 4];
    CellRange(segments[i].a, segments[i].b, 0.0, r[0], r[1], r[2], r[3]);
    for (int z = r[1]; z <= r[3]; ++z) {
      for (int x = r[0]; x <= r[2]; ++x) ++cellStart_[static_cast<size_t>(z) * columns_ + x + 1];
    }
  }
  for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  cellIds_.resize(cellStart_[cells]);
  std::vector<uint32_t>& fill = fill_;
  fill.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < segments.size(); ++i) {
    const int* r = &ranges[i * 4];
    for (int z = r[1]; z <= r[3]; ++z) {
      for (int x = r[0]; x <= r[2]; ++x) {
        cellIds_[fill[static_cast<size_t>(z) * columns_ + x]++] = static_cast<uint32_t>(i);
      }
    }
  }
  for (std::vector<uint32_t>& list : added_) list.clear();
  added_.resize(cells);
  return true;
}

void SegmentGrid::Add(const Segment& segment) {
  const uint32_t id = static_cast<uint32_t>(marks_.size());
  marks_.push_back(0u);
  int x0, z0, x1, z1;
  CellRange(segment.a, segment.b, 0.0, x0, z0, x1, z1);
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) added_[static_cast<size_t>(z) * columns_ + x].push_back(id);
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
