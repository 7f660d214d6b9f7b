#include "render/pathtracer/integrator/denoiser.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>

#include "render/pathtracer/kernel/ptbsdf.h"

namespace caldrix {

namespace {

// The B3-spline taps of the a-trous kernel.
constexpr float kTaps[5] = {1.0f / 16.0f, 1.0f / 4.0f, 3.0f / 8.0f, 1.0f / 4.0f, 1.0f / 16.0f};
// Edge stopping. Colour: a Gaussian in the luminance difference (tone-compressed) whose width
// is kColourSigma local noise deviations (measured over 5 x 5 pixels of the input), so flat
// regions average whatever their noise while real edges of the lighting stay; each pass
// narrows it by kNoiseDecay, as its input is that much less noisy. Albedo: a spread of 0.1.
// Normals: the cosine to the 64th power. Depth: a difference of kDepthSigma times what the
// surface's slope explains over that distance. The constants were tuned against many-sample
// references of small garden scenes.
constexpr float kColourSigma = 4.0f;
constexpr int kNoiseRadius = 2;
constexpr float kNoiseDecay = 0.2f;
constexpr float kNoiseFloor = 1e-4f;
constexpr float kAlbedoSigma = 0.1f;
constexpr float kNormalPower = 64.0f;
static_assert(kNormalPower == 64.0f, "NormalWeight squares six times");
constexpr float kDepthSigma = 1.0f;
constexpr float kDepthFloor = 1e-3f;  // relative to the depth
// The overall brightness is kept: the filtered picture is scaled to the input's mean
// luminance, within these bounds (beyond them the input is too odd to trust the mean).
constexpr double kMinRescale = 0.5;
constexpr double kMaxRescale = 2.0;

float Compress(float value) { return value / (1.0f + value); }

float Luminance(const float* c) { return PtLuminance({c[0], c[1], c[2]}); }

// The cosine raised to kNormalPower (64) by six squarings: the filter asks it of every tap.
float NormalWeight(float cosine) {
  float w = std::max(cosine, 0.0f);
  for (int i = 0; i < 6; ++i) w *= w;
  return w;
}

double MeanLuminance(const std::vector<float>& rgb) {
  double sum = 0.0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) sum += Luminance(&rgb[i]);
  return rgb.empty() ? 0.0 : sum / static_cast<double>(rgb.size() / 3);
}

}  // namespace

bool Denoiser::Create(int width, int height) {
  buffer_.clear();
  width_ = height_ = 0;
  if (width < 1 || height < 1) return false;
  width_ = width;
  height_ = height;
  buffer_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0.0f);
  return true;
}

bool Denoiser::Execute(std::string* error) {
  if (buffer_.empty()) {
    if (error) *error = "the filter has no image";
    return false;
  }
  for (float& value : buffer_)
    if (!std::isfinite(value) || value < 0.0f) value = 0.0f;
  const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  const double inputMean = MeanLuminance(buffer_);
  auto rows = [&](auto body) {
    tbb::parallel_for(tbb::blocked_range<int>(0, height_, 8),
                      [&](const tbb::blocked_range<int>& range) {
                        for (int y = range.begin(); y < range.end(); ++y) body(y);
                      });
  };

  // Tone-compressed luminance, its local noise (deviation over 5 x 5) and the depth slope.
  std::vector<float> luminance(count);
  for (size_t i = 0; i < count; ++i) luminance[i] = Compress(Luminance(&buffer_[i * 3]));
  std::vector<float> deviation(count);
  std::vector<float> slope(count, 0.0f);
  rows([&](int y) {
    for (int x = 0; x < width_; ++x) {
      double sum = 0.0;
      double squares = 0.0;
      int n = 0;
      for (int j = -kNoiseRadius; j <= kNoiseRadius; ++j) {
        for (int i = -kNoiseRadius; i <= kNoiseRadius; ++i) {
          const int sx = x + i;
          const int sy = y + j;
          if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
          const float l = luminance[static_cast<size_t>(sy) * width_ + sx];
          sum += l;
          squares += static_cast<double>(l) * l;
          ++n;
        }
      }
      const double mean = sum / n;
      const size_t at = static_cast<size_t>(y) * width_ + x;
      deviation[at] = static_cast<float>(std::sqrt(std::max(squares / n - mean * mean, 0.0)));
      if (depth_) {
        auto d = [&](int sx, int sy) {
          sx = std::clamp(sx, 0, width_ - 1);
          sy = std::clamp(sy, 0, height_ - 1);
          return depth_[static_cast<size_t>(sy) * width_ + sx];
        };
        slope[at] =
            std::max(std::fabs(d(x + 1, y) - d(x - 1, y)), std::fabs(d(x, y + 1) - d(x, y - 1))) *
            0.5f;
      }
    }
  });

  std::vector<float> source = buffer_;
  std::vector<float> sourceLuminance = luminance;
  float noiseScale = 1.0f;
  for (int pass = 0, step = 1; pass < kPasses; ++pass, step *= 2) {
    rows([&](int y) {
      for (int x = 0; x < width_; ++x) {
        const size_t p = static_cast<size_t>(y) * width_ + x;
        const float colourScale = 1.0f / (kColourSigma * deviation[p] * noiseScale + kNoiseFloor);
        float sum[3] = {0.0f, 0.0f, 0.0f};
        float total = 0.0f;
        for (int j = -2; j <= 2; ++j) {
          const int sy = y + j * step;
          if (sy < 0 || sy >= height_) continue;
          for (int i = -2; i <= 2; ++i) {
            const int sx = x + i * step;
            if (sx < 0 || sx >= width_) continue;
            const size_t q = static_cast<size_t>(sy) * width_ + sx;
            const float difference = (sourceLuminance[q] - sourceLuminance[p]) * colourScale;
            float w = kTaps[i + 2] * kTaps[j + 2] * std::exp(-difference * difference);
            if (albedo_) {
              float a = 0.0f;
              for (int c = 0; c < 3; ++c) {
                const float d = albedo_[q * 3 + c] - albedo_[p * 3 + c];
                a += d * d;
              }
              w *= std::exp(-a / (kAlbedoSigma * kAlbedoSigma));
            }
            if (normals_) {
              w *= NormalWeight(normals_[q * 3] * normals_[p * 3] +
                                normals_[q * 3 + 1] * normals_[p * 3 + 1] +
                                normals_[q * 3 + 2] * normals_[p * 3 + 2]);
            }
            if (depth_) {
              const float distance = static_cast<float>(step * std::max(std::abs(i), std::abs(j)));
              const float allowed =
                  kDepthSigma * slope[p] * distance + kDepthFloor * std::fabs(depth_[p]) + 1e-6f;
              w *= std::exp(-std::fabs(depth_[q] - depth_[p]) / allowed);
            }
            for (int c = 0; c < 3; ++c) sum[c] += w * source[q * 3 + c];
            total += w;
          }
        }
        // The centre always weighs in, so the total is never 0.
        for (int c = 0; c < 3; ++c) buffer_[p * 3 + c] = sum[c] / total;
      }
    });
    source = buffer_;
    for (size_t i = 0; i < count; ++i) sourceLuminance[i] = Compress(Luminance(&source[i * 3]));
    noiseScale *= kNoiseDecay;
  }

  const double outputMean = MeanLuminance(buffer_);
  if (outputMean > 0.0 && inputMean > 0.0) {
    const auto scale =
        static_cast<float>(std::clamp(inputMean / outputMean, kMinRescale, kMaxRescale));
    for (float& value : buffer_) value *= scale;
  }
  return true;
}

}  // namespace caldrix
