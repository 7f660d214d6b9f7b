/*
 * Moves the preview picture with the cursor: a missed pick changes nothing, an existing picture
 * preview is just placed again, and otherwise a new one is made, placed and only then shown.
 */
#include "animation/picturetool.h"

#include "animation/picture.h"
#include "objects/proptemplates.h"

namespace caldrix {

int32_t AddPictureTool::GetObjectTypeId() { return Picture::TypeId; }

std::vector<Prop>& AddPictureTool::GetDefaultProps() {
  return CreatorTemplate(GetCreatorPicture());
}

void AddPictureTool::FollowCursor() {
  Point3 point;
  if (!PickCursorPoint(point, kPickMask, kPickMode)) return;
  if (auto* picture = dynamic_cast<Picture*>(preview_)) {
    picture->Place(point);
    return;
  }
  auto* picture = dynamic_cast<Picture*>(NewPreviewObject(preview_, GetObjectTypeId()));
  if (!picture) return;
  picture->Place(point);
  ShowPreview(*picture);
}

}  // namespace caldrix
