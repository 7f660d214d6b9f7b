/*
 * Hovers one corner of a house outline and draws it as a post. UpdateHover lets the inherited
 * search find the wall under the cursor, then may replace it by the corner at that wall's end;
 * RenderCornersOn reads the stored index back.
 */
#include "buildings/trimtool.h"

#include <vector>

#include "buildings/building.h"
#include "foundation/curves/subobjectid.h"
#include "view/snap/snappasscanvas.h"

namespace caldrix {

void TrimTool::UpdateHover(WindowPoint point) {
  float along = 0.0f;
  HoverEdgeAt(point, &along);
  RefuseLegacyHover();
  const Building* building = HoveredBuilding();
  if (!building || building->outline.curves.empty()) return;
  const int count = static_cast<int>(building->outline.curves[0]->points.size());
  if (count == 0 || along <= 0.5f) return;
  // The remainder closes the ring: with four points, wall 3 hovered past its middle names corner
  // 0.
  const int next = (SubObjectId::PointIndex(hoveredEdge()) + 1) % count;
  hoveredEdge_ = SubObjectId::Make(next, 0);
}

void TrimTool::Render() {
  Tool::Render();
  SnapPassCanvas canvas;
  RenderCornersOn(canvas, CtrlDown());
}

void TrimTool::RenderCornersOn(SnapCanvas& canvas, bool ctrl) {
  const Building* building = HoveredBuilding();
  if (!building) return;
  const std::vector<Point3> corners = building->GetOutlinePoints(building->baseHeight);
  if (corners.empty()) return;
  // The remainder keeps the stored index within the corners of this outline.
  const size_t hovered =
      static_cast<size_t>(SubObjectId::PointIndex(hoveredEdge())) % corners.size();
  const float rise = building->wallHeight * 0.5f;
  for (size_t i = 0; i < corners.size(); ++i) {
    if (!ctrl && i != hovered) continue;
    const Point3& foot = corners[i];
    canvas.DrawWidePolyline({foot, {foot.x, foot.y + rise, foot.z}}, false, kPostWidth,
                            kPostTexture, kHighlightColour);
  }
}

}  // namespace caldrix
