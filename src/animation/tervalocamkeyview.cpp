/*
 * Finds, reads and writes one key of the path's first curve by index. Without a curve or with an
 * index out of range, the lookup gives -1, the read a default CurvePoint, and the write changes
 * nothing and marks nothing dirty.
 */
#include <cstddef>

#include "animation/tervalocam.h"

namespace caldrix {

int32_t TervaloCam::EditedKeyView() {
  if (path.curves.empty()) return -1;
  const size_t count = path.curves[0]->points.size();
  // With several points selected, the lowest index wins.
  for (size_t i = 0; i < count; ++i)
    if (IsPointSelected(i)) return static_cast<int32_t>(i);
  return -1;
}

CurvePoint TervaloCam::GetKeyView(int32_t index) {
  if (path.curves.empty() || index < 0 ||
      index >= static_cast<int32_t>(path.curves[0]->points.size()))
    return CurvePoint{};
  return path.curves[0]->points[static_cast<size_t>(index)];
}

void TervaloCam::WriteKeyView(int32_t index, const CurvePoint& key, uint32_t dirtyBits) {
  if (path.curves.empty() || index < 0 ||
      index >= static_cast<int32_t>(path.curves[0]->points.size()))
    return;
  path.curves[0]->points[static_cast<size_t>(index)] = key;
  MarkDirty(dirtyBits);
}

}  // namespace caldrix
