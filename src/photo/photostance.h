#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "photo/photocamerapicture.h"

namespace caldrix {

class Accessory;
class Mesh;
class Object;
class PickRecord;
class RenderPass;
struct Prop;

// Where something with a 3D drawing stands in a photo design, and how the photo view shows
// it. Its place is a point of the photo frame (where its foot shows in the photograph), which
// the tools move as they move any photo object; the ground point the photo camera sees there
// is where it really stands, at its real size. The photo view (the plan of a photo design)
// shows the drawing as the camera sees it, farther away smaller; the 3D views draw it on the
// ground. A place at or above the horizon has no ground point: nothing is drawn then, and the
// page says why. UI thread only.
class PhotoStance {
 public:
  // Sort depths of the plan: pictures standing lower in the frame stand nearer the camera and
  // are drawn over those behind them, as the photo plants are (the same base).
  static constexpr float kPlanSortBase = -1.0e5f;
  // A place with no ground point keeps a square of this size (frame inches) to be picked and
  // moved by.
  static constexpr float kMarkerSize = 12.0f;

  PhotoStance();
  ~PhotoStance();
  PhotoStance(const PhotoStance&) = delete;
  PhotoStance& operator=(const PhotoStance&) = delete;

  // The ground point under frame point `place`; false at or above the horizon.
  bool FindGround(const Point3& place);
  bool AboveHorizon() const { return above_; }
  // The ground point found last.
  const Point3& Ground() const { return ground_; }
  // Whether that ground point is still the one of `place` (same place, camera and frame).
  bool IsCurrentFor(const Point3& place) const;

  // After the drawing moved to the ground: its bounds there, and the frame box the plan
  // sees of them (`place` marks a drawing with no ground point).
  void SetGroundBox(const Box3& box, const Point3& place);
  const Box3& GroundBox() const { return groundBox_; }
  // What the photo view shows and picks: the drawn pixels' box once a picture exists, else
  // the frame box of the drawing's bounds, else the marker square about the place.
  Box3 FrameBox() const;
  // The picture of the drawing again when anything it shows changed; `queue` draws the
  // drawing (on the ground) for the current pass. Does nothing for a place above the horizon
  // or an object not in a design. A camera or frame changed since the ground point was found
  // marks the owner dirty instead: its drawing moves first.
  void Refresh(Object& owner, const std::function<void()>& queue);
  // The drawing changed: the next Refresh renders.
  void Touch() { ++revision_; }
  // Queues the picture for the plan pass (nothing above the horizon).
  void DrawInPlan(const Point3& place);
  // Queues the soft shadow a model standing here casts on the photographed ground right under
  // it, foreshortened as that ground is, just before its picture; only while the photograph's
  // lighting has photo shadows ("PhotoShadows0"/"1"), as dark as its intensity.
  void DrawGroundShadow(Object& owner);
  // The photo view's pick: the ray's point on the frame plane on a drawn pixel (or inside
  // the marker square). True when it offered a hit.
  bool PickInPlan(Object& owner, PickRecord& pick, const Point3& place);
  // The screen rectangle of the frame box in `pass`.
  Box2 PlanBounds(RenderPass& pass) const;
  // Adds the page's note why nothing is drawn, when the place is above the horizon.
  void AddHorizonNote(std::vector<Prop>& props) const;

  PhotoCameraPicture& picture() { return picture_; }
  const PhotoCameraPicture& picture() const { return picture_; }

 private:
  Point3 ground_;
  bool above_ = false;
  PhotoCameraValues camera_;
  float frameWidth_ = 0.0f;
  Point3 place_{9999999.0f, 0.0f, 9999999.0f};
  Box3 groundBox_;
  Box3 frameBox_;
  uint64_t revision_ = 1;
  uint64_t renderedRevision_ = 0;
  // Where the drawing's bounds were seen when the picture was made: a picture that waits for
  // its next render (a drag) is drawn moved and scaled as those bounds are now.
  Box3 renderedFrameBox_;
  PhotoCameraPicture picture_;
  std::unique_ptr<Mesh> shadow_;
  Box3 shadowBox_;
  PhotoCameraValues shadowCamera_;
  float shadowAlpha_ = -1.0f;
};

// True while the current pass is a plan pass: the photo view (picks read the view's pass).
bool InPhotoView();

}  // namespace caldrix
