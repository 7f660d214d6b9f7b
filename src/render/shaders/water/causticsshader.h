#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gpu.h"
#include "render/shaders/lights/sunlight.h"

namespace caldrix {

// The pass switch that turns caustics on.
inline constexpr uint32_t kEffectCaustics = 0x1000;

// Which caustics frames show at animation time `seconds`: twelve a second, looping over
// `frameCount` (at least 1), the next one and how far the picture has blended towards it.
struct CausticsFrames {
  float current = 0.0f;
  float next = 0.0f;
  float blend = 0.0f;
};
CausticsFrames CausticsFramesAt(float seconds, int frameCount);

// The names of the caustics frames present: "data\effect\caustics\caustics00.dds" on, up to
// the first number missing (asked of `exists`).
std::vector<std::string> CausticsFrameNames(bool (*exists)(const std::string& path));

// The light pattern that sunlight focused by waves throws under water, in screen space: for
// each pixel of the scene its intensity (by the ground position and how much the surface
// faces up) goes into the alpha channel of the scene's colour copy, which the pool water then
// adds to what it refracts. Drawn by the pool surfaces' draw, not by the frame loop. Without
// frames, or with the pass's caustics switched off, the copy's alpha is cleared.
class CausticsShader : public FullScreenShader {
 public:
  CausticsShader();
  void Draw() override;
  // True when the last draw wrote caustics (the pool water then reads them).
  bool drew = false;
  int frameCount() const { return frameCount_; }

 private:
  bool LoadFrames();
  std::shared_ptr<const platform::gpu::View> frames_;
  int frameCount_ = 0;
  bool framesTried_ = false;
};

CausticsShader* GetCausticsShader();

}  // namespace caldrix
