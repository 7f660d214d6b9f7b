/*
 * Frees, moves and copies lists of curves, and sorts a flat list into outer outlines with their
 * holes. The ownsCurves flag travels with a move and decides whether Clear deletes. Sorting takes
 * the pointers out into local entries that carry each curve's tessellated outline, then hands them
 * on through lists that own nothing.
 */
#include "foundation/curves/curvelist.h"

#include <algorithm>
#include <utility>

#include "foundation/polylines/polyline.h"
#include "foundation/polylines/polylinemeasure.h"

namespace caldrix {

CurveList::~CurveList() { Clear(); }

CurveList::CurveList(CurveList&& other) noexcept
    : curves(std::move(other.curves)), ownsCurves(other.ownsCurves) {
  // The moved-from list keeps its ownsCurves flag, so it must be empty or its destructor would
  // delete curves that now belong here.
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

void CurveList::SplitIntoOutlines(std::vector<CurveList>& out) {
  struct Entry {
    Curve* curve;
    Polyline outline;
    float length;
  };
  std::vector<Entry> remaining;
  remaining.reserve(curves.size());
  for (Curve* curve : curves) {
    if (!curve) continue;
    Entry entry{curve, Polyline(), 0.0f};
    entry.outline.BuildFromCurve(*curve);
    if (entry.outline.points.size() < 3) {
      if (ownsCurves) delete curve;
      continue;
    }
    entry.length = entry.outline.GetLength();
    remaining.push_back(std::move(entry));
  }
  // The entries hold the pointers from here on; leaving them in an owning list would delete them a
  // second time.
  curves.clear();
  // Longest first; equal lengths keep their order.
  std::stable_sort(remaining.begin(), remaining.end(),
                   [](const Entry& a, const Entry& b) { return a.length > b.length; });

  const auto inside = [](const Entry& container, const Entry& e) {
    const Point3& first = e.outline.points.front();
    return container.curve->closed &&
           IsPointInPolygonXZ(container.outline, Point2{first.x, first.z});
  };
  size_t o = 0;
  while (o < remaining.size()) {
    std::vector<size_t> holes;
    for (size_t p = 0; p < remaining.size(); ++p) {
      if (p == o || !inside(remaining[o], remaining[p])) continue;
      bool nested = false;
      // Only direct children count as holes. With A around B around C, C lies in B as well and is
      // skipped for A; the result is the list A, B and then C alone.
      for (size_t r = 0; r < remaining.size() && !nested; ++r) {
        nested = r != p && r != o && inside(remaining[r], remaining[p]);
      }
      if (!nested) holes.push_back(p);
    }
    if (holes.empty()) {
      ++o;
      continue;
    }
    CurveList group(false);
    group.curves.push_back(remaining[o].curve);
    for (size_t h : holes) group.curves.push_back(remaining[h].curve);
    out.push_back(std::move(group));
    holes.push_back(o);
    // Erasing from the highest index down keeps the remaining indices valid.
    std::sort(holes.rbegin(), holes.rend());
    for (size_t h : holes) remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(h));
    // Removing a group can free curves that were nested in it, so the search starts over.
    o = 0;
  }
  for (Entry& entry : remaining) {
    CurveList single(false);
    single.curves.push_back(entry.curve);
    out.push_back(std::move(single));
  }
}

void CopyCurves(CurveList& destination, const CurveList& source) {
  for (const Curve* curve : source.curves) destination.curves.push_back(new Curve(*curve));
}

}  // namespace caldrix
