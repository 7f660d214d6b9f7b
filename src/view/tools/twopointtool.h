#pragma once

#include <cstdint>

#include "view/tools/createtool.h"
#include "view/tools/twopointentry.h"

namespace caldrix {

// The base of the creation tools that take their object from two clicks (TwoPointEntry): each
// mouse move tracks the point under the cursor, the first click fixes the first point and the
// second hands both to the concrete tool, which makes and commits its object or refuses the
// pair (the first point then stays for another try). Activation and leaving the tool forget
// both points; Esc leaves the tool. UI thread only.
class AddTwoPointTool : public CreateTool {
 public:
  AddTwoPointTool(int toolIndex, TwoPointEntry::Band band) : CreateTool(toolIndex), entry_(band) {}

  // Makes and commits the tool's object from the first point `a` and the second `b`; false
  // when the two make none.
  virtual bool FinishTwoPoints(const Point3& a, const Point3& b) = 0;
  // The surfaces the points are picked on; 0 the ground only.
  virtual uint32_t GetPickMask() { return 0; }

  const TwoPointEntry& entry() const { return entry_; }

  // ---- Tool ------------------------------------------------------------------------------
  bool Activate() override;
  void Deactivate() override;
  void Render() override;
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonDown(WindowPoint point) override;

 protected:
  // FinishTwoPoints' answer for `made`, the object the two points gave: it is committed as
  // one undoable step and both points are forgotten; without one, `refusal` goes to the log
  // and the first point stays for another try.
  bool CommitTwoPointObject(Object* made, const char* refusal);

  TwoPointEntry entry_;
};

}  // namespace caldrix
