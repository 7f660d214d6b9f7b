/*
 * Turns a bloom amount into a threshold and weights, then runs the passes that build the glow from
 * the scene colour. Draw sends the bright parts into the first chain level, shrinks them level by
 * level, and blends them back up and onto the scene colour. All passes share BloomShader's
 * constant buffer, which is rewritten before each one, so upload and draw must stay paired.
 */
#include "render/shaders/post/bloom.h"

#include <algorithm>
#include <cmath>

#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr int kShaderBloom = 60;
constexpr int kShaderBloomDown = 175;
constexpr int kShaderBloomUp = 176;
// A set this small in either dimension gets no bloom: its chain would be mostly 1x1 levels.
constexpr int kSmallestBloomSet = 256;

void Upload(const gpu::Buffer& buffer, const BloomParms& parms) {
  if (buffer) gpu::UpdateBuffer(buffer, 0, &parms, sizeof(parms));
}

// A size of 0 counts as 1, which avoids a division by zero.
float Inverse(int size) { return 1.0f / static_cast<float>(std::max(size, 1)); }

}  // namespace

BloomStrength MakeBloomStrength(float amount, int setWidth, int setHeight) {
  BloomStrength strength;
  // The comparison is negated because any comparison with NaN is false, so NaN ends up here too.
  if (!(amount >= -99.99999f) || setWidth < kSmallestBloomSet || setHeight < kSmallestBloomSet)
    return strength;
  // Maps -100..100 to 0..1 and caps larger amounts. Amount 0 gives d 0.5, threshold 1, up weight
  // 0.7 and final weight 0.01; amount 100 gives d 1, threshold 0.2, up weight 0.9 and final weight
  // 0.04.
  const float d = std::min((amount + 100.0f) / 100.0f * 0.5f, 1.0f);
  strength.on = true;
  strength.threshold = std::max(2.0f * (1.0f - d), 0.2f);
  strength.upWeight = 0.39999998f * d + 0.5f;
  strength.finalWeight = d * 0.02f;
  // The extra factor is 1 at d 0.5, so the final weight grows faster from there without a jump.
  if (d > 0.5f) strength.finalWeight *= 2.0f * d;
  return strength;
}

BloomStepShader::BloomStepShader(int index, std::string sourceFile)
    : PostProcessShader(index, std::move(sourceFile)) {}

void BloomStepShader::Apply(const gpu::View& target, const gpu::View& source,
                            const gpu::Buffer& bloomBuffer, int targetWidth, int targetHeight,
                            int sourceWidth, int sourceHeight, float weight) {
  Upload(bloomBuffer, {Inverse(sourceWidth), Inverse(sourceHeight), weight, 0.0f});
  InPassOfSize(targetWidth, targetHeight, [&] {
    // Binds the caller's buffer at binding 1, since the values were uploaded there and not into
    // this shader's own buffer.
    if (bloomBuffer) gpu::BindUniformBuffer(1, bloomBuffer, 0, sizeof(BloomParms));
    DrawTriangle(target, source, SamplerKind::kLinearClamp);
    gpu::SetRenderTargets({}, nullptr);
  });
}

BloomDownShader::BloomDownShader()
    : BloomStepShader(kShaderBloomDown, "data\\shaders\\bloomdown.glsl") {}

BloomUpShader::BloomUpShader() : BloomStepShader(kShaderBloomUp, "data\\shaders\\bloomup.glsl") {}

BloomShader::BloomShader() : PostProcessShader(kShaderBloom, "data\\shaders\\bloom.glsl") {}

bool BloomShader::IsEnabled() const {
  const RenderPass* pass = CurrentPass();
  return pass && pass->kind == kPassPerspective &&
         (pass->options.passSwitches & kEffectBloom) != 0 && PostProcessShader::IsEnabled();
}

void BloomShader::BrightPass(const gpu::View& target, const gpu::View& sceneColour, int sourceWidth,
                             int sourceHeight, int targetWidth, int targetHeight, float threshold) {
  Upload(constantBuffer, {Inverse(sourceWidth), Inverse(sourceHeight), threshold, 0.0f});
  InPassOfSize(targetWidth, targetHeight, [&] {
    DrawTriangle(target, sceneColour, SamplerKind::kLinearClamp);
    gpu::SetRenderTargets({}, nullptr);
  });
}

void BloomShader::Draw() {
  if (!IsEnabled()) return;
  RenderPass* pass = CurrentPass();
  if (!pass->targetSet) return;
  RenderTargetSet& set = *pass->targetSet;
  const BloomStrength strength =
      MakeBloomStrength(static_cast<float>(pass->options.bloom), set.width, set.height);
  BloomDownShader* down = GetBloomDownShader();
  BloomUpShader* up = GetBloomUpShader();
  // Settled before the first pass, so the scene colour is never left with a half-built bloom.
  if (!strength.on || !down || !up) return;
  auto& chain = set.Reduction();
  BrightPass(chain[0].renderTargetView, set.sceneColour.shaderResourceView, set.width, set.height,
             chain[0].width, chain[0].height, strength.threshold);
  for (size_t k = 1; k < chain.size(); ++k)
    down->Apply(chain[k].renderTargetView, chain[k - 1].shaderResourceView, constantBuffer,
                chain[k].width, chain[k].height, chain[k - 1].width, chain[k - 1].height, 0.0f);
  // Runs from the smallest level to the largest, each step reading what the one before has
  // blended. With four levels the order is 3 to 2, 2 to 1, 1 to 0; level 0 then goes onto the
  // scene colour below.
  for (size_t k = chain.size() - 1; k > 0; --k)
    up->Apply(chain[k - 1].renderTargetView, chain[k].shaderResourceView, constantBuffer,
              chain[k - 1].width, chain[k - 1].height, chain[k].width, chain[k].height,
              strength.upWeight);
  up->Apply(set.sceneColour.renderTargetView, chain[0].shaderResourceView, constantBuffer,
            set.width, set.height, chain[0].width, chain[0].height, strength.finalWeight);
}

BloomShader* GetBloomShader() { return dynamic_cast<BloomShader*>(GetShader(kShaderBloom)); }
BloomDownShader* GetBloomDownShader() {
  return dynamic_cast<BloomDownShader*>(GetShader(kShaderBloomDown));
}
BloomUpShader* GetBloomUpShader() {
  return dynamic_cast<BloomUpShader*>(GetShader(kShaderBloomUp));
}

}  // namespace caldrix
