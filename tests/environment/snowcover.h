#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "environment/snowmap.h"
#include "foundation/math/point3.h"
#include "objects/object.h"
#include "persist/settings.h"
#include "platform/gpu.h"
#include "render/device/renderpass.h"
#include "render/subpasses.h"

namespace caldrix::test {

// The design's snow blockers as the snow map's pass asks for them; nothing casts shadows.
class BlockerSnowScene : public SubPassScene {
 public:
  void QueryShadowCasters(std::vector<Object*>&, const Matrix&, const Box3&, float&, float&,
                          bool) override {}
  void QueueSnowDepth() override {
    for (Object* blocker : blockers) blocker->QueueSnowBlocker();
  }
  bool RebuiltInLastUpdate() override { return false; }
  std::vector<Object*> blockers;
};

// Snow cover on at its full level, without patches or flakes, over the program's snow map of
// `scene`'s blockers, for the life of the object. Make it after the pass options: making those
// drops the global settings.
class SnowCoverOn {
 public:
  explicit SnowCoverOn(BlockerSnowScene& scene) : previous_(GetSubPassScene()) {
    settings_.LoadProgramSettings();
    settings_.AddSnow = true;
    settings_.SnowLevel = 100;
    settings_.SnowPatchSize = 0;
    settings_.Snowfall = 0;
    SetSubPassScene(&scene);
    CreateSnowMap();
  }
  ~SnowCoverOn() {
    ReleaseSnowMap();
    SetSubPassScene(previous_);
  }
  SnowCoverOn(const SnowCoverOn&) = delete;
  SnowCoverOn& operator=(const SnowCoverOn&) = delete;

  // The global settings the frames read ("AddSnow" and the rest).
  Settings& settings() { return settings_; }

  // The height of the highest surface the map holds about (x, z) (in the nine texels round
  // it, 18 inches across), the map made about the origin now; the map's floor where it holds
  // nothing.
  float TopAt(float x, float z) {
    SnowMap* map = GetSnowMap();
    RenderPass pass;
    pass.eye = {0.0f, 0.0f, 0.0f};
    map->Invalidate();
    EXPECT_TRUE(map->Update(pass));
    const platform::gpu::View* depthView = map->DepthView();
    if (!depthView) return -SnowMap::kCameraHeight;
    Point3 ndc;
    map->ViewProjection().TransformCoord(ndc, {x, 0.0f, z});
    const auto corner = [](float uv) {
      return static_cast<uint32_t>(uv * static_cast<float>(SnowMap::kEdge)) - 1;
    };
    std::array<float, 9> depth{};
    EXPECT_TRUE(platform::gpu::ReadPixels(*depthView, corner(ndc.x * 0.5f + 0.5f),
                                          corner(0.5f - ndc.y * 0.5f), 3, 3,
                                          std::as_writable_bytes(std::span(depth))));
    return SnowMap::kCameraHeight - *std::min_element(depth.begin(), depth.end()) *
                                        SnowMap::kDepthRange;
  }

 private:
  Settings settings_;
  SubPassScene* previous_;
};

}  // namespace caldrix::test
