#pragma once

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "persist/settings.h"

namespace caldrix {

// What a user tells of the camera that took the photograph: how high the eye stood over the
// ground (inches), where the horizon lies in the picture (a share of the picture's height from
// its top: 0 the top edge, 1 the bottom edge, below 0 above the picture) and the angle the
// picture spans across (degrees).
struct PhotoCameraValues {
  static constexpr float kDefaultEyeHeight = Settings::kDefaultPhotoEyeHeight;
  static constexpr float kDefaultHorizon = Settings::kDefaultPhotoHorizon;
  static constexpr float kDefaultFieldOfView = Settings::kDefaultPhotoFieldOfView;
  // A photograph needs some ground below its horizon and an eye above the ground; the lens
  // limits are those of ordinary cameras.
  static constexpr float kMinEyeHeight = 12.0f;
  static constexpr float kMaxEyeHeight = 4000.0f;
  static constexpr float kMinHorizon = -1.0f;
  static constexpr float kMaxHorizon = 0.95f;
  static constexpr float kMinFieldOfView = 10.0f;
  static constexpr float kMaxFieldOfView = 120.0f;

  float eyeHeight = kDefaultEyeHeight;
  float horizon = kDefaultHorizon;
  float fieldOfView = kDefaultFieldOfView;

  // The values within their limits (a value that is no number takes its default); `clamped`,
  // when given, tells whether any value had to change.
  PhotoCameraValues Clamped(bool* clamped = nullptr) const;
  // The design settings "PhotoEyeHeight", "PhotoHorizon" and "PhotoFieldOfView", as stored.
  static PhotoCameraValues Of(const Settings& settings);
  void ApplyTo(Settings& settings) const;

  friend bool operator==(const PhotoCameraValues&, const PhotoCameraValues&) = default;
};

// The camera of a photo design: the photograph seen as the picture of a pinhole camera
// standing on level ground, turned neither left nor right and not rolled. It ties the photo
// frame (x across the picture from its left edge, z up it from its bottom edge, in the frame's
// inches; BackPicture gives its size) to the real ground in front of the eye: the eye stands
// over (frame width / 2, 0, 0) looking along +z, so that an unturned model shows its front (-z)
// to the camera. World lengths are inches. A plain value; any thread.
class PhotoCamera {
 public:
  // Ground points farther than this from the eye count as lying on the horizon.
  static constexpr float kMaxGroundDistance = 40000.0f;
  // Points nearer the eye's plane than this are not seen.
  static constexpr float kNearDepth = 1.0f;

  PhotoCamera(const PhotoCameraValues& values, float frameWidth, float frameDepth);
  // The camera of the open design: the design's settings (clamped) over the installed
  // photograph's frame; the default values and a 4:3 frame where either is missing.
  static PhotoCamera OfDesign();

  const PhotoCameraValues& values() const { return values_; }
  float frameWidth() const { return width_; }
  float frameDepth() const { return depth_; }
  Point3 Eye() const { return eye_; }
  Point3 Forward() const { return forward_; }
  Point3 Up() const { return up_; }
  // The distance of the picture plane in frame inches (the focal length in the frame's units).
  float FocalLength() const { return focal_; }
  // The frame's z of the horizon line (above the frame's depth when the camera looks down so
  // far that the horizon is out of the picture).
  float HorizonZ() const;

  // The ground point (y 0) seen at frame point (x, z). False at or above the horizon, and
  // where the ground lies farther than kMaxGroundDistance.
  bool GroundPoint(float x, float z, Point3& ground) const;
  // Where the world point `p` shows in the frame (y 0) and its depth along the view axis
  // (inches). False for points nearer the eye's plane than kNearDepth (behind the eye).
  bool FramePoint(const Point3& p, Point3& frame, float* depth = nullptr) const;
  // Frame inches per world inch of something at `depth` from the eye along the view axis.
  float FrameScaleAt(float depth) const;
  // The frame rectangle that the world box's projection covers, clipped to the frame (y 0):
  // empty when the box lies wholly behind the eye or outside the picture. Corners behind the
  // eye's plane count as seen at kNearDepth.
  Box3 FrameBoxOf(const Box3& world) const;

  // The camera's view matrix.
  Matrix View() const;
  // The vertical field of view of the whole picture (radians).
  float VerticalFieldOfView() const;
  // The projection that fills its target with the frame rectangle x0..x1, z0..z1 (x0 < x1,
  // z0 < z1) as the photograph shows it; depth `nearZ` maps to 0 and `farZ` to 1.
  Matrix Projection(float x0, float z0, float x1, float z1, float nearZ, float farZ) const;
  // The frame's plane stood upright in front of the eye at `distance` along the view axis,
  // scaled so that the eye sees every frame point where the photograph shows it: frame
  // (x, 0, z) goes to the world point seen at (x, z); a frame y lifts towards the eye.
  Matrix BackdropMatrix(float distance) const;

 private:
  PhotoCameraValues values_;
  float width_;
  float depth_;
  float focal_;
  Point3 eye_;
  Point3 forward_;
  Point3 up_;
};

}  // namespace caldrix
