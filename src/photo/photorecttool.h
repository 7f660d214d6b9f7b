#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/createtool.h"
#include "view/tools/twopointentry.h"

namespace caldrix {

// The base of the photo tools that take a rectangle of the photograph: the user clicks two
// opposite corners on the photograph's ground, the rectangle following the cursor until the
// second; the concrete tool makes its object over it, or refuses it (the first corner then
// stays for another try). Esc leaves the tool. UI thread only.
class AddPhotoRectTool : public CreateTool {
 public:
  explicit AddPhotoRectTool(int toolIndex) : CreateTool(toolIndex) {}

  // The rectangle with opposite corners `a` and `b` in the ground plane, at `a`'s height,
  // counter-clockwise seen from above when `b` lies right of and beyond `a`.
  static std::vector<Point3> Rectangle(const Point3& a, const Point3& b);

  // Makes and commits the tool's object over the rectangle of corners `a` and `b`; false when
  // the rectangle makes none.
  virtual bool FinishRectangle(const Point3& a, const Point3& b) = 0;
  // The surfaces the corners are picked on: the photograph's ground.
  virtual uint32_t GetPickMask() { return 0; }

  const TwoPointEntry& entry() const { return entry_; }

  // ---- Tool ------------------------------------------------------------------------------
  bool Activate() override;
  void Deactivate() override;
  void Render() override;
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonDown(WindowPoint point) override;

 protected:
  TwoPointEntry entry_{TwoPointEntry::Band::kRectangle};
};

}  // namespace caldrix
