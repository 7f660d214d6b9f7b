/*
 * Turns an eye height, a horizon and a field of view into a pinhole camera, and maps points
 * between the photo frame and the world through it. The constructor derives the focal length, the
 * eye and the view axes once, and the other methods only read them. GroundPoint casts a frame
 * point onto the ground, FramePoint projects a world point back, and the matrices express the same
 * mapping for rendering, so these have to change together.
 */
#include "photo/photocamera.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
#include "persist/settings.h"
#include "photo/backpicture.h"
#include "photo/photoobject.h"

namespace caldrix {

namespace {

// Raises `clamped` but does not lower it, so one flag gathers the result of several calls.
// Infinities take the fallback as NaN does, not the nearer limit.
float ClampValue(float value, float low, float high, float fallback, bool& clamped) {
  if (!std::isfinite(value)) {
    clamped = true;
    return fallback;
  }
  const float kept = std::clamp(value, low, high);
  if (kept != value) clamped = true;
  return kept;
}

}  // namespace

PhotoCameraValues PhotoCameraValues::Clamped(bool* clamped) const {
  bool changed = false;
  PhotoCameraValues out;
  out.eyeHeight = ClampValue(eyeHeight, kMinEyeHeight, kMaxEyeHeight, kDefaultEyeHeight, changed);
  out.horizon = ClampValue(horizon, kMinHorizon, kMaxHorizon, kDefaultHorizon, changed);
  out.fieldOfView =
      ClampValue(fieldOfView, kMinFieldOfView, kMaxFieldOfView, kDefaultFieldOfView, changed);
  if (clamped) *clamped = changed;
  return out;
}

PhotoCameraValues PhotoCameraValues::Of(const Settings& settings) {
  return {settings.PhotoEyeHeight, settings.PhotoHorizon, settings.PhotoFieldOfView};
}

void PhotoCameraValues::ApplyTo(Settings& settings) const {
  settings.PhotoEyeHeight = eyeHeight;
  settings.PhotoHorizon = horizon;
  settings.PhotoFieldOfView = fieldOfView;
}

PhotoCamera::PhotoCamera(const PhotoCameraValues& values, float frameWidth, float frameDepth)
    : values_(values.Clamped()),
      width_(frameWidth > 0.0f && std::isfinite(frameWidth) ? frameWidth
                                                            : BackPicture::FrameWidthOf(0.0f)),
      depth_(frameDepth > 0.0f && std::isfinite(frameDepth) ? frameDepth
                                                            : BackPicture::kFrameDepth) {
  // Half the width over the tangent of half the angle: 90 degrees across a frame 200 wide gives
  // 100.
  focal_ = 0.5f * width_ / std::tan(0.5f * values_.fieldOfView * kPiF / 180.0f);
  // The view axis is tilted down so that the row of the horizon looks level.
  const float horizonAboveCentre = depth_ * (0.5f - values_.horizon);
  // A horizon of 0.25 lies a quarter of the depth above the centre and tilts the view down; 0.5
  // keeps it level and more tilts it up.
  const float pitch = std::atan2(horizonAboveCentre, focal_);
  forward_ = {0.0f, -std::sin(pitch), std::cos(pitch)};
  up_ = {0.0f, std::cos(pitch), std::sin(pitch)};
  eye_ = {0.5f * width_, values_.eyeHeight, 0.0f};
}

// The result is a snapshot: after a change of settings or photograph the caller needs a new
// camera.
PhotoCamera PhotoCamera::OfDesign() {
  const Settings* settings = Settings::Global();
  const PhotoCameraValues values =
      settings ? PhotoCameraValues::Of(*settings) : PhotoCameraValues{};
  const BackPicture* photo = PhotoObject::Photo();
  return PhotoCamera(values, photo ? photo->FrameWidth() : BackPicture::FrameWidthOf(4.0f / 3.0f),
                     BackPicture::kFrameDepth);
}

// The share counts down from the top but z counts up from the bottom, so 0.25 gives three quarters
// of the depth.
float PhotoCamera::HorizonZ() const { return depth_ * (1.0f - values_.horizon); }

bool PhotoCamera::GroundPoint(float x, float z, Point3& ground) const {
  if (!std::isfinite(x) || !std::isfinite(z)) return false;
  const Point3 right{1.0f, 0.0f, 0.0f};
  const Point3 ray = right * (x - 0.5f * width_) + up_ * (z - 0.5f * depth_) + forward_ * focal_;
  // Only a falling ray meets the ground; the negated test turns away NaN as well.
  if (!(ray.y < 0.0f)) return false;
  // Eye height over the ray's drop: an eye at 60 and a ray.y of -0.5 give 120.
  const float t = -eye_.y / ray.y;
  const Point3 hit = eye_ + ray * t;
  const float dx = hit.x - eye_.x;
  const float dz = hit.z - eye_.z;
  if (!(dx * dx + dz * dz <= kMaxGroundDistance * kMaxGroundDistance)) return false;
  ground = {hit.x, 0.0f, hit.z};
  return true;
}

bool PhotoCamera::FramePoint(const Point3& p, Point3& frame, float* depth) const {
  const Point3 q = p - eye_;
  const float cz = Dot(q, forward_);
  if (!(cz >= kNearDepth)) return false;
  const float scale = focal_ / cz;
  frame = {0.5f * width_ + q.x * scale, 0.0f, 0.5f * depth_ + Dot(q, up_) * scale};
  if (depth) *depth = cz;
  return true;
}

float PhotoCamera::FrameScaleAt(float depth) const { return focal_ / std::max(depth, kNearDepth); }

Box3 PhotoCamera::FrameBoxOf(const Box3& world) const {
  Box3 frame;
  if (world.IsEmpty()) return frame;
  Point3 corners[8];
  world.GetCorners(corners);
  bool seen = false;
  for (const Point3& corner : corners) {
    const Point3 q = corner - eye_;
    const float cz = Dot(q, forward_);
    // One corner in front of the eye is enough. Those behind are projected at kNearDepth, which
    // throws them far outwards, and the clipping below cuts off the excess.
    if (cz >= kNearDepth) seen = true;
    const float scale = focal_ / std::max(cz, kNearDepth);
    frame.AddPoint({0.5f * width_ + q.x * scale, 0.0f, 0.5f * depth_ + Dot(q, up_) * scale});
  }
  if (!seen) return Box3{};
  frame.minX = std::max(frame.minX, 0.0f);
  frame.maxX = std::min(frame.maxX, width_);
  frame.minZ = std::max(frame.minZ, 0.0f);
  frame.maxZ = std::min(frame.maxZ, depth_);
  // A box beside the picture ends up inverted by the clipping: 120 to 150 in a frame 100 wide
  // becomes 120 to 100.
  if (frame.minX >= frame.maxX || frame.minZ >= frame.maxZ) return Box3{};
  return frame;
}

Matrix PhotoCamera::View() const {
  const Point3 right{1.0f, 0.0f, 0.0f};
  const Point3 axes[3] = {right, up_, forward_};
  Matrix view;
  // The axes fill the columns, since points multiply as row vectors; the last row moves the eye to
  // the origin.
  for (int c = 0; c < 3; ++c) {
    view.m[0][c] = axes[c].x;
    view.m[1][c] = axes[c].y;
    view.m[2][c] = axes[c].z;
    view.m[3][c] = -Dot(eye_, axes[c]);
  }
  return view;
}

float PhotoCamera::VerticalFieldOfView() const { return 2.0f * std::atan2(0.5f * depth_, focal_); }

Matrix PhotoCamera::Projection(float x0, float z0, float x1, float z1, float nearZ,
                               float farZ) const {
  const float halfWidth = 0.5f * (x1 - x0);
  const float halfDepth = 0.5f * (z1 - z0);
  const float centreX = 0.5f * (x0 + x1);
  const float centreZ = 0.5f * (z0 + z1);
  Matrix m;
  m.m[0][0] = focal_ / halfWidth;
  m.m[1][1] = focal_ / halfDepth;
  // Seen through the frame's centre, shifted so that the rectangle's centre is the target's.
  m.m[2][0] = (0.5f * width_ - centreX) / halfWidth;
  // With a frame 100 deep and z from 50 to 100 the shift is -1, so the view axis lands on the
  // target's lower edge.
  m.m[2][1] = (0.5f * depth_ - centreZ) / halfDepth;
  m.m[2][2] = farZ / (farZ - nearZ);
  m.m[3][2] = -nearZ * farZ / (farZ - nearZ);
  m.m[2][3] = 1.0f;
  m.m[3][3] = 0.0f;
  return m;
}

Matrix PhotoCamera::BackdropMatrix(float distance) const {
  // World inches per frame inch at that distance: a focal length of 100 seen at 400 gives 4.
  const float s = distance / focal_;
  const Point3 right{1.0f, 0.0f, 0.0f};
  const Point3 rows[3] = {right * s, forward_ * -s, up_ * s};
  // Frame (0, 0, 0) is the picture's lower left corner, half a width and half a depth from the
  // view axis.
  const Point3 origin =
      eye_ + forward_ * distance - right * (0.5f * width_ * s) - up_ * (0.5f * depth_ * s);
  Matrix m;
  for (int r = 0; r < 3; ++r) {
    m.m[r][0] = rows[r].x;
    m.m[r][1] = rows[r].y;
    m.m[r][2] = rows[r].z;
    m.m[r][3] = 0.0f;
  }
  m.m[3][0] = origin.x;
  m.m[3][1] = origin.y;
  m.m[3][2] = origin.z;
  m.m[3][3] = 1.0f;
  return m;
}

}  // namespace caldrix
