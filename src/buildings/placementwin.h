#pragma once

#include <string>
#include <vector>

#include "foundation/math/point3.h"
#include "platform/font.h"
#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/wnd.h"

namespace caldrix {

// What the landscape wizard's map holds and does, without a window: a square of `side`
// pixels showing the whole ground of `extent` inches (the ground origin at the bottom left,
// +z up the map), the house footprints and the lot rectangle each drawn relative to its
// marker, and the drags that move the markers, kept inside the map.
class PlacementMap {
 public:
  enum DragMode { kNoDrag = 0, kDragHouse = 2, kDragLot = 3 };
  static constexpr platform::Color kBuildingColor{255, 255, 160, 255};
  static constexpr platform::Color kDeckColor{225, 133, 93, 255};

  // A new map: the house marker at (side / 2, 3 side / 4), the lot marker in the middle.
  void Reset(int side, float extent);
  // A ground of another size: the map keeps where its markers stand on it and draws the
  // house and the lot again at the new scale.
  void SetExtent(float extent);
  float extent() const { return extent_; }
  int side() const { return side_; }

  // The house: footprints in the world with their colours; their box's centre is the house
  // centre. Footprints without points are dropped.
  void SetHouse(const std::vector<std::vector<Point3>>& footprints,
                const std::vector<platform::Color>& colors);
  // The lot rectangle of width x length inches round its marker; none with a zero size.
  void SetLot(float width, float length);
  void ClearLot() { SetLot(0.0f, 0.0f); }

  // The ground point under a window point.
  Point3 WindowToGround(platform::Point point) const;
  // The window offset of a ground offset, rounded to the nearest pixel.
  platform::Point GroundToWindowOffset(const Point3& offset) const;

  // A left button press: starts dragging the house when `point` is on it, else the lot (its
  // rectangle grown by 4 pixels and by `labelHeight` above, for its label). True on a hit.
  bool Press(platform::Point point, int labelHeight);
  // The pointer moved while dragging; true when a marker moved.
  bool Drag(platform::Point point);
  void Release() { dragMode_ = kNoDrag; }

  const std::vector<std::vector<platform::Point>>& housePolygons() const { return housePolygons_; }
  const std::vector<platform::Color>& houseColors() const { return houseColors_; }
  const std::vector<platform::Point>& lotOutline() const { return lotOutline_; }
  platform::Point houseMarker() const { return houseMarker_; }
  platform::Point lotMarker() const { return lotMarker_; }
  void SetHouseMarker(platform::Point p) { houseMarker_ = Kept(p, houseBounds_); }
  void SetLotMarker(platform::Point p) { lotMarker_ = Kept(p, lotBounds_); }
  const platform::Rect& houseBounds() const { return houseBounds_; }
  const platform::Rect& lotBounds() const { return lotBounds_; }
  const Point3& houseCentre() const { return houseCentre_; }
  DragMode dragMode() const { return dragMode_; }

 private:
  void BuildHouse();
  void BuildLot();
  // `marker` moved so that `bounds` round it stays inside the map (left and top first).
  platform::Point Kept(platform::Point marker, const platform::Rect& bounds) const;

  int side_ = 1;
  float extent_ = 3000.0f;
  // The house in the ground, relative to its centre, and the lot's size.
  std::vector<std::vector<Point3>> houseGround_;
  float lotWidth_ = 0.0f;
  float lotLength_ = 0.0f;

  std::vector<std::vector<platform::Point>> housePolygons_;
  std::vector<platform::Color> houseColors_;
  std::vector<platform::Point> lotOutline_;
  platform::Point houseMarker_;
  platform::Point lotMarker_;
  platform::Rect houseBounds_;
  platform::Rect lotBounds_;
  Point3 houseCentre_;
  platform::Point grab_;
  DragMode dragMode_ = kNoDrag;
};

// The map's window on the "Set Object Positions" page: the grass picture, the house in its
// colours with "Dům" on it, the lot's outline with "Plot" above it; the house and the lot
// drag with the left button. UI thread only.
class PlacementWin : public platform::Wnd {
 public:
  static constexpr int kGrassBitmap = 2026;
  static constexpr platform::Color kLotColor{136, 54, 18, 255};
  static constexpr uint32_t kFenceLabelString = 6446;
  static constexpr uint32_t kHouseLabelString = 6454;

  PlacementWin();
  ~PlacementWin() override;

  // Makes the window, hidden, as the square as wide as `rect` at its top left, over a ground
  // of `extent` inches; its texts in `font`.
  bool Create(platform::Wnd* parent, const platform::Rect& rect, float extent,
              const platform::Font& font);
  PlacementMap& map() { return map_; }
  const PlacementMap& map() const { return map_; }
  Point3 WindowToGround(platform::Point point) const { return map_.WindowToGround(point); }

  // The style files the map shows (the fence's empty without a fence); see the page.
  std::string housePath;
  std::string fencePath;

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnMouse(const platform::MouseEvent& event) override;
  void OnCaptureLost(platform::Wnd* newOwner) override;

 private:
  int LabelHeight() const;

  PlacementMap map_;
  platform::Image grass_;
  platform::Font font_;
};

}  // namespace caldrix
