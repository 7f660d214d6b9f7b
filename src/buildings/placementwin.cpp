/*
 * Holds the positions of a house and a lot on a square map and lets the user drag them. The shapes
 * are stored as pixel offsets from a marker, so a drag changes one point and painting adds it
 * back. Mouse events go from the window to the map, which picks the target on a press and clamps
 * the marker on each move; the window then repaints. A change of scale rebuilds the offsets and
 * their bounds first, because clamping depends on them.
 */
#include "buildings/placementwin.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/math/box3.h"
#include "foundation/text/stringtable.h"
#include "platform/canvas.h"
#include "ui/imageconversions.h"

namespace caldrix {

namespace {

// The box starts inside out, so the first point sets all four sides. Without any points it is
// still inside out at the end, and an empty rectangle is returned instead of the extreme values.
platform::Rect BoundsOf(const std::vector<std::vector<platform::Point>>& polygons) {
  platform::Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const auto& polygon : polygons)
    for (const platform::Point& p : polygon) {
      box.left = std::min(box.left, p.x);
      box.top = std::min(box.top, p.y);
      box.right = std::max(box.right, p.x);
      box.bottom = std::max(box.bottom, p.y);
    }
  return box.left > box.right ? platform::Rect{} : box;
}

// All four sides count as inside, so a shape that shrinks to a single pixel column can still be
// grabbed.
bool InBounds(const platform::Rect& r, platform::Point p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

}  // namespace

// ---- PlacementMap ---------------------------------------------------------------------------

void PlacementMap::Reset(int side, float extent) {
  // The side is a divisor in WindowToGround, so it is kept at 1 or more.
  side_ = std::max(side, 1);
  extent_ = extent;
  houseMarker_ = {side_ / 2, 3 * side_ / 4};
  lotMarker_ = {side_ / 2, side_ / 2};
  BuildHouse();
  BuildLot();
}

void PlacementMap::SetExtent(float extent) {
  if (extent == extent_ || extent <= 0.0f) return;
  // Both ground positions must be read before extent_ changes, since WindowToGround converts with
  // the current extent.
  const Point3 house = WindowToGround(houseMarker_);
  const Point3 lot = WindowToGround(lotMarker_);
  extent_ = extent;
  BuildHouse();
  BuildLot();
  // With a side of 400 and the extent going from 4000 to 8000, a marker at (200, 300) stands at
  // ground (2000, 1000) and moves to (100, 350).
  const float scale = static_cast<float>(side_) / extent_;
  auto onMap = [&](const Point3& ground) {
    return platform::Point{static_cast<int>(std::lround(ground.x * scale)),
                           static_cast<int>(std::lround(side_ - ground.z * scale))};
  };
  // Clamping comes after the rebuild, because it needs the bounds at the new scale.
  houseMarker_ = Kept(onMap(house), houseBounds_);
  lotMarker_ = Kept(onMap(lot), lotBounds_);
}

void PlacementMap::SetHouse(const std::vector<std::vector<Point3>>& footprints,
                            const std::vector<platform::Color>& colors) {
  houseGround_.clear();
  houseColors_.clear();
  Box3 box;
  for (const auto& footprint : footprints)
    for (const Point3& p : footprint) box.AddPoint(p);
  // The centre is that of all footprints together, so a house and its deck keep their places
  // relative to each other.
  houseCentre_ = box.IsEmpty() ? Point3{}
                               : Point3{(box.minX + box.maxX) / 2.0f, (box.minY + box.maxY) / 2.0f,
                                        (box.minZ + box.maxZ) / 2.0f};
  for (size_t i = 0; i < footprints.size(); ++i) {
    if (footprints[i].empty()) continue;
    std::vector<Point3> relative;
    for (const Point3& p : footprints[i])
      relative.push_back({p.x - houseCentre_.x, p.y - houseCentre_.y, p.z - houseCentre_.z});
    houseGround_.push_back(std::move(relative));
    // Colours are looked up by the caller's index, so a dropped empty footprint does not shift the
    // colours of those after it. houseGround_ and houseColors_ grow together, which OnPaint relies
    // on.
    houseColors_.push_back(i < colors.size() ? colors[i] : kBuildingColor);
  }
  BuildHouse();
}

void PlacementMap::SetLot(float width, float length) {
  lotWidth_ = width;
  lotLength_ = length;
  BuildLot();
}

Point3 PlacementMap::WindowToGround(platform::Point point) const {
  const float perPixel = extent_ / static_cast<float>(side_);
  return {static_cast<float>(point.x) * perPixel, 0.0f,
          static_cast<float>(side_ - point.y) * perPixel};
}

// Window y runs down while ground z runs up, hence the minus sign. At 0.1 pixels per inch an
// offset of 50 in x and 120 in z becomes (5, -12).
platform::Point PlacementMap::GroundToWindowOffset(const Point3& offset) const {
  const float scale = static_cast<float>(side_) / extent_;
  return {static_cast<int>(std::lround(offset.x * scale)),
          static_cast<int>(std::lround(-offset.z * scale))};
}

void PlacementMap::BuildHouse() {
  housePolygons_.clear();
  for (const auto& footprint : houseGround_) {
    std::vector<platform::Point> polygon;
    for (const Point3& p : footprint) polygon.push_back(GroundToWindowOffset(p));
    housePolygons_.push_back(std::move(polygon));
  }
  houseBounds_ = BoundsOf(housePolygons_);
}

void PlacementMap::BuildLot() {
  lotOutline_.clear();
  lotBounds_ = {};
  if (lotWidth_ <= 0.0f || lotLength_ <= 0.0f) return;
  const float w = lotWidth_ / 2.0f;
  const float l = lotLength_ / 2.0f;
  // The first two corners are the upper edge as drawn, which OnPaint uses to place the label; the
  // first corner is repeated to close the line.
  for (const Point3& corner :
       {Point3{-w, 0, l}, Point3{w, 0, l}, Point3{w, 0, -l}, Point3{-w, 0, -l}, Point3{-w, 0, l}})
    lotOutline_.push_back(GroundToWindowOffset(corner));
  lotBounds_ = BoundsOf({lotOutline_});
}

// With bounds from -30 to 30 on a map of 400, a marker at 10 moves to 30 and one at 390 to 370.
// When the bounds are larger than the map, the later right and bottom tests win.
platform::Point PlacementMap::Kept(platform::Point marker, const platform::Rect& bounds) const {
  if (marker.x + bounds.left < 0) marker.x = -bounds.left;
  if (marker.y + bounds.top < 0) marker.y = -bounds.top;
  if (marker.x + bounds.right > side_) marker.x = side_ - bounds.right;
  if (marker.y + bounds.bottom > side_) marker.y = side_ - bounds.bottom;
  return marker;
}

// The house is tested first because it is painted over the lot. grab_ keeps the distance from
// marker to pointer, so the shape does not jump: a marker at (200, 300) pressed at (210, 295)
// gives (10, -5).
bool PlacementMap::Press(platform::Point point, int labelHeight) {
  const platform::Rect house = houseBounds_.Offset(houseMarker_.x, houseMarker_.y);
  if (!housePolygons_.empty() && InBounds(house, point)) {
    dragMode_ = kDragHouse;
    grab_ = {point.x - houseMarker_.x, point.y - houseMarker_.y};
    return true;
  }
  if (!lotOutline_.empty()) {
    platform::Rect lot = lotBounds_.Offset(lotMarker_.x, lotMarker_.y).Inflate(4, 4);
    lot.top -= labelHeight;
    if (InBounds(lot, point)) {
      dragMode_ = kDragLot;
      grab_ = {point.x - lotMarker_.x, point.y - lotMarker_.y};
      return true;
    }
  }
  return false;
}

// During a drag this returns true even when clamping leaves the marker where it was.
bool PlacementMap::Drag(platform::Point point) {
  const platform::Point marker{point.x - grab_.x, point.y - grab_.y};
  if (dragMode_ == kDragHouse) {
    houseMarker_ = Kept(marker, houseBounds_);
    return true;
  }
  if (dragMode_ == kDragLot) {
    lotMarker_ = Kept(marker, lotBounds_);
    return true;
  }
  return false;
}

// ---- PlacementWin ---------------------------------------------------------------------------

PlacementWin::PlacementWin() = default;
PlacementWin::~PlacementWin() = default;

bool PlacementWin::Create(platform::Wnd* parent, const platform::Rect& rect, float extent,
                          const platform::Font& font) {
  const int side = std::max(rect.Width(), 1);
  font_ = font;
  grass_ = LoadBitmapResource(kGrassBitmap);
  // The map is set up before the window exists, so any message sent during creation finds a valid
  // side and extent.
  map_.Reset(side, extent);
  if (!platform::Wnd::Create(parent, platform::Rect::FromSize(rect.left, rect.top, side, side)))
    return false;
  Show(false);
  return true;
}

int PlacementWin::LabelHeight() const { return font_.Height(); }

void PlacementWin::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  if (grass_.IsEmpty()) {
    canvas.FillRect(client, {86, 140, 60, 255});
  } else {
    // The steps are the picture's own size, so these loops need a picture that is not empty.
    for (int y = 0; y < client.bottom; y += grass_.height())
      for (int x = 0; x < client.right; x += grass_.width()) canvas.DrawImage(grass_, {x, y});
  }
  const std::vector<platform::Point>& lot = map_.lotOutline();
  if (!lot.empty()) {
    const platform::Point at = map_.lotMarker();
    std::vector<platform::PointF> line;
    // Half a pixel puts the thin line on pixel centres.
    for (const platform::Point& p : lot) line.push_back({p.x + at.x + 0.5, p.y + at.y + 0.5});
    canvas.SetPen(kLotColor, 1);
    canvas.ClearBrush();
    canvas.Polyline(line);
    const int h = LabelHeight();
    canvas.DrawText(GetResString(kFenceLabelString),
                    {lot[0].x + at.x, lot[0].y + at.y - h, lot[1].x + at.x, lot[0].y + at.y}, font_,
                    {255, 255, 255, 255},
                    platform::kTextCenter | platform::kTextSingleLine | platform::kTextNoPrefix);
  }
  if (!map_.housePolygons().empty()) {
    const platform::Point at = map_.houseMarker();
    canvas.ClearPen();
    for (size_t i = 0; i < map_.housePolygons().size(); ++i) {
      std::vector<platform::PointF> polygon;
      for (const platform::Point& p : map_.housePolygons()[i])
        polygon.push_back({static_cast<double>(p.x + at.x), static_cast<double>(p.y + at.y)});
      canvas.SetBrush(map_.houseColors()[i]);
      canvas.Polygon(polygon);
    }
    const int h = LabelHeight();
    // The text box is centred on the marker and has a fixed width of 200 pixels, so the label does
    // not depend on the size of the house.
    canvas.DrawText(GetResString(kHouseLabelString), {at.x - 100, at.y - h, at.x + 100, at.y + h},
                    font_, {0, 0, 0, 255},
                    platform::kTextCenter | platform::kTextVCenter | platform::kTextSingleLine);
  }
}

void PlacementWin::OnMouse(const platform::MouseEvent& event) {
  if (event.action == platform::MouseAction::kDown &&
      event.button == platform::MouseButton::kLeft) {
    if (map_.Press(event.point, LabelHeight())) {
      // The capture keeps moves and the release coming when the pointer leaves the map.
      SetCapture();
      Invalidate();
    }
  } else if (event.action == platform::MouseAction::kMove) {
    if (map_.Drag(event.point)) Invalidate();
  } else if (event.action == platform::MouseAction::kUp &&
             event.button == platform::MouseButton::kLeft) {
    // A button release without a drag must not give up a capture this window did not take.
    if (map_.dragMode() != PlacementMap::kNoDrag) {
      map_.Release();
      ReleaseCapture();
      Invalidate();
    }
  }
}

// Losing the capture ends the drag with the marker at its last place; a second Release after a
// normal button release changes nothing.
void PlacementWin::OnCaptureLost(platform::Wnd* /*newOwner*/) { map_.Release(); }

}  // namespace caldrix
