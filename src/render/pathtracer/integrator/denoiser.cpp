#include "render/pathtracer/integrator/denoiser.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "render/pathtracer/kernel/ptbsdf.h"

namespace caldrix {

namespace {

// The B3-spline taps of the a-trous kernel.
constexpr float kTaps[5] = {1.0f / 16.0f, 1.0f / 4.0f, 3.0f / 8.0f, 1.0f / 4.0f, 1.0f / 16.0f};
// Edge stopping. Colour: a Gaussian in the luminance difference (tone-compressed) whose width
// is kColourSigma local noise deviations (measured over the 5 x 5 pixels of the input around,
// weighted by how much each lies on the same surface by the guides), so flat
// regions average whatever their noise while real edges of the lighting stay; each pass
// narrows it by kNoiseDecay, as its input is that much less noisy. Albedo: a spread of 0.1.
// Normals: the cosine to the 64th power. Depth: a difference of kDepthSigma times what the
// surface's slope explains over that distance. The constants were tuned against many-sample
// references of small garden scenes.
constexpr float kColourSigma = 4.0f;
constexpr int kNoiseRadius = 2;
static_assert(kNoiseRadius <= 2, "the depth allowances cover two rings");
constexpr float kNoiseDecay = 0.2f;
constexpr float kNoiseFloor = 1e-4f;
constexpr float kAlbedoSigma = 0.1f;
constexpr float kInverseAlbedoVariance = 1.0f / (kAlbedoSigma * kAlbedoSigma);
constexpr float kNormalPower = 64.0f;
static_assert(kNormalPower == 64.0f, "NormalWeight squares six times");
constexpr float kDepthSigma = 1.0f;
constexpr float kDepthFloor = 1e-3f;  // relative to the depth
// The overall brightness is kept: the filtered picture is scaled to the input's mean
// luminance, within these bounds (beyond them the input is too odd to trust the mean).
constexpr double kMinRescale = 0.5;
constexpr double kMaxRescale = 2.0;

float Compress(float value) { return value / (1.0f + value); }

// e^-x for x >= 0 within 0.02 %, several times cheaper than std::exp: the filter asks one of
// every tap, and its weights need no more. 2^y is split into a power of two, built in the
// float's exponent bits, and a cubic for the fraction.
float ExpNegative(float x) {
  const float y = -x * 1.44269504f;  // log2(e)
  if (!(y > -126.0f)) return 0.0f;
  auto whole = static_cast<int>(y);
  if (static_cast<float>(whole) > y) --whole;
  const float f = y - static_cast<float>(whole);
  const float fraction = 1.0f + f * (0.69606564f + f * (0.22449434f + f * 0.07944024f));
  const auto bits = static_cast<uint32_t>(whole + 127) << 23;
  float power;
  std::memcpy(&power, &bits, sizeof(power));
  return fraction * power;
}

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
  auto compressLuminance = [&](const std::vector<float>& colours) {
    rows([&](int y) {
      for (size_t i = static_cast<size_t>(y) * width_; i < static_cast<size_t>(y + 1) * width_;
           ++i)
        luminance[i] = Compress(Luminance(&colours[i * 3]));
    });
  };
  compressLuminance(buffer_);
  // The weight of neighbour `q` for pixel `p`: e^-(exponent + the guides' differences) times
  // the normals' agreement. The Gaussian stops multiply, so their exponents add: one
  // exponential a tap. The depth difference counts against `inverseAllowed`, the reciprocal of
  // the difference allowed at that tap's distance.
  auto Weight = [&](size_t p, size_t q, float exponent, float inverseAllowed) {
    if (albedo_) {
      float a = 0.0f;
      for (int c = 0; c < 3; ++c) {
        const float d = albedo_[q * 3 + c] - albedo_[p * 3 + c];
        a += d * d;
      }
      exponent += a * kInverseAlbedoVariance;
    }
    if (depth_) exponent += std::fabs(depth_[q] - depth_[p]) * inverseAllowed;
    float w = ExpNegative(exponent);
    if (normals_) {
      w *= NormalWeight(normals_[q * 3] * normals_[p * 3] +
                        normals_[q * 3 + 1] * normals_[p * 3 + 1] +
                        normals_[q * 3 + 2] * normals_[p * 3 + 2]);
    }
    return w;
  };
  // Those reciprocals for pixel `p` at 0, 1 and 2 steps of `step` pixels out.
  auto DepthAllowances = [&](size_t p, int step, const std::vector<float>& slopes,
                             float inverseAllowed[3]) {
    for (int ring = 0; ring < 3; ++ring)
      inverseAllowed[ring] =
          depth_ ? 1.0f / (kDepthSigma * slopes[p] * static_cast<float>(step * ring) +
                           kDepthFloor * std::fabs(depth_[p]) + 1e-6f)
                 : 0.0f;
  };
  std::vector<float> deviation(count);
  std::vector<float> slope(count, 0.0f);
  if (depth_) {
    rows([&](int y) {
      auto d = [&](int sx, int sy) {
        sx = std::clamp(sx, 0, width_ - 1);
        sy = std::clamp(sy, 0, height_ - 1);
        return depth_[static_cast<size_t>(sy) * width_ + sx];
      };
      for (int x = 0; x < width_; ++x)
        slope[static_cast<size_t>(y) * width_ + x] =
            std::max(std::fabs(d(x + 1, y) - d(x - 1, y)), std::fabs(d(x, y + 1) - d(x, y - 1))) *
            0.5f;
    });
  }
  // The noise is measured among the neighbours of the same surface (by the guides), so that
  // the edges of small objects do not pass for noise and get blurred.
  rows([&](int y) {
    for (int x = 0; x < width_; ++x) {
      const size_t p = static_cast<size_t>(y) * width_ + x;
      double sum = 0.0;
      double squares = 0.0;
      double total = 0.0;
      float inverseAllowed[3];
      DepthAllowances(p, 1, slope, inverseAllowed);
      for (int j = -kNoiseRadius; j <= kNoiseRadius; ++j) {
        for (int i = -kNoiseRadius; i <= kNoiseRadius; ++i) {
          const int sx = x + i;
          const int sy = y + j;
          if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
          const size_t q = static_cast<size_t>(sy) * width_ + sx;
          const float w = Weight(p, q, 0.0f, inverseAllowed[std::max(std::abs(i), std::abs(j))]);
          const float l = luminance[q];
          sum += w * l;
          squares += static_cast<double>(w) * l * l;
          total += w;
        }
      }
      const double mean = sum / total;
      deviation[p] = static_cast<float>(std::sqrt(std::max(squares / total - mean * mean, 0.0)));
    }
  });

  // Each pass reads `source` and writes `target`; the two then change places.
  std::vector<float> source = buffer_;
  std::vector<float> target(buffer_.size());
  std::vector<float>& sourceLuminance = luminance;
  float noiseScale = 1.0f;
  for (int pass = 0, step = 1; pass < kPasses; ++pass, step *= 2) {
    rows([&](int y) {
      for (int x = 0; x < width_; ++x) {
        const size_t p = static_cast<size_t>(y) * width_ + x;
        const float colourScale = 1.0f / (kColourSigma * deviation[p] * noiseScale + kNoiseFloor);
        float inverseAllowed[3];
        DepthAllowances(p, step, slope, inverseAllowed);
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
            const float w = kTaps[i + 2] * kTaps[j + 2] *
                            Weight(p, q, difference * difference,
                                   inverseAllowed[std::max(std::abs(i), std::abs(j))]);
            for (int c = 0; c < 3; ++c) sum[c] += w * source[q * 3 + c];
            total += w;
          }
        }
        // The centre always weighs in, so the total is never 0.
        for (int c = 0; c < 3; ++c) target[p * 3 + c] = sum[c] / total;
      }
    });
    std::swap(source, target);
    compressLuminance(source);
    noiseScale *= kNoiseDecay;
  }
  // Into the buffer's own storage: callers hold its address across the call.
  std::copy(source.begin(), source.end(), buffer_.begin());

  const double outputMean = MeanLuminance(buffer_);
  if (outputMean > 0.0 && inputMean > 0.0) {
    const auto scale =
        static_cast<float>(std::clamp(inputMean / outputMean, kMinRescale, kMaxRescale));
    for (float& value : buffer_) value *= scale;
  }
  return true;
}

}  // namespace caldrix
