/*
 * Holds the double matrix to three standards: the float matrix within rounding, a written-out
 * inverse bit for bit, and hand-worked views. Points are treated as rows, so translation sits in
 * row 3 and a view's axes are read down the columns.
 */
#include "foundation/math/dmatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/log.h"
#include "foundation/math/cofactorexpansion.h"
#include "foundation/math/matrix.h"

namespace caldrix {
namespace {

DPoint3 Transformed(const DMatrix& m, DPoint3 p) {
  m.TransformPoints(&p, 1);
  return p;
}

TEST(DMatrix, AgreesWithTheFloatMatrix) {
  Matrix f;
  f.RotateX(0.25f);
  f.RotateY(-0.75f);
  DMatrix d;
  d.RotateX(0.25);
  d.RotateY(-0.75);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(d.m[r][c], f.m[r][c], 1e-6) << r << c;
  }
  DMatrix same = d;
  // Turning by zero must leave the entries equal to what they were, with no tolerance.
  same.RotateX(0);
  same.RotateY(0);
  EXPECT_EQ(same, d);
}

TEST(DMatrix, InvertRoundTripsOrFallsBackToTheIdentity) {
  DMatrix m;
  m.RotateY(1.3);
  m.m[3][0] = 5;
  // Stretches y by 4, so the point's 2 becomes 8 and must return to 2.
  m.m[1][1] = 4;
  DMatrix inverse = m;
  inverse.Invert();
  EXPECT_NEAR(Transformed(inverse, Transformed(m, {1, 2, 3})).y, 2.0, 1e-12);

  DMatrix zero;
  // A default-constructed matrix is the identity, so the zeros have to be written over it.
  std::memset(static_cast<void*>(&zero), 0, sizeof zero);
  LogCapture capture;
  zero.Invert();
  EXPECT_EQ(zero, DMatrix{});
  EXPECT_TRUE(capture.Contains("Matrix is non-invertable"));
  EXPECT_EQ(capture.Count(), 1u);
}

TEST(DMatrix, InvertMatchesTheWrittenOutExpansionBitForBit) {
  int compared = 0;
  for (const std::vector<double>& entries : test::InversionSamples<double>(3000)) {
    DMatrix m;
    std::memcpy(&m.m[0][0], entries.data(), sizeof m.m);
    double expected[4][4];
    const double expectedDet = test::WrittenOutInverse(m.m, expected);
    // Without a finite, nonzero determinant the reference has no usable inverse to compare with.
    if (expectedDet == 0 || !std::isfinite(expectedDet)) continue;
    DMatrix inverse = m;
    inverse.Invert();
    ++compared;
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        ASSERT_TRUE(test::SameBits(inverse.m[r][c], expected[r][c]))
            << "sample " << compared << " entry " << r << c << ": " << inverse.m[r][c] << " vs "
            << expected[r][c];
      }
    }
  }
  // Guards against passing because nearly all samples were skipped.
  EXPECT_GT(compared, 2000);
}

TEST(DMatrix, LookAtKeepsShortDirectionsInsteadOfFallingBack) {
  DMatrix view;
  view.SetLookAt({1, 2, 3}, {1, 2, 13}, {0, 1, 0});
  // From the eye at (1, 2, 3) looking along +Z, this point is 1 to the side, 1 up and 5 ahead.
  const DPoint3 p = Transformed(view, {2, 3, 8});
  EXPECT_NEAR(p.x, 1, 1e-12);
  EXPECT_NEAR(p.y, 1, 1e-12);
  EXPECT_NEAR(p.z, 5, 1e-12);
  // Eye on target: no identity fallback; the forward column stays zero.
  view.SetLookAt({1, 1, 1}, {1, 1, 1}, {0, 1, 0});
  EXPECT_EQ(view.m[0][2], 0.0);
  EXPECT_EQ(view.m[1][2], 0.0);
  EXPECT_EQ(view.m[2][2], 0.0);
  EXPECT_EQ(view.m[1][1], 1.0);
  // Up along the view takes the permuted up, as in the float version.
  view.SetLookAt({0, 10, 0}, {0, 0, 0}, {0, 1, 0});
  // Looking straight down, up has become +Z, so one unit of z shows as one unit of y.
  const DPoint3 q = Transformed(view, {0, 10, 1});
  EXPECT_NEAR(q.y, 1, 1e-12);
}

}  // namespace
}  // namespace caldrix
