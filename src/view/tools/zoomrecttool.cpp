/*
 * Turns a left drag into a zoom: the press begins the capture, and the release ends it and fits
 * the view to the ground between dragOrigin_ and point_. Until then Render draws that rectangle,
 * clipped to the client area; the zoom itself uses the unclipped corners.
 */
#include "view/tools/zoomrecttool.h"

#include <algorithm>

#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "render/shaders/interface/screensprite.h"
#include "render/shaders/lines/planlinedrawing.h"
#include "render/textures/texture.h"
#include "view/view.h"
#include "view/viewporthost.h"

namespace caldrix {

void ZoomRectTool::SetCursor() { SetCursorEntry(kCursorZoom); }

bool ZoomRectTool::OnLButtonDown(WindowPoint point) {
  if (Tool::OnLButtonDown(point)) return true;
  if (!captured_) BeginCapture();
  return true;
}

bool ZoomRectTool::OnLButtonUp(WindowPoint point) {
  if (Tool::OnLButtonUp(point)) return true;
  if (!captured_) return false;
  // Comes before the checks below, so that a drag too small to zoom still leaves the tool idle.
  EndCapture();
  View* v = view();
  if (!v) return true;
  const int left = std::min(dragOrigin_.x, point_.x);
  const int right = std::max(dragOrigin_.x, point_.x);
  const int top = std::min(dragOrigin_.y, point_.y);
  const int bottom = std::max(dragOrigin_.y, point_.y);
  // Both sides must exceed kMinSide: 8 x 200 pixels does nothing, 9 x 9 zooms.
  if (right - left <= kMinSide || bottom - top <= kMinSide) return true;
  Point3 start1, end1, start2, end2;
  // The supported views look straight down, so a ray's start already has the x and z of the ground
  // below it; the ray ends are not needed.
  v->GetPickRay({left, bottom}, start1, end1);
  v->GetPickRay({right, top}, start2, end2);
  Box3 box;
  box.AddPoint({start1.x, 0.0f, start1.z});
  box.AddPoint({start2.x, 0.0f, start2.z});
  v->ZoomToBox(box);
  return true;
}

void ZoomRectTool::OnTick() {
  if (ScrollByKeys()) OnMouseMove(point_);
}

void ZoomRectTool::Render() {
  Tool::Render();
  int rect[4];
  if (!ClippedRect(rect)) return;
  Box2 clipped;
  clipped.minX = static_cast<float>(rect[0]);
  clipped.minY = static_cast<float>(rect[1]);
  clipped.maxX = static_cast<float>(rect[2]);
  clipped.maxY = static_cast<float>(rect[3]);
  const float halfWidth = (clipped.maxX - clipped.minX) / 2.0f;
  const float halfHeight = (clipped.maxY - clipped.minY) / 2.0f;
  // Clipping can turn a side negative: a drag wholly right of an 800 wide client, from 820 to 850,
  // gives left 820 and right 800, hence no fill.
  if (halfWidth > 0.0f && halfHeight > 0.0f) {
    const Texture* fill = GetDefaultTexture(kSelRectTexture);
    DrawScreenSprite({clipped.minX + halfWidth, clipped.minY + halfHeight},
                     fill ? fill->view : nullptr, halfWidth, halfHeight, 0xFFFFFFFFu, 0.0f,
                     kSpriteInOrder);
  }
  DrawRubberBandRect(clipped);
}

bool ZoomRectTool::ClippedRect(int out[4]) const {
  View* v = view();
  if (!captured_ || dragKind_ != kDragNone || !v || !v->viewport()) return false;
  platform::Size size = v->viewport()->ClientSize();
  // In an 800 x 400 client, a drag from (300, 200) to (-20, 500) gives {0, 200, 300, 400}.
  out[0] = std::max(0, std::min(dragOrigin_.x, point_.x));
  out[1] = std::max(0, std::min(dragOrigin_.y, point_.y));
  out[2] = std::min(size.width, std::max(dragOrigin_.x, point_.x));
  out[3] = std::min(size.height, std::max(dragOrigin_.y, point_.y));
  return true;
}

bool ZoomRectTool::SupportsView(int viewKind) { return viewKind != View::kPerspective; }

}  // namespace caldrix
