#include "render/pathtracer/integrator/denoiser.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>

namespace caldrix {

namespace {

// The B3-spline taps of the a-trous kernel.
constexpr float kTaps[5] = {1.0f / 16.0f, 1.0f / 4.0f, 3.0f / 8.0f, 1.0f / 4.0f, 1.0f / 16.0f};
// Spread of the edge-stopping functions: colour (compressed, halved each pass), albedo, and
// the power of the normals' cosine.
constexpr float kColourSigma = 0.25f;
constexpr float kAlbedoSigma = 0.1f;
constexpr float kNormalPower = 64.0f;
static_assert(kNormalPower == 64.0f, "NormalWeight squares six times");

float Compress(float value) { return value / (1.0f + value); }

// The cosine raised to kNormalPower (64) by six squarings: the filter asks it of every tap.
float NormalWeight(float cosine) {
  float w = std::max(cosine, 0.0f);
  for (int i = 0; i < 6; ++i) w *= w;
  return w;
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
    if (!std::isfinite(value)) value = 0.0f;
  const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  std::vector<float> source = buffer_;
  std::vector<float> compressed(count * 3);
  float sigma = kColourSigma;
  for (int pass = 0, step = 1; pass < kPasses; ++pass, step *= 2) {
    for (size_t i = 0; i < count * 3; ++i) compressed[i] = Compress(std::max(source[i], 0.0f));
    const float colourScale = 1.0f / (sigma * sigma);
    // Rows are independent within a pass: each reads the pass's source and writes its own.
    tbb::parallel_for(
        tbb::blocked_range<int>(0, height_, 8), [&](const tbb::blocked_range<int>& rows) {
          for (int y = rows.begin(); y < rows.end(); ++y) {
            for (int x = 0; x < width_; ++x) {
              const size_t centre = (static_cast<size_t>(y) * width_ + x) * 3;
              float sum[3] = {0.0f, 0.0f, 0.0f};
              float total = 0.0f;
              for (int j = -2; j <= 2; ++j) {
                const int sy = y + j * step;
                if (sy < 0 || sy >= height_) continue;
                for (int i = -2; i <= 2; ++i) {
                  const int sx = x + i * step;
                  if (sx < 0 || sx >= width_) continue;
                  const size_t at = (static_cast<size_t>(sy) * width_ + sx) * 3;
                  float distance = 0.0f;
                  for (int c = 0; c < 3; ++c) {
                    const float d = compressed[at + c] - compressed[centre + c];
                    distance += d * d;
                  }
                  float w = kTaps[i + 2] * kTaps[j + 2] * std::exp(-distance * colourScale);
                  if (albedo_) {
                    float a = 0.0f;
                    for (int c = 0; c < 3; ++c) {
                      const float d = albedo_[at + c] - albedo_[centre + c];
                      a += d * d;
                    }
                    w *= std::exp(-a / (kAlbedoSigma * kAlbedoSigma));
                  }
                  if (normals_) {
                    const float cosine = normals_[at] * normals_[centre] +
                                         normals_[at + 1] * normals_[centre + 1] +
                                         normals_[at + 2] * normals_[centre + 2];
                    w *= NormalWeight(cosine);
                  }
                  for (int c = 0; c < 3; ++c) sum[c] += w * source[at + c];
                  total += w;
                }
              }
              // The centre always weighs in, so the total is never 0.
              for (int c = 0; c < 3; ++c) buffer_[centre + c] = sum[c] / total;
            }
          }
        });
    source = buffer_;
    sigma *= 0.5f;
  }
  return true;
}

}  // namespace caldrix
