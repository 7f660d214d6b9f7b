#pragma once

#include <vector>

#include "foundation/curves/curve.h"

namespace caldrix {

// A list of curves, owning them or borrowing them. An outline keeps one (its first curve is
// the outer outline, the others holes); boolean results and copies are temporary lists.
class CurveList {
 public:
  std::vector<Curve*> curves;
  // When set, Clear and the destructor delete the curves.
  bool ownsCurves = true;

  CurveList() = default;
  explicit CurveList(bool owns) : ownsCurves(owns) {}
  ~CurveList();
  CurveList(const CurveList&) = delete;
  CurveList& operator=(const CurveList&) = delete;
  CurveList(CurveList&& other) noexcept;
  CurveList& operator=(CurveList&& other) noexcept;

  size_t size() const { return curves.size(); }
  bool empty() const { return curves.empty(); }
  Curve* operator[](size_t i) const { return curves[i]; }

  // Deletes the curves when owning them, then empties the list.
  void Clear();

  // Sorts the curves into outer outlines with their holes: each list appended to `out` holds
  // an outline followed by the curves whose first point lies inside it and inside no other
  // remaining closed curve, longest outlines first; curves that are nobody's holes get a list
  // of their own. Curves whose tessellation has fewer than 3 points are deleted when this
  // list owns them (else dropped). This list is left empty; the new lists do not own their
  // curves: the caller takes them over.
  void SplitIntoOutlines(std::vector<CurveList>& out);
};

// Appends a deep copy of every source curve (points, closed flag, next id) to `destination`,
// which must own its curves for them to be freed.
void CopyCurves(CurveList& destination, const CurveList& source);

}  // namespace caldrix
