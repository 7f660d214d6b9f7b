#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/math/dpoint2.h"

namespace caldrix {

// A uniform grid over 2D segments (a point is a segment of zero length), for finding the
// segments near a query segment without testing every one. Each segment is filed in every
// cell its bounding box covers; a query visits the segments filed in the cells its own box,
// grown by a margin, covers. So a visit is a superset: the caller still applies its exact test,
// and whatever that test accepts within the margin of the query is never missed.
//
// Not synchronised: a query writes the object's visit marks.
class SegmentGrid {
 public:
  struct Segment {
    DPoint2 a;
    DPoint2 b;
  };

  // Indexes `segments` (their positions in the list are their ids), with cells sized for about
  // one segment each. `extra` widens the covered area so that segments added later within it
  // are filed too. False when a coordinate is not finite; nothing is indexed then and the
  // caller must test without the grid. With `alongSegments`, a segment (built or added) is
  // filed only in the cells it passes through, not in every cell of its box: a visit then
  // covers every segment that passes through the grown query box, which is all an exact test
  // of distance or crossing needs, and long slanted segments cost far fewer cells.
  bool Build(const std::vector<Segment>& segments, double extra = 0.0, bool alongSegments = false);

  // Files one more segment under the next id. Segments outside the built area are filed in
  // its border cells, so they are still found.
  void Add(const Segment& segment);

  // Calls visit(id) once for each indexed segment whose bounding box may meet the box of a–b
  // grown by `margin`, until visit returns true; returns whether it did.
  template <class Visit>
  bool AnyNear(const DPoint2& a, const DPoint2& b, double margin, Visit&& visit) const {
    int x0, z0, x1, z1;
    CellRange(a, b, margin, x0, z0, x1, z1);
    if (++stamp_ == 0) {
      std::fill(marks_.begin(), marks_.end(), 0u);
      stamp_ = 1;
    }
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        const size_t cell = static_cast<size_t>(z) * columns_ + x;
        for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
          if (VisitOnce(cellIds_[k]) && visit(cellIds_[k])) return true;
        }
        if (addedFirst_.empty()) continue;
        for (uint32_t e = addedFirst_[cell]; e != kNoEntry; e = added_[e].next) {
          if (VisitOnce(added_[e].id) && visit(added_[e].id)) return true;
        }
      }
    }
    return false;
  }

  size_t size() const { return marks_.size(); }

 private:
  void CellRange(const DPoint2& a, const DPoint2& b, double margin, int& x0, int& z0, int& x1,
                 int& z1) const;
  // Calls visit(cell) for each cell the segment is filed in: those of its box, or with along_
  // those it passes through (a superset).
  template <class Visit>
  void ForEachCell(const Segment& segment, Visit&& visit) const;
  int Column(double x) const;
  int Row(double y) const;
  bool VisitOnce(uint32_t id) const {
    if (marks_[id] == stamp_) return false;
    marks_[id] = stamp_;
    return true;
  }

  double minX_ = 0, minY_ = 0, cell_ = 1;
  bool along_ = false;
  int columns_ = 1, rows_ = 1;
  static constexpr uint32_t kNoEntry = UINT32_MAX;
  struct Added {
    uint32_t id;
    uint32_t next;  // the cell's next entry, or kNoEntry
  };

  // The built segments' ids cell by cell (cell c holds cellIds_[cellStart_[c], cellStart_[c+1]))
  // and, per cell, a list of those added later in the order added (first and last entry per
  // cell, made on the first Add, so that a grid nobody adds to costs no per-cell lists).
  std::vector<uint32_t> cellStart_;
  std::vector<uint32_t> cellIds_;
  std::vector<uint32_t> addedFirst_;
  std::vector<uint32_t> addedLast_;
  std::vector<Added> added_;
  // Working lists of Build, kept so that rebuilding does not allocate again.
  std::vector<uint32_t> fill_;
  mutable std::vector<uint32_t> marks_;
  mutable uint32_t stamp_ = 0;
};

}  // namespace caldrix
