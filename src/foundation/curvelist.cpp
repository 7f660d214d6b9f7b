/*
 * Manages a list of Curve pointers that are deleted with it only if `ownsCurves` is set.
 */
#include "foundation/curvelist.h"

#include <utility>

namespace caldrix {

CurveList::~CurveList() { Clear(); }

CurveList::CurveList(CurveList&& other) noexcept
    : curves(std::move(other.curves)), ownsCurves(other.ownsCurves) {
  // Both lists now have the same ownership flag, so a pointer left here could be deleted twice.
  other.curves.clear();
}

CurveList& CurveList::operator=(CurveList&& other) noexcept {
  if (this != &other) {
    Clear();
    curves = std::move(other.curves);
    ownsCurves = other.ownsCurves;
    other.curves.clear();
  }
  return *this;
}

void CurveList::Clear() {
  if (ownsCurves) {
    for (Curve* curve : curves) delete curve;
  }
  curves.clear();
}

void CurveList::SplitIntoOutlines(std::vector<CurveList>&) {}

// Appends new copies; a destination that does not own its curves will not delete them.
void CopyCurves(CurveList& destination, const CurveList& source) {
  for (const Curve* curve : source.curves) destination.curves.push_back(new Curve(*curve));
}

}  // namespace caldrix
