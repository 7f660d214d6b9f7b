/*
 * Turns the arcs of the selected outlines into handles that can be hit, compared and drawn.
 * Refresh collects the arcs and FromArc converts them; HitTest, CommonRadius and Draw then read
 * the list as the last Refresh left it. HitTest returns a pointer into that list, so it must not
 * be kept across a Refresh or Clear.
 */
#include "view/tools/fillethandles.h"

#include <cmath>

#include "foundation/curves/arcs.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/angles.h"
#include "foundation/math/projection.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "objects/object.h"
#include "outline/arcrecord.h"
#include "outline/shape.h"
#include "persist/settings.h"
#include "scene/scene.h"
#include "view/snap/lengthlabels.h"
#include "view/snap/snapcanvas.h"
#include "view/view.h"

namespace caldrix {

namespace {

constexpr std::string_view kCircleTexture = "data\\ui\\litline.dds";
constexpr std::string_view kCentreTexture = "data\\ui\\tanpoint.dds";
constexpr int kCircleSamples = 4;

// A neighbour id of Shape::GetPrevPointId or GetNextPointId back in the shape's slot.
int32_t InSlot(int32_t id, int shapeIndex) {
  // The id is taken apart and packed again with the shape's own index, so that it matches the ids
  // used for selection. -1 means no neighbour and has to pass through, as unpacking it would give
  // a false id.
  return id == -1 ? -1
                  : SubObjectId::Make(SubObjectId::PointIndex(id), SubObjectId::CurveIndex(id),
                                      shapeIndex);
}

}  // namespace

FilletHandle FilletHandles::FromArc(const ArcRecord& arc) {
  FilletHandle handle;
  handle.object = arc.object;
  handle.centre = arc.centre;
  handle.point = arc.point;
  handle.radius = arc.radius;
  handle.start = arc.start;
  handle.sweep = arc.end - arc.start;
  handle.ids = arc.ids;
  const Shape* shape = arc.object ? arc.object->GetShape() : nullptr;
  // An arc with a single id is a rounded corner, which is widened to its neighbours in outline
  // order. At the start of an open outline there is no point before it, so firstId is then the
  // corner itself. Arcs with several ids keep them as they are.
  if (arc.ids.size() == 1 && shape) {
    const int32_t corner = arc.ids.front();
    const int32_t before = InSlot(shape->GetPrevPointId(corner), shape->shapeIndex);
    const int32_t after = InSlot(shape->GetNextPointId(corner), shape->shapeIndex);
    handle.ids.clear();
    if (before != -1) handle.ids.push_back(before);
    handle.ids.push_back(corner);
    if (after != -1) handle.ids.push_back(after);
  }
  if (!handle.ids.empty()) handle.firstId = handle.ids.front();
  return handle;
}

int FilletHandles::HitHalfSize(float dpiScale) {
  // The cast cuts the fraction off: 17.5 / 2 = 8.75 gives 8 at scale 1, and 13.125 gives 13 at
  // scale 1.5.
  return static_cast<int>(kHandleSize * dpiScale / 2.0f);
}

void FilletHandles::Refresh(Scene& scene, int32_t viewKind) {
  handles_.clear();
  std::vector<ArcRecord> arcs;
  scene.Objects().DrawShapeHandles(viewKind, true,
                                   [&arcs](Object& object) { object.ListArcs(arcs, false); });
  for (const ArcRecord& arc : arcs) handles_.push_back(FromArc(arc));
}

const FilletHandle* FilletHandles::HitTest(WindowPoint point, const ScreenView& view,
                                           float dpiScale) const {
  const int h = HitHalfSize(dpiScale);
  for (const FilletHandle& handle : handles_) {
    Point2 screen;
    if (ProjectToScreen(handle.centre, screen, view.viewRect, view.viewProjection) != 0) continue;
    const int x = static_cast<int>(std::lround(screen.x));
    const int y = static_cast<int>(std::lround(screen.y));
    // With h = 8 and a centre at x = 100 the hit columns are 92 to 107. Where squares overlap, the
    // handle earlier in the list wins.
    if (point.x >= x - h && point.x < x + h && point.y >= y - h && point.y < y + h) return &handle;
  }
  return nullptr;
}

bool FilletHandles::CommonRadius(float& radius) const {
  bool found = false;
  for (const FilletHandle& handle : handles_) {
    if (!handle.object || !handle.object->IsSubObjectSelected(handle.firstId)) continue;
    if (!found) {
      radius = handle.radius;
      // Later radii are compared with the first one found, not with each other: 10, 10.009 and
      // 9.992 agree, although the last two differ by 0.017. After a mismatch radius still holds
      // the first value, so callers must go by the result.
      found = true;
    } else if (std::fabs(handle.radius - radius) > kSameRadius) {
      return false;
    }
  }
  return found;
}

void FilletHandles::Draw(SnapCanvas& canvas, const Settings* settings, float dpiScale) const {
  const ScreenView view = canvas.GetView();
  std::vector<Point3> circle;
  for (const FilletHandle& handle : handles_) {
    // The circle is drawn before the projection test, so it can still appear when the centre or
    // the arc point does not project. The line, marker and label need both points.
    BuildArcPolyline(handle.centre, circle, 0.0f, kTwoPiF, handle.radius, kCircleSamples);
    canvas.DrawWidePolyline(circle, false, kCircleWidth, kCircleTexture, kCircleColour);
    Point2 centre, onArc;
    if (ProjectToScreen(handle.centre, centre, view.viewRect, view.viewProjection) != 0 ||
        ProjectToScreen(handle.point, onArc, view.viewRect, view.viewProjection) != 0) {
      continue;
    }
    canvas.DrawPolyline({handle.centre, handle.point}, false, SrgbToLinearColor(kRadiusLineColour));
    canvas.DrawSprite(kCentreTexture, centre, kCentreHalfSize * dpiScale, 0xFFFFFFFFu, 0.0f);

    const std::string text =
        GetResString(kRadiusTextId) + FormatUnitValue(kUnitLength, handle.radius, 0);
    const int font = settings ? settings->AutoDimFontIndex : 0;
    const float size = static_cast<float>(settings ? settings->AutoDimFontSize : 24) * dpiScale;
    const Point2 extent = canvas.MeasureText(text, font, size, 0);
    // The label is centred on the handle across, and its y lies 1.1 text heights above the centre:
    // 22 pixels for a text 20 high.
    const Point2 at{std::round(centre.x) - extent.x / 2.0f, std::round(centre.y) - 1.1f * extent.y};
    const uint32_t colour =
        settings ? ResolveLabelColour(kLabelSettingsColour, *settings, canvas.ViewKind())
                 : kLabelShadowed;
    DrawLabelText(canvas, text, font, size, 0, at, colour, 0.0f);
  }
}

}  // namespace caldrix
