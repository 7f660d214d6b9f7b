#include "render/pathtracer/integrator/ptquality.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace caldrix {
namespace {

constexpr int kSide = 16;

// A grey RGBA picture of one-pixel stripes: even columns `even`, odd ones `odd`.
std::vector<float> Stripes(float even, float odd) {
  std::vector<float> rgba(static_cast<size_t>(kSide) * kSide * 4, 1.0f);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      for (int c = 0; c < 3; ++c)
        rgba[(static_cast<size_t>(y) * kSide + x) * 4 + c] = x % 2 == 0 ? even : odd;
  return rgba;
}

TEST(PtQuality, MeasuresAgreeWithHandWorkedPictures) {
  const std::vector<float> reference = Stripes(0.2f, 2.0f);
  EXPECT_DOUBLE_EQ(PtRelativeMse(reference, reference), 0.0);
  EXPECT_NEAR(PtShownSsim(reference, reference, kSide, kSide), 1.0, 1e-12);
  // Grey pixels: the luminance is the grey itself.
  EXPECT_NEAR(PtMeanLuminance(reference), 1.1, 1e-6);

  // Off by 0.1 everywhere: each channel's error is relative to the reference's square.
  const std::vector<float> brighter = Stripes(0.3f, 2.1f);
  const double expected = (0.01 / (0.04 + 0.01) + 0.01 / (4.0 + 0.01)) / 2.0;
  EXPECT_NEAR(PtRelativeMse(brighter, reference), expected, 1e-6);

  // Stripes swapped score far below a uniform change of brightness.
  const double shifted = PtShownSsim(brighter, reference, kSide, kSide);
  const double swapped = PtShownSsim(Stripes(2.0f, 0.2f), reference, kSide, kSide);
  EXPECT_GT(shifted, 0.9);
  EXPECT_LT(swapped, 0.5);
}

TEST(PtQuality, SsimOfPicturesTooSmallOrShort) {
  const std::vector<float> picture = Stripes(0.2f, 2.0f);
  // Smaller than one window: nothing to tell them apart by.
  EXPECT_EQ(PtShownSsim(picture, Stripes(1.0f, 1.0f), 4, 4), 1.0);
  // Fewer pixels than asked for: never read beyond them.
  EXPECT_EQ(PtShownSsim(picture, picture, kSide, kSide + 1), 0.0);
}

}  // namespace
}  // namespace caldrix
