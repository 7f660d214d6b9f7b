#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/twopointtool.h"

namespace caldrix {

// The base of the photo tools that take a rectangle of the photograph: the user clicks two
// opposite corners on the photograph's ground, the rectangle following the cursor until the
// second; the concrete tool makes its object over it, or refuses it (the first corner then
// stays for another try). Esc leaves the tool. UI thread only.
class AddPhotoRectTool : public AddTwoPointTool {
 public:
  explicit AddPhotoRectTool(int toolIndex)
      : AddTwoPointTool(toolIndex, TwoPointEntry::Band::kRectangle) {}

  // The rectangle with opposite corners `a` and `b` in the ground plane, at `a`'s height,
  // counter-clockwise seen from above when `b` lies right of and beyond `a`.
  static std::vector<Point3> Rectangle(const Point3& a, const Point3& b);

  // Makes and commits the tool's object over the rectangle of corners `a` and `b`; false when
  // the rectangle makes none.
  virtual bool FinishRectangle(const Point3& a, const Point3& b) = 0;

  // ---- AddTwoPointTool -------------------------------------------------------------------
  bool FinishTwoPoints(const Point3& a, const Point3& b) override { return FinishRectangle(a, b); }
};

}  // namespace caldrix
