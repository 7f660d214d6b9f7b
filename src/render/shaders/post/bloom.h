#pragma once

#include "platform/gpu.h"
#include "render/shaders/post/postprocess.h"

namespace caldrix {

// The bloom constant block (binding 1, 16 bytes), shared by the bright, down and up passes.
struct BloomParms {
  float inverseWidth;   // 1 / source width
  float inverseHeight;  // 1 / source height
  float value;          // threshold of the bright pass, weight of an up pass
  float reserved;
};
static_assert(sizeof(BloomParms) == 16);

// What a bloom amount (-100..100) asks of the chain.
struct BloomStrength {
  bool on = false;
  float threshold = 0.0f;    // brightness a pixel must pass to bloom
  float upWeight = 0.0f;     // blend weight of each up pass inside the chain
  float finalWeight = 0.0f;  // blend weight of the last up pass onto the scene colour
};
// Off at -100 and below, for a set of 255 pixels or less either way, and for an amount that is
// not a number (a damaged design).
BloomStrength MakeBloomStrength(float amount, int setWidth, int setHeight);

// One blurring step of the bloom chain: draws `source` into `target` (of `targetWidth` x
// `targetHeight`) through the bloom shader's constant buffer; a target size other than the
// current pass's is drawn in a temporary pass of that size.
class BloomStepShader : public PostProcessShader {
 public:
  BloomStepShader(int index, std::string sourceFile);
  void Apply(const platform::gpu::View& target, const platform::gpu::View& source,
             const platform::gpu::Buffer& bloomBuffer, int targetWidth, int targetHeight,
             int sourceWidth, int sourceHeight, float weight);
};

// A 4x4 box down-sampling into a level half the size.
class BloomDownShader : public BloomStepShader {
 public:
  BloomDownShader();
};

// A tent up-sampling blended over the next larger level by the given weight.
class BloomUpShader : public BloomStepShader {
 public:
  BloomUpShader();
};

// Extracts the bright parts of the scene colour into the first level of the set's reduction
// chain, blurs them down and up the chain and adds the result back onto the scene colour.
// Drawn by the frame in its post-processing range, in 3D passes with the bloom effect.
class BloomShader : public PostProcessShader {
 public:
  BloomShader();
  bool IsEnabled() const override;
  void Draw() override;
  // The scene colour's bright parts (above `threshold`) into `target` of the given size.
  void BrightPass(const platform::gpu::View& target, const platform::gpu::View& sceneColour,
                  int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                  float threshold);
};

BloomShader* GetBloomShader();
BloomDownShader* GetBloomDownShader();
BloomUpShader* GetBloomUpShader();

}  // namespace caldrix
