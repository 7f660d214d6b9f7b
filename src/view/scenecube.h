#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/gpu.h"

namespace caldrix {

class RenderPass;
class RenderProgress;
class RenderTargetSet;
class Settings;

// The scene around a point rendered into the six faces of a cube (the faces in the cube's
// order +X, -X, +Y, -Y, +Z, -Z, each a 90-degree view with +Y up, the up face with -Z at its
// top and the down face with +Z), for 360-degree pictures: the cube is then unfolded by the
// 360-degree resolve. UI thread.
class SceneCubeRenderer {
 public:
  static constexpr int kFaceSize = 2048;

  // Makes the cube and the targets of one face of `faceSize` pixels a side; a failure is
  // logged and leaves the renderer without a cube (IsReady false).
  explicit SceneCubeRenderer(int faceSize = kFaceSize);
  ~SceneCubeRenderer();
  SceneCubeRenderer(const SceneCubeRenderer&) = delete;
  SceneCubeRenderer& operator=(const SceneCubeRenderer&) = delete;

  // Renders the six faces as seen from `pass`'s eye with its picture options (less the
  // effects that would differ from face to face: bloom, sun rays, the vignette and the depth
  // of field, and the automatic exposure, which `settings` has off meanwhile). `progress`
  // (optional) shows "section n of 6" and can stop the capture before the next face. False
  // when stopped or when a face could not be drawn: the cube is then not to be used.
  bool Render(const RenderPass& pass, RenderProgress* progress, Settings* settings);
  // What draws each face in place of the scene around the pass's eye: one frame of a camera
  // tour, whose own eye the face's turn looks through (the faces' pass is current and
  // `targets` are the face's). The eye of the pass is then not used. False stops the capture.
  using FaceDrawer = std::function<bool(RenderTargetSet& targets, RenderProgress* progress)>;
  void SetFaceDrawer(FaceDrawer drawer) { faceDrawer_ = std::move(drawer); }
  // Frees the targets and the cube (also done by the destructor).
  void Release();

  bool IsReady() const { return static_cast<bool>(cubeView_); }
  int FaceSize() const { return faceSize_; }
  // The whole cube, what the 360-degree resolve reads.
  const platform::gpu::View& CubeView() const { return cubeView_; }

 private:
  int faceSize_;
  FaceDrawer faceDrawer_;
  std::unique_ptr<RenderTargetSet> renderTargets_;
  platform::gpu::Texture faceTexture_;
  platform::gpu::View faceTarget_;
  platform::gpu::Texture cubeTexture_;
  platform::gpu::View cubeView_;
};

}  // namespace caldrix
