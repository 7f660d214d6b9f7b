#pragma once

#include <cstdint>
#include <functional>

#include "foundation/math/point3.h"
#include "objects/control.h"

namespace caldrix {

class Object;
class SnapEngine;

// The preview object of a creation tool that places one object per click: made through the
// object table when the tool first places it, set up by the tool, and added to the design
// under a live change (so that it is not taken for a finished object); at the click handed
// out of the design to the tool's commit, or, when the tool is left, taken out and queued for
// deletion. The tool re-places it on every mouse move. UI thread only.
class PlacementPreview {
 public:
  PlacementPreview() = default;
  PlacementPreview(const PlacementPreview&) = delete;
  PlacementPreview& operator=(const PlacementPreview&) = delete;

  Object* get() const { return object_; }

  // Without a preview: makes an object of kind `typeId`, lets `setUp` place it, opens its
  // live change and adds it to the design's scene. Nothing without an object table or a
  // scene, or when the kind makes no object. Answers the preview (null when none).
  Object* Create(int32_t typeId, const std::function<void(Object&)>& setUp);
  // Makes the preview as Create does when there is none, else sets the one there up again
  // with `setUp`. Answers the preview (null when none).
  Object* Update(int32_t typeId, const std::function<void(Object&)>& setUp);
  // The same with `place` at the point under the viewport position `cursor`: picked on the
  // surfaces of `pickMask` (0 the ground only) and snapped by `snap`. Nothing without a view.
  Object* FollowCursor(WindowPoint cursor, SnapEngine& snap, uint32_t pickMask, int32_t typeId,
                       const std::function<void(const Point3&)>& place);
  // Takes the preview out of the design and closes its live change; the caller commits it
  // (or deletes it). Null without a preview.
  Object* Release();
  // Takes the preview out of the design (unless it is being removed already) and queues it
  // for deletion; forgotten in any case. While the program shuts down the design's own
  // teardown deletes it.
  void Discard();

 private:
  Object* object_ = nullptr;
};

}  // namespace caldrix
