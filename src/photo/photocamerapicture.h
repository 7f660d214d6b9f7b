#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/math/box3.h"
#include "objects/resref.h"
#include "photo/photocamera.h"

namespace caldrix {

class Object;
class PlanShapeRenderGeom;
class Texture;

// What an object with a 3D drawing shows over the photograph: its drawing seen through the
// photo camera, rendered off screen (lit as the photograph's day or night asks, by the photo
// lights too, the ground left out) at about the photograph's own resolution, and laid over the
// photo frame where it shows. The picture is kept until its inputs change, so the plan draws a
// quad; the renders happen between frames (an update, a frame hook), never inside a pass. UI
// thread only.
class PhotoCameraPicture {
 public:
  // The largest side of a picture (pixels).
  static constexpr int kMaxSide = 2048;
  // Alpha (of 255) from which a pixel counts as drawn: picks and the drawn box.
  static constexpr uint8_t kCoveredAlpha = 24;

  PhotoCameraPicture();
  ~PhotoCameraPicture();
  PhotoCameraPicture(const PhotoCameraPicture&) = delete;
  PhotoCameraPicture& operator=(const PhotoCameraPicture&) = delete;

  // Makes the picture of `worldBox` (the drawing's bounds in the world) through `camera`,
  // with `queue` queueing the drawing for the current pass, unless the last picture was made
  // of the same inputs: the same `revision` (the owner's: it changes whenever the drawing
  // does), camera, lighting and photo lights. `self`, when it is a photo light, is not lit
  // twice. Without a render device it keeps no picture. True when it rendered.
  bool Refresh(const PhotoCamera& camera, const Box3& worldBox, uint64_t revision,
               const Object* self, const std::function<void()>& queue);
  // Forgets the picture (the owner is not drawn).
  void Reset();

  bool HasPicture() const { return texture_.get() != nullptr; }
  // The frame rectangle the picture covers (empty without a picture).
  const Box3& FrameRect() const { return rect_; }
  // The frame rectangle of its drawn pixels (empty when nothing was drawn).
  const Box3& DrawnBox() const { return drawn_; }
  // Whether frame point (x, z) falls on a drawn pixel of the picture.
  bool Covers(float x, float z) const;
  // The picture's alpha at pixel (x, y) from its top left (0 outside), for tests.
  uint8_t AlphaAt(int x, int y) const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The mean brightness (0 to 1, sRGB) of the drawn pixels, for tests of the lighting.
  float DrawnBrightness() const { return brightness_; }

  // Queues the picture for the current plan pass at `planDepth` (larger depths draw first),
  // over the frame rectangle `at` (the rectangle it was made for, or where its owner stands
  // now while a drag waits for the next picture).
  void Draw(const Box3& at, float planDepth);

 private:
  struct Inputs {
    uint64_t revision = 0;
    PhotoCameraValues camera;
    float frameWidth = 0.0f;
    float pixelsPerInch = 0.0f;
    Box3 rect;
    int32_t timeOfDay = 0;
    uint32_t ambient = 0;
    bool lightsOn = false;
    uint64_t lightsRevision = 0;
    float sunAngles[2] = {0.0f, 0.0f};
    friend bool operator==(const Inputs&, const Inputs&) = default;
  };

  Inputs inputs_;
  bool made_ = false;
  ResRef<Texture> texture_;
  std::shared_ptr<PlanShapeRenderGeom> geom_;
  Box3 geomRect_;
  Box3 rect_;
  Box3 drawn_;
  int width_ = 0;
  int height_ = 0;
  float brightness_ = 0.0f;
  std::vector<uint8_t> alpha_;
};

}  // namespace caldrix
