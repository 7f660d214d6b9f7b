#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "platform/gpu.h"
#include "render/device/rendertarget.h"

namespace caldrix {

class RenderPass;

// One volume of the global illumination: a 2D texture array (x across, z down, one layer per
// step in y) read by the lighting programs and written through its unordered-access view.
struct GiVolume {
  platform::gpu::Texture texture;
  platform::gpu::View shaderView;
  platform::gpu::View accessView;
};

// What one frame of a pass with global illumination does.
struct GiFrame {
  bool restart = false;  // the sums start again from nothing (targets cleared)
  int ray = -1;          // the ray this frame adds; -1 once the light is complete
};

// The live global illumination of the 3D view. Before a pass draws, the scene is voxelised
// into a coarse volume over the design (the voxelisation pass: mask 4, queued through the
// frame queue), which the sun then lights. Each frame of the pass adds one gathering ray per
// pixel: from the pixel's surface along one direction of a sequence spread evenly over the
// sphere, the light of the first lit voxel it meets; the sums give the light the surfaces
// receive from lit surfaces around them (walls, the ground), which the sun lighting adds in
// proportion to `strength`. The sums restart whenever the view is laid out anew (another pass
// number), the picture changes size or `BeginPass` is called (the design or its environment
// changed). Owned by the device; exists only on devices of the Direct3D 11 class. UI thread.
class GlobalIllumination {
 public:
  GlobalIllumination();
  ~GlobalIllumination();
  GlobalIllumination(const GlobalIllumination&) = delete;
  GlobalIllumination& operator=(const GlobalIllumination&) = delete;

  // Rays gathered before the light is complete, by "GIQual" (0 fast, 1 normal, 2 best; other
  // values as the nearest).
  static int MaxRays(int quality);
  // Voxels of the volume along x, y and z by "GIQual".
  static std::array<int, 3> VolumeVoxels(int quality);
  // Unit direction of ray `index`: every run of the first rays covers the sphere evenly.
  static Point3 RayDirection(int index);
  // Whether `pass` gathers global illumination: a 3D view or final picture (kind 2, mask 1 or
  // 2) with the effect switch 0x80 on.
  static bool Applies(const RenderPass& pass);

  // Restarts the accumulation: the next frame of a pass with global illumination clears its
  // sums, voxelises and lights the volume anew and takes that pass's camera.
  void BeginPass();
  // Moves the state on by one frame of the pass numbered `passNumber`, `width` x `height`
  // pixels, that completes after `maxRays` rays, and says what that frame does.
  GiFrame NextFrame(uint32_t passNumber, int width, int height, int maxRays);
  // True once after each `BeginPass` (and at first): the volume is to be voxelised and lit
  // again, which restarts the sums too.
  bool TakeVolumeRebuild();
  // The volume taken for rebuilding could not be made: the next frames try again, at most
  // `kVolumeRetries` times before the next `BeginPass`.
  void VolumeBuildFailed();
  static constexpr int kVolumeRetries = 2;
  // The direction towards the sun of the pass about to draw: another sun than the volume was
  // lit by (the hour or the place changed) restarts as `BeginPass` does.
  void NoteSun(const Point3& towardsSun);

  // Frame stages, on the device's context. Before the pass's shaders, once the sun's cascades
  // are rendered: voxelises what `queue` queues in the voxelisation pass and lights the volume
  // when a restart asked for it. `sunShadows`: the cascades hold this frame's shadows.
  void PrepareVolume(const RenderPass& pass, const std::function<void()>& queue, bool sunShadows);
  // Between the G-buffer and the lighting: adds this frame's ray and resolves the lighting
  // texture, which the sun lighting reads.
  void AddRay(RenderPass& pass);
  // After a picture rendered for a file: its screen-size buffers are let go unless they have
  // the size of the view's last frame, so that a large picture does not keep them.
  void EndPicture();

  // The box the volume covers; empty: the terrain's lot, from 120 below the ground to 720
  // above it.
  Box3 volumeBox;
  float strength = 1.0f;

  // What the programs read (uploaded by the GI shaders): the world-to-volume matrix (0..1
  // across the box) of the rays, the volume-to-world matrix of the sun's pass, the ray's
  // steps per voxel and reach in voxels, where along its first step it starts, its index and
  // direction.
  Matrix rayMatrix;
  Matrix sunMatrix;
  float rayParams[2] = {2.0f, 64.0f};
  float rayOffset = 0.0f;
  int32_t rayIndex = 0;
  Point3 rayDirection{0.0f, 1.0f, 0.0f};
  bool sunShadowsValid = false;

  // The sums of the rays (light x cosine, count in alpha) and the light resolved from them.
  RenderTarget accumulation;
  RenderTarget lighting;
  GiVolume albedoVolume;  // alpha 1 where a surface lies
  GiVolume normalVolume;  // n * 0.5 + 0.5
  GiVolume litVolume;     // the light each surface voxel sends back

 private:
  bool MakeTargets(int width, int height);
  bool MakeVolumes(const std::array<int, 3>& voxels);
  Box3 CurrentVolumeBox() const;
  void Voxelize(const std::function<void()>& queue);

  bool restart_ = true;
  bool volumeStale_ = true;
  bool volumeReady_ = false;
  int volumeRetries_ = 0;
  uint32_t passNumber_ = 0;
  int width_ = 0;
  int height_ = 0;
  // The size of the last interactive frame gathered.
  int viewWidth_ = 0;
  int viewHeight_ = 0;
  int rays_ = 0;
  std::array<int, 3> voxels_{};
  Point3 sun_{0.0f, 0.0f, 0.0f};
  platform::gpu::Buffer volumeBlock_;
};

// The device's global illumination, or none (no device, or one below the Direct3D 11 class).
GlobalIllumination* GetGlobalIllumination();
// Restarts the global illumination's accumulation when it exists (`BeginPass`).
void RestartGlobalIllumination();

}  // namespace caldrix
