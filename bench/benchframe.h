#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "objects/resourceregistries.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "platform/gpu.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/framerender.h"
#include "render/renderinputs.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"

namespace caldrix::bench {

// A texture of a benchmark's picture size: a render target, read through a shader view when
// asked for.
struct BenchTexture {
  BenchTexture(platform::gpu::Format format, int width, int height, bool readable) {
    CreateTextureWithViews(format, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                           &texture, &target, readable ? &view : nullptr, nullptr, false, 0,
                           nullptr, 0, 0);
  }
  platform::gpu::Texture texture;
  platform::gpu::View target;
  platform::gpu::View view;
};

// The camera of `params` at `eye`, looking at `target`.
inline void LookAt(RenderPassParams& params, const Point3& eye, const Point3& target,
                   const Point3& up) {
  params.camera.view.SetLookAt(eye, target, up);
  params.camera.world = params.camera.view;
  params.camera.world.Invert();
}

// What a benchmark's frame needs of the rest of the program.
struct BenchFrameSetup {
  // Set as the program's folder (where the data library is read from) when given.
  const char* programFolder = nullptr;
  // A file manager installed for the run, and the resource registries.
  bool files = false;
  bool registries = false;
  // Called once the file manager and registries are in, before the device is made.
  void (*registerTypes)() = nullptr;
  // The default textures released with the shaders at the end.
  bool releaseDefaultTextures = false;
};

// The file manager and the resource registries for the run, the default textures released at
// its end.
inline BenchFrameSetup WithRegistries() {
  BenchFrameSetup setup;
  setup.files = true;
  setup.registries = true;
  setup.releaseDefaultTextures = true;
  return setup;
}

// The data library of the source tree at `folder` with the file manager and the resource
// registries, and `registerTypes` (the materials, at least) called before the device is made.
inline BenchFrameSetup WithLibrary(const char* folder, void (*registerTypes)()) {
  BenchFrameSetup setup;
  setup.programFolder = folder;
  setup.files = true;
  setup.registries = true;
  setup.registerTypes = registerTypes;
  return setup;
}

// The device, its shader table and an output picture of `width` x `height` (none when 0) with
// its target set for a benchmark's whole run, and the pass the frames are drawn with. Made once,
// released before main returns, while the shader table and the other statics of the renderer still
// exist; the benchmark's own objects are released first.
class BenchFrame {
 public:
  BenchFrame(int width, int height, const BenchFrameSetup& setup = {})
      : width_(width), height_(height), setup_(setup) {
    if (setup.programFolder) platform::SetProgramFolder(setup.programFolder);
    if (setup.files) SetSuperFileMgr(&files);
    if (setup.registries) SetResourceRegistries(&registries);
    if (setup.registerTypes) setup.registerTypes();
    GetRenderInputs().environmentReady = true;
    device.Create(nullptr, 64, 64);
    CreateShaders();
    if (width > 0) {
      output = std::make_unique<BenchTexture>(platform::gpu::Format::kR8G8B8A8Unorm, width, height,
                                              false);
      targets = std::make_unique<RenderTargetSet>(width, height, &output->target, false);
    }
  }
  ~BenchFrame() {
    RenderPass::Apply(&device.DefaultPass());
    targets.reset();
    ReleaseShaders();
    if (setup_.releaseDefaultTextures) ReleaseDefaultTextures();
    if (setup_.registries) SetResourceRegistries(nullptr);
    if (setup_.files) SetSuperFileMgr(nullptr);
  }
  BenchFrame(const BenchFrame&) = delete;
  BenchFrame& operator=(const BenchFrame&) = delete;

  // An interactive perspective pass over the output: a vertical field of view of 1 radian at
  // the output's aspect, between `nearPlane` and `farPlane`, from the default camera.
  RenderPassParams Perspective(float nearPlane, float farPlane) const {
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = kRenderInteractive;
    params.targetSet = targets.get();
    params.projection.SetPerspective(1.0f, static_cast<float>(width_) / height_, nearPlane,
                                     farPlane);
    return params;
  }
  // One whole frame of `items` (none: the frame queue's) on `clear` before the timing, then one
  // each iteration, every one until the GPU is idle. False, the benchmark told, when the first
  // frame fails.
  bool TimeFrames(benchmark::State& state, RenderItems* items, uint32_t clear) {
    if (!device.RenderFrame(items, clear, nullptr)) {
      state.SkipWithError("frame failed");
      return false;
    }
    device.WaitForGpu();
    for (auto _ : state) {
      device.RenderFrame(items, clear, nullptr);
      device.WaitForGpu();
    }
    return true;
  }
  // Sets `pass` up with `params` and makes it current; frames are drawn without accumulation.
  void Use(const RenderPassParams& params) {
    pass.Setup(params);
    RenderPass::Apply(&pass);
    device.noAccumulation = true;
  }

  SuperFileMgr files;
  ResourceRegistries registries;
  RenderDevice device;
  std::unique_ptr<BenchTexture> output;
  std::unique_ptr<RenderTargetSet> targets;
  RenderPass pass;

 private:
  int width_;
  int height_;
  BenchFrameSetup setup_;
};

}  // namespace caldrix::bench
