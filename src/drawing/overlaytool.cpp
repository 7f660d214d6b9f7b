/*
 * Supplies the general preview tool with the overlay kind, its shared settings and a preview under
 * the cursor. The first cursor move that finds a ground point makes the preview, and later moves
 * lay the same object again from the current settings, so a changed setting shows at the next
 * move.
 */
#include "drawing/overlaytool.h"

#include <optional>

#include "drawing/overlay.h"
#include "objects/proptemplates.h"
#include "scene/scene.h"

namespace caldrix {

AddOverlayTool::~AddOverlayTool() = default;

int32_t AddOverlayTool::GetObjectTypeId() { return Overlay::TypeId; }

std::vector<Prop>& AddOverlayTool::GetDefaultProps() { return KindTemplate<Overlay>(); }

void AddOverlayTool::FollowCursor() {
  Point3 point;
  if (!PickCursorPoint(point, kPickMask, kPickMode)) return;
  if (auto* overlay = dynamic_cast<Overlay*>(preview_)) {
    overlay->SetFromTemplate(point, GetDefaultProps(), PreviewSize());
    return;
  }
  // The new object is laid from the settings before it is shown, so it never appears without a
  // place or a size.
  auto* overlay = dynamic_cast<Overlay*>(NewPreviewObject(preview_, GetObjectTypeId()));
  if (!overlay) return;
  // The render priority is taken once, above every ground area of the design.
  Scene* design = scene();
  overlay->SetFromTemplate(point, GetDefaultProps(), PreviewSize(),
                           design ? &design->Objects() : nullptr);
  ShowPreview(*overlay);
}

}  // namespace caldrix
