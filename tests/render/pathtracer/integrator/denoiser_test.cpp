/*
 * Runs the denoiser on small pictures whose right answer is known. One test multiplies a two-level
 * picture by random noise, passes albedo and normals as guides and measures the result against the
 * noise-free values; the other covers a refused size and non-finite pixels. Where an image exists,
 * Create comes first, pixels are written into Buffer, and Execute leaves its result in that same
 * memory.
 */
#include "render/pathtracer/integrator/denoiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace caldrix {
namespace {

constexpr int kSize = 48;

// Mean square difference from `truth` over the pixels where `where` holds.
template <typename Where>
double Error(const float* image, const std::vector<float>& truth, Where where) {
  double sum = 0.0;
  int count = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (!where(x, y)) continue;
      for (int c = 0; c < 3; ++c) {
        const size_t i = (static_cast<size_t>(y) * kSize + x) * 3 + c;
        sum += (image[i] - truth[i]) * (image[i] - truth[i]);
      }
      ++count;
    }
  }
  // Divides by pixels, not channels, so the squares of the three channels add up: 0.1 off in each
  // gives 0.03. A predicate that selects no pixel gives NaN.
  return sum / count;
}

TEST(DenoiserTest, AveragesNoiseAwayAndKeepsAGuidedEdge) {
  // Left half 0.2, right half 2.0 (HDR), with noise of about 20 %.
  std::vector<float> truth(kSize * kSize * 3);
  std::vector<float> albedo(truth.size());
  std::vector<float> normals(truth.size());
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      for (int c = 0; c < 3; ++c) {
        const size_t i = (static_cast<size_t>(y) * kSize + x) * 3 + c;
        truth[i] = x < kSize / 2 ? 0.2f : 2.0f;
        albedo[i] = x < kSize / 2 ? 0.1f : 0.9f;
        normals[i] = c == 1 ? 1.0f : 0.0f;
      }
    }
  }
  std::mt19937 generator(5);
  std::normal_distribution<float> noise(0.0f, 0.2f);
  Denoiser denoiser;
  ASSERT_TRUE(denoiser.Create(kSize, kSize));
  float* buffer = denoiser.Buffer();
  for (size_t i = 0; i < truth.size(); ++i) buffer[i] = truth[i] * (1.0f + noise(generator));
  // Execute overwrites the buffer, so the noisy input is copied first for the comparison below.
  const std::vector<float> noisy(buffer, buffer + truth.size());
  denoiser.SetGuides(albedo.data(), normals.data());
  std::string error;
  ASSERT_TRUE(denoiser.Execute(&error));
  // With kSize 48, flat leaves out columns 21 to 26 and edge takes just 23 and 24, the last dark
  // one and the first bright one.
  auto flat = [](int x, int) { return x < kSize / 2 - 3 || x > kSize / 2 + 2; };
  auto edge = [](int x, int) { return x == kSize / 2 - 1 || x == kSize / 2; };
  EXPECT_LT(Error(buffer, truth, flat), Error(noisy.data(), truth, flat) * 0.2);
  // The columns at the edge keep their own side's level.
  EXPECT_LT(Error(buffer, truth, edge), 0.05);
}

TEST(DenoiserTest, RefusesWithoutAnImageAndTreatsNonFiniteAsBlack) {
  Denoiser empty;
  EXPECT_FALSE(empty.Create(0, 10));
  std::string error;
  EXPECT_FALSE(empty.Execute(&error));
  EXPECT_FALSE(error.empty());
  Denoiser one;
  ASSERT_TRUE(one.Create(1, 1));
  one.Buffer()[0] = std::nanf("");
  one.Buffer()[1] = INFINITY;
  one.Buffer()[2] = 1.0f;
  ASSERT_TRUE(one.Execute(&error));
  EXPECT_EQ(one.Buffer()[0], 0.0f);
  EXPECT_EQ(one.Buffer()[1], 0.0f);
  EXPECT_EQ(one.Buffer()[2], 1.0f);
}

}  // namespace
}  // namespace caldrix
