/*
 * Hands both corners to TwoPointEntry::Rectangle unchanged and in the same order.
 */
#include "photo/photorecttool.h"

namespace caldrix {

std::vector<Point3> AddPhotoRectTool::Rectangle(const Point3& a, const Point3& b) {
  return TwoPointEntry::Rectangle(a, b);
}

}  // namespace caldrix
