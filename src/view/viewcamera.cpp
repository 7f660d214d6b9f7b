// The view's camera operations: pick rays, picking, panning, orbiting, zooming, edge
// scrolling, the limits every proposed camera passes and the transform tools' plane drags.
#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/float4.h"
#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylineframes.h"
#include "persist/settings.h"
#include "scene/scene.h"
#include "ui/dpiscale.h"
#include "view/snap/snapengine.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewporthost.h"

namespace caldrix {

namespace {

// Below this length a direction counts as none.
constexpr float kTinyLength = 0.00001f;
// The pick ray starts this far beyond the near plane.
constexpr float kPickRayOffset = 2.0f;
// The ground probe's vertical pick.
constexpr float kProbeTop = 7200.0f;
// Step references of the perspective and the plan zoom.
constexpr float kPlanZoomReference = 28800.0f;
// Zooming past the target puts it this far beyond the eye.
constexpr float kTargetBeyond = 120.0f;
// Rate of orbiting, radians per pixel.
constexpr float kOrbitRate = 0.005f;
// Below this downward pitch the drag plane faces the camera.
constexpr float kPlaneDragPitch = 15.0f * kPiF / 180.0f;
// DragHeight's unset start.
constexpr float kUnset = 9999999.0f;

// The forward direction of pitch p and heading h: the identity turned about x by p, then
// about y by h + pi/2; its third row.
Point3 Forward(float pitch, float heading) {
  // A row of a pure rotation has length 1, so callers scale the result by the distance they want
  // to keep. Positive pitch looks down, in the same sense as GetPitch, which lets the camera code
  // take a direction apart, limit its pitch and rebuild it here.
  Matrix r;
  r.RotateX(pitch);
  r.RotateY(heading + kHalfPiF);
  return {r.m[2][0], r.m[2][1], r.m[2][2]};
}

float Length(const Point3& v) { return std::sqrt(Dot(v, v)); }

// Takes its argument by value because Point3::Normalize works in place; the caller's vector stays
// as it was.
Point3 Normalized(Point3 v) {
  v.Normalize();
  return v;
}

// Where the segment start..end crosses y = 0, when it does.
bool CrossGround(const Point3& start, const Point3& end, Point3& out) {
  const Point3 d = end - start;
  // A segment this close to level has no usable crossing, and dividing by its d.y would blow up.
  if (std::fabs(d.y) < 1e-12f) return false;
  const float t = -start.y / d.y;
  // Written as a negated range test so that a NaN is rejected too. With start.y = 100 and end.y =
  // -300, d.y is -400 and t is 0.25, a quarter of the way along.
  if (!(t >= 0.0f && t <= 1.0f)) return false;
  out = start + d * t;
  // Removes the rounding residue, so callers get a point exactly on the ground plane.
  out.y = 0.0f;
  return true;
}

}  // namespace

// Probes with a vertical ray from kProbeTop down to -kProbeTop; ground outside that span counts as
// a miss. A result of 0 can therefore mean level ground, no hit or no scene.
float View::GroundHeight(float x, float z) const {
  Scene* scene = host_->GetScene();
  if (!scene) return 0.0f;
  PickRecord pick({x, kProbeTop, z}, {x, -kProbeTop, z}, static_cast<int32_t>(kGroundMask), nullptr,
                  nullptr, nullptr, kPickMode);
  scene->RayTest(pick);
  return pick.hit ? pick.hitPoint.y : 0.0f;
}

// Changes the record but not the matrices in camera_. Until UpdateLayout runs, GetPickRay and
// ProjectToClient still answer for the previous camera.
void View::Store(const Point3& eye, const Point3& target) {
  ViewRecord& rec = CurrentRecord();
  rec.eye = eye;
  rec.target = target;
}

// Reads the matrices of the last UpdateLayout, not the record, so a camera that was just stored
// must be laid out first.
void View::GetPickRay(WindowPoint position, Point3& start, Point3& end) const {
  const platform::Size size = ViewportSize();
  // Maps pixels to -1 .. 1 with y pointing up. In a viewport 800 wide, x = 200 gives 200 * 2 / 800
  // - 1 = -0.5; y = 0 gives 1, the top edge.
  const float nx = static_cast<float>(position.x) * 2.0f / static_cast<float>(size.width) - 1.0f;
  const float ny = 1.0f - static_cast<float>(position.y) * 2.0f / static_cast<float>(size.height);
  // Depth 0 unprojects to the near plane and depth 1 to the far plane, so the segment spans the
  // whole visible depth under the pixel.
  camera_.inverseViewProjection.TransformCoord(start, {nx, ny, 0.0f});
  camera_.inverseViewProjection.TransformCoord(end, {nx, ny, 1.0f});
  start = start + Normalized(end - start) * kPickRayOffset;
}

Point3 View::ProjectToClient(const Point3& point, float margin) {
  const platform::Size size = ViewportSize();
  Float4 clip{point.x, point.y, point.z, 1.0f};
  camera_.viewProjection.TransformFloat4(clip);
  // In perspective a point behind the eye has w below 0, and dividing by it would mirror the point
  // into the viewport.
  if (clip.w > 0.0f) {
    // The inverse of the mapping in GetPickRay: -0.5 in a viewport 800 wide gives 0.5 * 0.5 * 800
    // = 200.
    const float x = (clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(size.width);
    const float y = (1.0f - clip.y / clip.w) * 0.5f * static_cast<float>(size.height);
    const platform::Point pixel{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    if (platform::Rect{0, 0, size.width, size.height}.Contains(pixel)) return point;
  }
  Point3 centre;
  // Mask 0 skips the scene test and the clamp into the world, which leaves the plain ground plane
  // or the lot's boundary.
  PickPoint({size.width / 2, size.height / 2}, centre, 0, kPickMode);
  float width = 0.0f;
  float depth = 0.0f;
  GetDrawingExtent(width, depth);
  // The upper bound is applied last and wins when the margin exceeds half the lot: width 100 and
  // margin 60 give 40. std::clamp would not do here, as its bounds must not cross.
  return {std::min(std::max(centre.x, margin), width - margin), 0.0f,
          std::min(std::max(centre.z, margin), depth - margin)};
}

void View::PickPoint(WindowPoint position, Point3& out, uint32_t mask, int mode) {
  PickPoint(position, out, nullptr, mask, mode);
}

void View::PickPoint(WindowPoint position, Point3& out, SnapEngine* snap, uint32_t mask, int mode) {
  Point3 start;
  Point3 end;
  GetPickRay(position, start, end);
  bool found = false;
  Scene* scene = host_->GetScene();
  if (mask != 0 && scene) {
    PickRecord pick(start, end, static_cast<int32_t>(mask), nullptr, nullptr, nullptr, mode);
    scene->RayTest(pick);
    if (pick.hit) {
      out = pick.hitPoint;
      found = true;
    }
  }
  if (!found) found = CrossGround(start, end, out);
  if (!found) {
    // Above the horizon: where the ray leaves the lot (the drawing until the terrain
    // exists), else its end brought into the lot.
    float width = 0.0f;
    float depth = 0.0f;
    GetDrawingExtent(width, depth);
    const Point3 d = end - start;
    float t0 = 0.0f;
    float t1 = 1.0f;
    // Clips the ray's parameter range against one side of the lot. p is the movement towards that
    // side and q the room left before it: negative p enters and raises t0, positive p leaves and
    // lowers t1. A ray parallel to the side passes when it starts on the inner side.
    auto clip = [&](float p, float q) {
      if (p == 0.0f) return q >= 0.0f;
      const float r = q / p;
      if (p < 0.0f) {
        t0 = std::max(t0, r);
      } else {
        t1 = std::min(t1, r);
      }
      return true;
    };
    // The four calls narrow t0 and t1 as they go, so the comparison has to come last. For width
    // 1200, start.x = 600 and d.x = 2400, the right side lowers t1 to 600 / 2400 = 0.25.
    const bool inside = clip(-d.x, start.x) && clip(d.x, width - start.x) && clip(-d.z, start.z) &&
                        clip(d.z, depth - start.z) && t0 <= t1;
    if (inside) {
      out = start + d * t1;
    } else {
      out = {std::clamp(end.x, 0.0f, width), 0.0f, std::clamp(end.z, 0.0f, depth)};
    }
    out.y = 0.0f;
  }
  // Snapping comes before the clamp, as a snapped point may lie outside the world.
  if (snap) out = snap->SnapFloatPoint(out, kSnapLockNone, -1);
  if (mask != 0) ClampToWorldXZ(out);
}

Point3 View::ScreenDeltaToWorld(float dx, float dy) {
  const ViewRecord& rec = CurrentRecord();
  Point3 d{rec.target.x - rec.eye.x, 0.0f, rec.target.z - rec.eye.z};
  // A camera looking straight down has no horizontal direction; its up vector then tells which way
  // the top of the screen points.
  if (d.Normalize() < kTinyLength) d = rec.up;
  Matrix r;
  r.RotateY(GetHeadingXZ(d) + kHalfPiF);
  // At least 2, so that the halved height below is never 0.
  const float h = static_cast<float>(std::max(ViewportSize().height, 2));
  float s = 0.0f;
  if (IsPlan()) {
    // The plan shows a height of twice eye.y, so at eye.y = 1000 in a viewport 500 high a pixel
    // covers 4 inches.
    s = rec.eye.y / h * 2.0f;
  } else {
    // The perspective scale is that of a surface as far away as the eye is high, whatever the
    // distance to the target.
    s = std::tan(FieldOfView() / 2.0f) * rec.eye.y / std::floor(h / 2.0f);
  }
  // Keeps drags and edge scrolling moving when the eye is near height 0, and positive when it is
  // below.
  s = std::max(std::fabs(s), 0.1f);
  // Pixel y grows downwards, hence the minus: moving up the screen goes forward along the heading.
  Point3 w{dx * s, 0.0f, -dy * s};
  r.TransformNormal(w, false);
  w.y = 0.0f;
  return w;
}

void View::PanDrag(WindowPoint& current, WindowPoint& start, Point3 eye0, Point3 target0) {
  // ScreenDeltaToWorld takes its scale and heading from the current record. Restoring the
  // gesture's first camera measures the whole drag with one scale, so the result does not depend
  // on how many mouse moves it took.
  Store(eye0, target0);
  if (viewport_) {
    const WindowPoint jump = viewport_->WrapCursor(current);
    // Moving the start by the same jump keeps current - start equal to the real hand movement when
    // the cursor wraps.
    start.x += jump.x;
    start.y += jump.y;
  }
  const Point3 w = ScreenDeltaToWorld(static_cast<float>(current.x - start.x),
                                      static_cast<float>(current.y - start.y));
  // The camera moves against the cursor, so the ground appears to follow it.
  Point3 eye = eye0 - w;
  Point3 target = target0 - w;
  ClampCamera(eye, target);
  ClampPitch(eye, target);
  Store(eye, target);
  UpdateLayout();
}

void View::OrbitDrag(WindowPoint& current, WindowPoint& start, Point3 eye0, Point3 target0) {
  // Comes before the wrap, so a drag in the plan leaves both the cursor and the start alone.
  if (IsPlan()) return;
  if (viewport_) {
    const WindowPoint jump = viewport_->WrapCursor(current);
    start.x += jump.x;
    start.y += jump.y;
  }
  const float dx = static_cast<float>(current.x - start.x);
  const float dy = static_cast<float>(current.y - start.y);
  const Point3 v = target0 - eye0;
  const float length = Length(v);
  // At 0.005 radians per pixel, 200 pixels turn the camera by 1 radian.
  const float heading = GetHeadingXZ(v) + kOrbitRate * dx;
  const float pitch = std::clamp(GetPitch(v) + kOrbitRate * dy, minPitch, kMaxPitch);
  // The eye swings around a fixed target at its old distance. ClampPitch afterwards can still lift
  // both when the eye would end up too close to the ground.
  Point3 eye = target0 - Forward(pitch, heading) * length;
  Point3 target = target0;
  ClampPitch(eye, target);
  Store(eye, target);
  UpdateLayout();
}

void View::ZoomDrag(WindowPoint& current, WindowPoint& start, WindowPoint anchor, Point3 eye0,
                    Point3 target0) {
  if (viewport_) {
    const WindowPoint jump = viewport_->WrapCursor(current);
    start.x += jump.x;
    start.y += jump.y;
  }
  // Passes the whole vertical movement since the start along with the starting camera, so repeated
  // calls do not add up.
  ZoomAt(static_cast<float>(current.y - start.y), anchor, eye0, target0);
}

void View::ZoomAt(float amount, WindowPoint position, Point3 eye0, Point3 target0) {
  const Point3 v = target0 - eye0;
  const float length = Length(v);
  const Point3 u = Normalized(v);
  const bool plan = IsPlan();
  // Steps grow with the distance, down to a floor that keeps zooming alive close up. An amount of
  // 100 moves the plan from height 2880 by 100 * 2880 / 28800 * 25 = 250, and a perspective camera
  // 4800 from its target by 100 * 4800 / 48000 * 90 = 900.
  const float step =
      plan ? amount * std::max(std::fabs(eye0.y), kMinDistance) / kPlanZoomReference * 10.0f * 2.5f
           : amount * std::max(length, 200.0f) / kPerspFar * 60.0f * 1.5f;
  const Settings* settings = host_->GetSettings();
  // A positive amount backs away from the target unless ReverseZoom is set; without settings it
  // backs away.
  const float s = settings && settings->ReverseZoom ? step : -step;
  Point3 eye = eye0 + u * s;
  Point3 target = target0;
  // Once the eye has passed the target, the direction to it flips and the dot product turns
  // negative. A new target ahead keeps the camera looking the same way.
  if (Dot(Normalized(target - eye), u) < 0.9f) target = eye + u * kTargetBeyond;
  ClampCamera(eye, target);

  const bool towardCursor = settings && (plan ? settings->ZoomIntoOrtho : settings->ZoomIntoPersp);
  // A level or rising view is left out, since the point under the cursor may then be in the sky.
  if (towardCursor && Normalized(target - eye).y < -0.01f) {
    // The ground point under the cursor before and after; the difference keeps it there.
    Point3 start;
    Point3 end;
    Point3 before;
    Point3 after;
    // Each of the two cameras must be stored and laid out before its pick ray is taken, because
    // the ray comes from camera_.
    Store(eye0, target0);
    UpdateLayout();
    GetPickRay(position, start, end);
    const bool hasBefore = CrossGround(start, end, before);
    Store(eye, target);
    UpdateLayout();
    GetPickRay(position, start, end);
    if (hasBefore && CrossGround(start, end, after)) {
      // Both points lie at y = 0, so the shift is horizontal. If the cursor was over x = 100 and
      // is now over x = 130, eye and target move by -30.
      eye = eye + (before - after);
      target = target + (before - after);
    }
  }
  Store(eye, target);
  // The shift towards the cursor may have carried the target past its limits again.
  ClampCamera(eye, target);
  ClampPitch(eye, target);
  Store(eye, target);
  UpdateLayout();
}

bool View::ScrollToward(WindowPoint position, float ramp) {
  const platform::Size size = ViewportSize();
  // The band is a tenth of the shorter side; below 2 pixels, a side under 20, edge scrolling is
  // off.
  const int band = std::min(size.width, size.height) / 10;
  if (band < 2) return false;
  // The movement grows with the square of the depth into the band. With a band of 60 and p = 30, g
  // is 30, f is 0.5 and move is 0.25 * 60 * -10 = -150. A position beyond the edge counts as a
  // full band.
  auto beyond = [band](int p, int extent, float& move) {
    float g = 0.0f;
    float sign = 0.0f;
    if (p < band) {
      g = static_cast<float>(band - p);
      sign = -1.0f;
    } else if (p > extent - band) {
      g = static_cast<float>(p - (extent - band));
      sign = 1.0f;
    }
    const float d = static_cast<float>(band);
    const float f = std::min(g, d) / d;
    move = f * f * d * sign * 10.0f;
    return g != 0.0f;
  };
  float mx = 0.0f;
  float my = 0.0f;
  const bool outX = beyond(position.x, size.width, mx);
  const bool outY = beyond(position.y, size.height, my);
  if (!outX && !outY) return false;
  const Point3 w = ScreenDeltaToWorld(mx, my);
  const Settings* settings = host_->GetSettings();
  const float speed =
      settings ? static_cast<float>(IsPlan() ? settings->AutoPanSpeed2 : settings->AutoPanSpeed3)
               : 100.0f;
  // Scaling by the frame's time step keeps the speed independent of the frame rate.
  const float factor = ramp * speed / 100.0f * host_->FrameTimeStep();
  const ViewRecord& rec = CurrentRecord();
  Point3 eye = rec.eye + w * factor;
  Point3 target = rec.target + w * factor;
  ClampCamera(eye, target);
  ClampPitch(eye, target);
  Store(eye, target);
  UpdateLayout();
  return true;
}

void View::StepHeight(float amount) {
  const ViewRecord& rec = CurrentRecord();
  Point3 eye = rec.eye;
  Point3 target = rec.target;
  if (IsPlan()) {
    const Point3 v = target - eye;
    // The change is a share of the current distance: 120 / kPlanDepth is 1 / 480, so an amount of
    // 48 takes a distance of 1000 to 1100.
    const float length = Length(v);
    const float stepped =
        std::clamp(length + amount * length / kPlanDepth * 120.0f, kMinDistance, kMaxPlanExtent);
    eye = target - Normalized(v) * stepped;
  } else {
    const float ground = GroundHeight(eye.x, eye.z);
    // The height limit is applied last and wins over the clearance here; ClampPitch below lifts
    // the eye again where the ground itself is that high.
    const float y = std::min(std::max(eye.y + amount, ground + kMinDistance), kMaxStepHeight);
    // Needs the old eye.y, so it must come before the assignment below. Eye and target rise
    // together, which keeps the view direction.
    target.y += y - eye.y;
    eye.y = y;
    const Point3 v = target - eye;
    const float length = Length(v);
    const float pitch = std::clamp(GetPitch(v), minPitch, kMaxPitch);
    // Only the target's height is rebuilt from the limited pitch; a pitch already within the
    // limits leaves it unchanged.
    target.y = y + Forward(pitch, GetHeadingXZ(v)).y * length;
  }
  ClampCamera(eye, target);
  ClampPitch(eye, target);
  Store(eye, target);
  UpdateLayout();
}

void View::ZoomToBox(const Box3& box) {
  Point3 centre = (box.Min() + box.Max()) * 0.5f;
  Point3 u{0.0f, -1.0f, 0.0f};
  const bool plan = IsPlan();
  if (plan) {
    centre.y = 0.0f;
  } else {
    // The perspective keeps its viewing direction and aims at the box's centre, or at the ground
    // above it when the centre is buried.
    centre.y = std::max(centre.y, GroundHeight(centre.x, centre.z));
    const ViewRecord& rec = CurrentRecord();
    Point3 d = rec.target - rec.eye;
    if (d.Normalize() >= kTinyLength) u = d;
  }
  Matrix look;
  look.SetLookAt(centre, centre + u, {0.0f, 1.0f, 0.0f});
  Point3 corners[8];
  box.GetCorners(corners);
  // Measured in the camera's axes, the corners give the box's size as seen on screen rather than
  // along the world axes.
  look.TransformPoints(corners, 8);
  Box3 seen;
  for (const Point3& corner : corners) seen.AddPoint(corner);
  const float ey = seen.maxY - seen.minY;
  const float ex = seen.maxX - seen.minX;
  const platform::Size size = ViewportSize();
  const float w = static_cast<float>(std::max(size.width, 1));
  const float h = static_cast<float>(std::max(size.height, 1));
  // The view height that fits both extents. With ex = 300, ey = 100 and a viewport of 800 x 400,
  // the width needs 300 / 2 = 150, so v is 150. The minimum covers an empty-sized box.
  const float v = std::max({ex / (w / h), ey, kMinDistance});
  float distance = 0.0f;
  if (plan) {
    float width = 0.0f;
    float depth = 0.0f;
    GetDrawingExtent(width, depth);
    // Room for the scroll bars, which take from the plan's area.
    const float bar = static_cast<float>(DpiScale(kScrollBarUnits));
    // A bar of 17 in a viewport of 800 x 400 gives 1 + 3.5 * 17 / 400, about 1.15.
    const float f = 1.0f + 3.5f * std::max(bar / w, bar / h);
    distance = std::clamp(std::min(v, 2.0f * std::max(width, depth)) * 0.5f * f, kMinDistance,
                          kMaxPlanExtent);
  } else {
    // The first term is the distance at which v just fills the field of view; the second backs off
    // by another three quarters of v.
    distance = std::clamp(v * 0.5f / std::tan(FieldOfView() / 2.0f) + v * 0.75f, kMinDistance,
                          kMaxPerspDistance);
  }
  Point3 eye = centre - u * distance;
  Point3 target = centre;
  ClampCamera(eye, target);
  Store(eye, target);
  ClampPitch(eye, target);
  Store(eye, target);
  UpdateLayout();
}

void View::SetCamera(int kind, const Point3& eye, const Point3& target) {
  if (kind < kPlan || kind > kPerspective) return;
  ViewRecord& rec = record(kind);
  if (kind == kind_ && Point3::IsNear(eye, rec.eye, kTinyLength) &&
      Point3::IsNear(target, rec.target, kTinyLength))
    return;
  rec.eye = eye;
  rec.target = target;
  // Without this, a new camera for the kind already shown would be stored without SetViewKind
  // doing its full work.
  kind_ = kNoKind;
  SetViewKind(kind, false);
}

void View::ClampCamera(Point3& eye, Point3& target) {
  float width = 0.0f;
  float depth = 0.0f;
  GetDrawingExtent(width, depth);
  // Moves the eye by the same shift as the target, so the view direction survives. For width 1000
  // the target may span -2000 .. 4000; at 4500 both move by -500. The eye itself is not tested.
  auto keepInside = [](float& t, float& e, float low, float high) {
    float shift = 0.0f;
    if (t > high) shift = high - t;
    if (t < low) shift = low - t;
    t += shift;
    e += shift;
  };
  keepInside(target.x, eye.x, -2.0f * width, 4.0f * width);
  keepInside(target.z, eye.z, -2.0f * depth, 4.0f * depth);
  if (IsPlan()) {
    eye.y = std::clamp(eye.y, kMinDistance, kMaxPlanExtent);
    target.y = 0.0f;
    return;
  }
  Point3 back = eye - target;
  // Pulls a distant eye in along its own line of sight, leaving the target in place.
  if (Length(back) > kMaxPerspDistance) eye = target + Normalized(back) * kMaxPerspDistance;
  // Lowering the eye alone changes the pitch, so callers run ClampPitch afterwards.
  eye.y = std::min(eye.y, kMaxEyeHeight);
}

void View::ClampPitch(Point3& eye, Point3& target) {
  if (IsPlan()) {
    target.y = 0.0f;
    eye.y = std::max(eye.y, kMinDistance);
    return;
  }
  // Taken before the eye is raised; it stays valid because the raise below moves both points
  // equally.
  const Point3 v = target - eye;
  const float length = Length(v);
  const float ground = GroundHeight(eye.x, eye.z);
  if (eye.y < ground + kMinDistance) {
    const float raise = ground + kMinDistance - eye.y;
    eye.y += raise;
    target.y += raise;
  }
  const float pitch = std::clamp(GetPitch(v), minPitch, kMaxPitch);
  // The eye stays fixed and the target swings to the limited pitch at its former distance.
  target = eye + Forward(pitch, GetHeadingXZ(v)) * length;
}

void View::DragOnPlane(Point3& delta, WindowPoint position, const Point3& anchor, Point3& start,
                       Point3& current, Plane& plane, bool begin) {
  Point3 rayStart;
  Point3 rayEnd;
  GetPickRay(position, rayStart, rayEnd);
  const Point3 u = Normalized(rayEnd - rayStart);
  const Point3& eye = CurrentRecord().eye;
  if (begin) {
    // The plane goes through the cursor's ray at the anchor's distance, at least 24, so the drag
    // moves at about the anchor's scale.
    const float distance = std::max(Length(anchor - eye), 24.0f);
    // A shallow ray would meet a horizontal plane very far away, where one pixel means a huge
    // movement; such a drag uses a plane square to the ray instead.
    const Point3 n = GetPitch(u) < kPlaneDragPitch ? -u : Point3{0.0f, 1.0f, 0.0f};
    const Point3 through = eye + u * distance;
    plane = {n.x, n.y, n.z, -Dot(n, through)};
  }
  const Point3 n{plane.a, plane.b, plane.c};
  const float facing = Dot(n, u);
  // A ray parallel to the plane leaves current at the caller's last value, so the drag holds
  // still.
  if (std::fabs(facing) > 1e-12f) {
    current = rayStart - u * (plane.Distance(rayStart) / facing);
    if (begin) start = current;
  }
  delta = current - start;
  // The horizontal plane has n.y of exactly 1, and its movement already lies on the ground.
  if (n.y < 1.0f) {
    // Lays the movement on the camera-facing plane down onto the ground.
    const float heading = GetHeadingXZ(-n) + kHalfPiF;
    const float pitch = GetPitch(-n);
    Matrix r;
    // Turns the heading away, tips the plane flat about the x axis, then restores the heading. The
    // tip works only between the two turns, while the plane's level direction lies along x.
    r.RotateY(-heading);
    r.RotateX(kHalfPiF + pitch);
    r.RotateY(heading);
    r.TransformNormal(delta, false);
  }
}

float View::DragHeight(WindowPoint position, const Point3& anchor, Point3& start, Plane& plane,
                       bool begin) {
  const ViewRecord& rec = CurrentRecord();
  if (begin) {
    const Point3 forward = Normalized(rec.target - rec.eye);
    const Point3 n = -forward;
    Point3 through = anchor;
    // A plane closer than 100 in front of the eye would make the drag jump.
    if (Dot(anchor - rec.eye, forward) < 100.0f) through = rec.eye + forward * 100.0f;
    // The normal points back at the eye, so distances are positive on the eye's side.
    plane = {n.x, n.y, n.z, -Dot(n, through)};
  }
  Point3 rayStart;
  Point3 rayEnd;
  GetPickRay(position, rayStart, rayEnd);
  const float d0 = plane.Distance(rayStart);
  const float d1 = plane.Distance(rayEnd);
  if (d0 == d1) return 0.0f;
  // With d0 = 50 and d1 = -150, t is 50 / 200 = 0.25. Equal distances mean a parallel ray and were
  // turned away above.
  const float t = d0 / (d0 - d1);
  if (!(t >= 0.0f && t <= 1.0f)) return 0.0f;
  const Point3 crossing = rayStart + (rayEnd - rayStart) * t;
  // A start.x of kUnset takes this crossing as the start as well, so that call returns 0.
  if (begin || start.x == kUnset) start = crossing;
  // The plan looks straight down and cannot show height, so movement along z stands in for it.
  return IsPlan() ? crossing.z - start.z : crossing.y - start.y;
}

SavedView View::GetCurrentView() {
  // Reads the record rather than camera_, and does not add the result to savedViews_.
  const ViewRecord& rec = CurrentRecord();
  return {kind_, rec.eye, rec.target, {}};
}

}  // namespace caldrix
