#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "foundation/math/screenrect.h"
#include "objects/control.h"

namespace caldrix {

class Object;
class Scene;
class Settings;
class SnapCanvas;
struct ArcRecord;

// One rounded corner (or circle) of an outline that the rounding tool offers as a handle: its
// object, the corner's first point, every point of the rounding, the arc's centre, a point on
// the arc, its radius and its angles.
struct FilletHandle {
  Object* object = nullptr;
  int32_t firstId = -1;
  std::vector<int32_t> ids;
  Point3 centre;
  Point3 point;
  float radius = 0.0f;
  float start = 0.0f;
  float sweep = 0.0f;
};

// The handles of the rounding tool: one at the centre of every rounded corner of the selected
// outlines shown in the view, with a circle of its radius and its label. A click on one picks
// that corner's points so that it can be rounded again. UI thread only.
class FilletHandles {
 public:
  // The circle: 2 pixels wide, white at 3/4 opacity.
  static constexpr uint32_t kCircleColour = 0xC0FFFFFFu;
  static constexpr float kCircleWidth = 2.0f;
  // The radius line, before its sRGB-to-linear conversion.
  static constexpr uint32_t kRadiusLineColour = 0xC0000040u;
  static constexpr float kCentreHalfSize = 7.0f;
  // The program's handle size (96 dpi): a handle is hit within half of it of its centre.
  static constexpr float kHandleSize = 17.5f;
  // Radii within this of each other are the same.
  static constexpr float kSameRadius = 0.01f;
  static constexpr uint32_t kRadiusTextId = 10174;

  // The handle of one arc of `ListArcs`: a rounded corner's points are the corner point and its
  // two neighbours (the first being the one before it); a circle's are all its points.
  static FilletHandle FromArc(const ArcRecord& arc);
  // Half the hit square's side at `dpiScale`, whole pixels (8 at scale 1).
  static int HitHalfSize(float dpiScale);

  // Rebuilds the list from the selected objects of `scene` with editable outlines that are
  // neither hidden nor locked and are shown in `viewKind`.
  void Refresh(Scene& scene, int32_t viewKind);
  void Clear() { handles_.clear(); }
  const std::vector<FilletHandle>& list() const { return handles_; }

  // The first handle whose centre shows in `view` with `point` inside the square of half side
  // HitHalfSize about it (right and bottom edges outside); null when none.
  const FilletHandle* HitTest(WindowPoint point, const ScreenView& view, float dpiScale) const;
  // The radius every handle whose first point is selected shares (within kSameRadius); false
  // when those disagree or there are none.
  bool CommonRadius(float& radius) const;
  // Draws every handle: its circle, and where its centre and arc point show, the radius line,
  // the centre marker and the label "R <radius>" above the centre in the auto-dimension font
  // and colour of `settings` (white on black without settings).
  void Draw(SnapCanvas& canvas, const Settings* settings, float dpiScale) const;

 private:
  std::vector<FilletHandle> handles_;
};

}  // namespace caldrix
