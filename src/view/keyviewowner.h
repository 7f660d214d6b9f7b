#pragma once

#include <cstdint>
#include <string>

#include "foundation/curves/curvepoint.h"

namespace caldrix {

class Shape;

// An object whose camera views the user sets by looking through them in the perspective view
// (a camera tour's stops, a 3D label's camera). A key view is one point of the first curve of
// the object's outline, in the outline's own frame: x and z the eye's ground position; data 0
// the heading and 1 the pitch (degrees), 2 the eye height above the ground, 3 and 4 the
// heights of the two handles relative to the eye, 12 the depth-of-field override (on above
// 1e-5) and 13, 14, 15 its start, range and blur. The view-editing tool reaches the objects
// through this alone. UI thread only.
class KeyViewOwner {
 public:
  // Dirty bits of a key write: the tool moving the camera (the object may keep its last
  // picture), and a written key that stands (undo, redo, the tool's committed change).
  static constexpr uint32_t kLiveViewEdit = 0x10;
  static constexpr uint32_t kViewEdited = 0x1;

  virtual ~KeyViewOwner() = default;

  // The key view the tool edits now; -1 for none.
  virtual int32_t EditedKeyView() = 0;
  // The outline that holds the keys.
  virtual Shape& KeyViewShape() = 0;
  // Key `index` as described above.
  virtual CurvePoint GetKeyView(int32_t index) = 0;
  // Writes key `index` and marks the object dirty with `dirtyBits`; nothing for an index past
  // the first curve's points.
  virtual void WriteKeyView(int32_t index, const CurvePoint& key, uint32_t dirtyBits) = 0;
  // The name shown over the view while a key is edited; empty for none.
  virtual std::string KeyViewTitle() { return {}; }
};

}  // namespace caldrix
