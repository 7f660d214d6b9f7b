#pragma once

#include <cstdint>

#include "foundation/math/point3.h"
#include "view/tools/createtool.h"

namespace caldrix {

class Object;

// The base of the creation tools whose new object follows the cursor as a preview inside the
// design (accessories, plants, tree designers): each mouse move moves the preview to the point
// under the cursor, making it first (FollowCursor); a click commits it as one undoable
// creation; leaving the tool or giving the selection back takes the preview out of the design
// and deletes it. UI thread only.
class AddPreviewTool : public CreateTool {
 public:
  explicit AddPreviewTool(int toolIndex) : CreateTool(toolIndex) {}

  Object* preview() const { return preview_; }

  // ---- CreateTool ------------------------------------------------------------------------
  // Also takes the preview out of the design and deletes it.
  void RestoreSelection() override;

  // ---- Tool ------------------------------------------------------------------------------
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonDown(WindowPoint point) override;

 protected:
  // Moves the preview to the point under the cursor, or makes it there first.
  virtual void FollowCursor() = 0;
  // Whether a click may commit the preview now (an attached kind waits for its host).
  virtual bool ReadyToPlace() { return true; }
  // After a click committed the preview.
  virtual void OnPlaced() {}
  // The point under the cursor on the surfaces of `pickMask` in pick `mode`, snapped; false
  // while the tool is not armed or without a view.
  bool PickCursorPoint(Point3& point, uint32_t pickMask, int mode);
  // A new object of `typeId` for the preview; null while there is one, or without a design.
  static Object* NewPreviewObject(Object* current, int32_t typeId);
  // `object` becomes the preview, in the design in a live change.
  void ShowPreview(Object& object);

  Object* preview_ = nullptr;
};

}  // namespace caldrix
