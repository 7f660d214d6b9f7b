/*
 * Checks the 4 × 4 float matrix: in-place edits, inversion, transforms of points and normals,
 * projections, views and texture mappings. A default-constructed Matrix is the identity; Rotate,
 * Scale and Translate calls stack onto it in call order, while the Set calls replace what it held.
 * Many tests start from Sample() and push points through Transformed(). Inversion is held bit for
 * bit against a written-out expansion and a portable kernel, because a tolerance would hide a
 * different order of rounding. Where an inversion is meant to fail, LogCapture counts the message
 * it writes.
 */
#include "foundation/math/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/box3.h"
#include "foundation/math/cofactorexpansion.h"
#include "foundation/math/matrixkernels.h"

namespace caldrix {
namespace {

// Mixes two rotations, an uneven scale and a translation, so that a swapped row, column or order
// of edits shows in the result. The rotations have determinant 1 and the translation adds nothing,
// which leaves 2 · 3 · 0.5 = 3 as the determinant.
Matrix Sample() {
  Matrix m;
  m.RotateX(0.3f);
  m.RotateY(-1.1f);
  m.ScaleXYZ(2, 3, 0.5f);
  m.TranslateXYZ(4, -5, 6);
  return m;
}

// Takes the point by value because TransformPoints overwrites its input; the caller's point stays
// as it was.
Point3 Transformed(const Matrix& m, Point3 p) {
  m.TransformPoints(&p, 1);
  return p;
}

// Stricter than ==: 0.0f and -0.0f count as different, and a NaN equals a NaN with the same bits.
bool SameBits(const Matrix& a, const Matrix& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A real multiplication by an identity is not neutral at bit level: a -0.0f entry summed with
// +0.0f products becomes +0.0f. Neutral arguments must therefore leave even the signs of zeros
// alone.
TEST(Matrix, NeutralEditsLeaveTheMatrixBitForBit) {
  const Matrix original = Sample();
  Matrix m = original;
  m.RotateX(0);
  m.RotateY(0);
  m.RotateZ(0);
  m.RotateAxis({0, 1, 0}, 0);
  m.TranslateXYZ(0, 0, 0);
  m.Translate({0, 0, 0});
  m.ScaleXYZ(1, 1, 1);
  m.Scale({1, 1, 1});
  EXPECT_TRUE(SameBits(m, original));
}

TEST(Matrix, EditsPostMultiplyAndActAfterwards) {
  Matrix m;
  m.TranslateXYZ(1, 0, 0);
  m.ScaleXYZ(2, 2, 2);
  // Translate first, then scale: (0,0,0) → (1,0,0) → (2,0,0).
  EXPECT_EQ(Transformed(m, {0, 0, 0}), (Point3{2, 0, 0}));
  // The translation sits in row 3, and the later scale has doubled it from 1 to 2.
  EXPECT_EQ(m.m[3][0], 2.0f);
}

TEST(Matrix, RotationsFollowTheLeftHandedTable) {
  const float q = kHalfPiF;
  struct Case {
    int axis;
    Point3 in;
    Point3 out;
  };
  const Case cases[] = {
      {0, {0, 0, 1}, {0, -1, 0}},  // RotateX: +Z turns towards -Y for positive angles
      {1, {1, 0, 0}, {0, 0, -1}},  // RotateY: +X towards -Z (heading convention)
      {2, {1, 0, 0}, {0, 1, 0}},   // RotateZ: +X towards +Y
  };
  for (const Case& c : cases) {
    Matrix m;
    if (c.axis == 0) m.RotateX(q);
    if (c.axis == 1) m.RotateY(q);
    if (c.axis == 2) m.RotateZ(q);
    // The tolerance is needed because kHalfPiF is a rounded π/2, so its cosine is not exactly
    // zero.
    EXPECT_TRUE(Point3::IsNear(Transformed(m, c.in), c.out, 1e-6f)) << c.axis;
    // The same turn about a unit axis must build the same matrix, which ties the sign convention
    // of RotateAxis to that of the three single-axis calls.
    Matrix viaAxis;
    viaAxis.RotateAxis(
        {c.axis == 0 ? 1.0f : 0.0f, c.axis == 1 ? 1.0f : 0.0f, c.axis == 2 ? 1.0f : 0.0f}, q);
    EXPECT_TRUE(Matrix::Equals(viaAxis, m, 1e-6f)) << c.axis;
  }
}

// An axis that is too short does not leave the matrix alone: it throws away what was there and
// sets the identity. A length of 0.4 is refused, 0.5 is accepted.
TEST(Matrix, RotateAxisResetsForShortAxes) {
  Matrix m = Sample();
  m.RotateAxis({0.4f, 0, 0}, 1.0f);
  EXPECT_TRUE(SameBits(m, Matrix::Identity));
  Matrix n;
  n.RotateAxis({0.5f, 0, 0}, 1.0f);  // 0.5 is long enough: rotates about the short axis
  EXPECT_FALSE(Matrix::Equals(n, Matrix::Identity, 1e-3f));
  EXPECT_NE(n.m[0][0], 1.0f);
}

TEST(Matrix, InvertRoundTripsAndReturnsTheDeterminant) {
  Matrix m = Sample();
  Matrix inverse = m;
  // Invert works in place and returns the determinant of the matrix it replaced, hence the copy: m
  // is still needed for the product below.
  const float det = inverse.Invert();
  EXPECT_NEAR(det, 2.0f * 3.0f * 0.5f, 1e-5f);
  m.Multiply(inverse);
  EXPECT_TRUE(Matrix::Equals(m, Matrix::Identity, 1e-5f));
}

TEST(Matrix, InvertMatchesTheWrittenOutExpansionBitForBit) {
  int compared = 0;
  for (const std::vector<float>& entries : test::InversionSamples<float>(3000)) {
    Matrix m;
    std::memcpy(&m.m[0][0], entries.data(), sizeof m.m);
    float expected[4][4];
    const float expectedDet = test::WrittenOutInverse(m.m, expected);
    // For these determinants Invert falls back to the identity and returns 0, so the expansion's
    // entries are no reference.
    if (expectedDet == 0 || !std::isfinite(expectedDet)) continue;
    Matrix inverse = m;
    const float det = inverse.Invert();
    ++compared;
    ASSERT_TRUE(test::SameBits(det, expectedDet)) << compared;
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        ASSERT_TRUE(test::SameBits(inverse.m[r][c], expected[r][c]))
            << "sample " << compared << " entry " << r << c << ": " << inverse.m[r][c] << " vs "
            << expected[r][c];
      }
    }
  }
  // Guards against the skip above quietly leaving too few samples for the comparison to mean
  // anything.
  EXPECT_GT(compared, 2000);
}

// Matrices at the edges of the inversion: exactly singular, nearly singular, scales whose
// determinant overflows or underflows, not-finite entries and signed zeros. The inversion the
// processor runs must give what the portable kernel gives, bit for bit, fallback included.
TEST(Matrix, InvertAgreesWithThePortableKernelAtTheEdges) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The scale comes after Sample()'s edits, so it multiplies the determinant 3 by x · y · z. Three
  // factors of 1e13 give 3e39, above the float maximum of about 3.4e38; three of 1e-16 give 3e-48,
  // below the smallest denormal, which rounds to 0. Factors of 1e9 and 1e-12 give 3e27 and 3e-36,
  // which still fit.
  auto scaled = [](float x, float y, float z) {
    Matrix m = Sample();
    m.ScaleXYZ(x, y, z);
    return m;
  };
  auto with = [](Matrix m, int r, int c, float value) {
    m.m[r][c] = value;
    return m;
  };
  Matrix duplicateRows = Sample();
  std::memcpy(duplicateRows.m[2], duplicateRows.m[1], sizeof duplicateRows.m[1]);
  Matrix nearlyDependent = duplicateRows;
  // A small step in one entry is enough to make the determinant nonzero again. There is no
  // threshold for being nearly singular, so this matrix must be inverted.
  nearlyDependent.m[2][0] += 1e-5f;
  Matrix perspective;
  perspective.SetPerspective(1.0f, 1.5f, 0.1f, 1000.0f);
  Matrix signedZeros;
  signedZeros.ScaleXYZ(-1, 2, -4);
  // Zeros with a sign take part in the products and can flip the sign of a zero in the result,
  // which the bitwise comparisons below notice and == would not.
  signedZeros.m[1][0] = -0.0f;
  signedZeros.m[3][2] = -0.0f;
  const struct {
    const char* name;
    Matrix m;
    bool invertible;
  } cases[] = {
      {"identity", Matrix::Identity, true},
      {"transform", Sample(), true},
      {"perspective", perspective, true},
      {"signed zeros", signedZeros, true},
      {"flattened", scaled(1, 0, 1), false},
      {"duplicate rows", duplicateRows, false},
      {"nearly dependent rows", nearlyDependent, true},
      {"tiny scale", scaled(1e-12f, 1e-12f, 1e-12f), true},
      {"huge scale", scaled(1e9f, 1e9f, 1e9f), true},
      {"determinant overflows", scaled(1e13f, 1e13f, 1e13f), false},
      {"determinant underflows", scaled(1e-16f, 1e-16f, 1e-16f), false},
      {"NaN entry", with(Sample(), 2, 1, nan), false},
      {"NaN in the first row", with(Sample(), 0, 3, nan), false},
      {"infinite entry", with(Sample(), 3, 0, inf), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Matrix portable = c.m;
    // The kernel inverts its argument in place, so it gets its own copy. Its determinant alone
    // decides whether the matrix counts as invertible: zero, infinite and NaN all mean no.
    const float portableDet = detail::InvertByCofactorPairs<float, detail::Float8>(portable.m);
    float expected[4][4];
    const float expectedDet = test::WrittenOutInverse(c.m.m, expected);
    const bool invertible = portableDet != 0.0f && std::isfinite(portableDet);
    EXPECT_EQ(invertible, c.invertible);
    Matrix inverse = c.m;
    LogCapture capture;
    const float det = inverse.Invert();
    EXPECT_EQ(capture.Count(), invertible ? 0u : 1u);
    // On failure the entries the kernel left in portable are not compared, since Invert replaces
    // them with the identity and reports 0 rather than the infinite or NaN determinant.
    if (!invertible) {
      EXPECT_EQ(det, 0.0f);
      EXPECT_TRUE(SameBits(inverse, Matrix::Identity));
      continue;
    }
    EXPECT_TRUE(test::SameBits(det, portableDet));
    EXPECT_TRUE(test::SameBits(det, expectedDet));
    EXPECT_TRUE(SameBits(inverse, portable));
    EXPECT_EQ(std::memcmp(&inverse.m[0][0], &expected[0][0], sizeof expected), 0);
  }
}

TEST(Matrix, SingularInversionLogsOnceAndLeavesTheIdentity) {
  const float inf = std::numeric_limits<float>::infinity();
  Matrix zero;
  // The default constructor gives the identity, so the all-zero matrix has to be written over it.
  std::memset(static_cast<void*>(&zero), 0, sizeof zero);
  Matrix flat = Sample();
  flat.ScaleXYZ(1, 0, 1);
  Matrix notFinite = Sample();
  notFinite.m[1][2] = inf;
  // The loop variable is a copy because Invert changes it and the elements of an initializer list
  // are const.
  for (Matrix m : {zero, flat, notFinite}) {
    // Declared inside the loop so that each matrix is checked against a count of its own.
    LogCapture capture;
    EXPECT_EQ(m.Invert(), 0.0f);
    EXPECT_TRUE(SameBits(m, Matrix::Identity));
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_TRUE(capture.Contains("Matrix is non-invertable"));
  }
  // A nearly singular matrix is still inverted.
  Matrix tiny;
  tiny.ScaleXYZ(1e-6f, 1, 1);
  LogCapture capture;
  EXPECT_NEAR(tiny.Invert(), 1e-6f, 1e-12f);
  EXPECT_EQ(capture.Count(), 0u);
  EXPECT_NEAR(tiny.m[0][0], 1e6f, 1.0f);
}

// Invert3x3 is the const counterpart of Invert: it writes the inverse of the upper left 3 × 3 part
// to three rows. It shares the fallback to identity rows with one logged message, here for a
// flattened z axis and for a NaN.
TEST(Matrix, Invert3x3WritesRowsAndKeepsTheMatrix) {
  const Matrix m = Sample();
  Matrix copy = m;
  Point3 rows[3];
  m.Invert3x3(rows);
  EXPECT_TRUE(SameBits(copy, m));
  copy.Invert();
  for (int r = 0; r < 3; ++r) {
    EXPECT_TRUE(Point3::IsNear(rows[r], {copy.m[r][0], copy.m[r][1], copy.m[r][2]}, 1e-5f)) << r;
  }
  Matrix flat;
  flat.ScaleXYZ(1, 1, 0);
  LogCapture capture;
  flat.Invert3x3(rows);
  EXPECT_EQ(rows[1], (Point3{0, 1, 0}));
  EXPECT_EQ(rows[2], (Point3{0, 0, 1}));
  EXPECT_EQ(capture.Count(), 1u);
  Matrix notFinite;
  notFinite.m[0][1] = std::numeric_limits<float>::quiet_NaN();
  notFinite.Invert3x3(rows);
  EXPECT_EQ(rows[0], (Point3{1, 0, 0}));
  // The same capture is still open, so this is the second message in total, one for each failed
  // call.
  EXPECT_EQ(capture.Count(), 2u);
}

TEST(Matrix, TransformsOfPointsCoordsNormalsAndFloat4) {
  const Matrix m = Sample();
  Point3 p{1, 2, 3};
  Point3 viaCoord;
  m.TransformCoord(viaCoord, p);  // affine: w = 1
  EXPECT_TRUE(Point3::IsNear(viaCoord, Transformed(m, p), 1e-5f));
  Float4 h{1, 2, 3, 1};
  m.TransformFloat4(h);
  EXPECT_TRUE(Point3::IsNear({h.x, h.y, h.z}, viaCoord, 1e-5f));
  EXPECT_FLOAT_EQ(h.w, 1.0f);
  Point3 n{0, 1, 0};
  // With true the result is brought to length 1, although Sample() scales unevenly; with false
  // below the length is kept, so (0, 0, 2) scaled by 3 stays (0, 0, 6).
  m.TransformNormal(n, true);
  EXPECT_NEAR(Dot(n, n), 1.0f, 1e-6f);
  Point3 raw{0, 0, 2};
  Matrix scale;
  scale.ScaleXYZ(1, 1, 3);
  scale.TranslateXYZ(5, 5, 5);  // normals ignore the translation
  scale.TransformNormal(raw, false);
  EXPECT_EQ(raw, (Point3{0, 0, 6}));
}

TEST(Matrix, TransformCoordDividesByW) {
  Matrix projection;
  projection.SetPerspective(kHalfPiF, 1.0f, 1.0f, 100.0f);
  Point3 out;
  projection.TransformCoord(out, {0, 0, 1});
  EXPECT_NEAR(out.z, 0.0f, 1e-6f);  // near maps to 0
  projection.TransformCoord(out, {0, 0, 100});
  EXPECT_NEAR(out.z, 1.0f, 1e-6f);  // far maps to 1
  // With a 90° view and aspect 1, x and y are divided by the depth: 5 / 10 = 0.5.
  projection.TransformCoord(out, {5, 5, 10});
  EXPECT_NEAR(out.x, 0.5f, 1e-6f);
  EXPECT_NEAR(out.y, 0.5f, 1e-6f);
}

TEST(Matrix, OrthographicMapsItsBoxOntoClipSpace) {
  // A box off the view axis in depth only, as the top-down bakes use (near below zero).
  Matrix projection;
  // The first two arguments are half extents and the last two are near and far. Depth maps
  // linearly, so z = 10 gives (10 + 10) / (30 + 10) = 0.5.
  projection.SetOrthographic(4.0f, 2.0f, -10.0f, 30.0f);
  struct Case {
    Point3 view;
    Point3 clip;
  };
  const Case cases[] = {
      {{0, 0, -10}, {0, 0, 0}},      // near plane onto 0
      {{0, 0, 30}, {0, 0, 1}},       // far plane onto 1
      {{4, -2, 10}, {1, -1, 0.5f}},  // corners of the half extents onto the unit square
      {{-4, 2, 10}, {-1, 1, 0.5f}},
  };
  for (const Case& c : cases) {
    Point3 out;
    projection.TransformCoord(out, c.view);
    EXPECT_NEAR(out.x, c.clip.x, 1e-6f) << c.view.x << " " << c.view.y << " " << c.view.z;
    EXPECT_NEAR(out.y, c.clip.y, 1e-6f) << c.view.x << " " << c.view.y << " " << c.view.z;
    EXPECT_NEAR(out.z, c.clip.z, 1e-6f) << c.view.x << " " << c.view.y << " " << c.view.z;
  }
  // It replaces whatever the matrix held.
  Matrix reused;
  reused.SetPerspective(kHalfPiF, 1.0f, 1.0f, 100.0f);
  reused.SetOrthographic(4.0f, 2.0f, -10.0f, 30.0f);
  EXPECT_TRUE(Matrix::Equals(reused, projection, 1e-6f));
}

// The tolerance is exclusive: a difference of exactly 0.5 fails at 0.5 and passes at 0.6. The
// changed entry lies in the last column, so that column is compared too.
TEST(Matrix, EqualsComparesRowsWithTheTolerance) {
  Matrix a;
  Matrix b;
  b.m[2][3] = 0.5f;
  EXPECT_FALSE(Matrix::Equals(a, b, 0.5f));
  EXPECT_TRUE(Matrix::Equals(a, b, 0.6f));
}

TEST(Matrix, MirroringHeadingAndDecompose) {
  Matrix m;
  m.RotateY(0.7f);
  m.TranslateXYZ(1, 2, 3);
  Point3 translation;
  Point2 scale;
  // Starts as true so that the check for false proves GetHeading wrote to it.
  bool mirrored = true;
  EXPECT_NEAR(m.GetHeading(&translation, &scale, &mirrored), 0.7f, 1e-6f);
  EXPECT_EQ(translation, (Point3{1, 2, 3}));
  EXPECT_NEAR(scale.x, 1.0f, 1e-6f);
  EXPECT_FALSE(mirrored);
  EXPECT_NEAR(m.GetHeading(), 0.7f, 1e-6f);

  Matrix mirror;
  mirror.ScaleXYZ(-1, 1, 1);
  EXPECT_TRUE(mirror.IsMirrored());
  // A rotation must not hide the mirroring, because it keeps the sign of the determinant.
  mirror.RotateY(0.7f);
  EXPECT_TRUE(mirror.IsMirrored());

  // Decompose gives the angles that RotateX and RotateY rebuild, and the roll.
  struct Case {
    float roll, pitch, heading;
  };
  // Roll, pitch and heading must be applied in this order, Z then X then Y, for Decompose to
  // recover them. It returns them in another order: pitch, heading, roll.
  for (const Case& c : {Case{0, 0.4f, 1.2f}, Case{0.3f, -0.5f, -2.0f}, Case{0, 0, 0}}) {
    Matrix r;
    r.RotateZ(c.roll);
    r.RotateX(c.pitch);
    r.RotateY(c.heading);
    r.ScaleXYZ(2, 2, 2);
    r.TranslateXYZ(7, 8, 9);
    float angles[3];
    Point3 s;
    Point3 t;
    bool flip = true;
    r.Decompose(angles, &t, &s, &flip);
    EXPECT_NEAR(angles[0], c.pitch, 1e-5f);
    // Headings a full turn apart are the same direction, so the difference is wrapped before it is
    // compared.
    EXPECT_NEAR(WrapAnglePi(angles[1] - c.heading), 0.0f, 1e-5f);
    EXPECT_NEAR(angles[2], c.roll, 1e-5f);
    EXPECT_TRUE(Point3::IsNear(s, {2, 2, 2}, 1e-5f));
    EXPECT_EQ(t, (Point3{7, 8, 9}));
    EXPECT_FALSE(flip);
  }
}

TEST(Matrix, LookAtMapsTheEyeToTheOriginLookingAlongZ) {
  Matrix view;
  view.SetLookAt({0, 10, -20}, {0, 10, 0}, {0, 1, 0});
  EXPECT_TRUE(Point3::IsNear(Transformed(view, {0, 10, -20}), {0, 0, 0}, 1e-5f));
  EXPECT_TRUE(Point3::IsNear(Transformed(view, {0, 10, 5}), {0, 0, 25}, 1e-5f));
  EXPECT_TRUE(Point3::IsNear(Transformed(view, {3, 11, -20}), {3, 1, 0}, 1e-5f));

  // Looking straight down with up +Y takes the permuted up (0, 0, 1).
  view.SetLookAt({0, 10, 0}, {0, 0, 0}, {0, 1, 0});
  EXPECT_TRUE(Point3::IsNear(Transformed(view, {0, 0, 0}), {0, 0, 10}, 1e-5f));
  EXPECT_TRUE(Point3::IsNear(Transformed(view, {0, 10, 1}), {0, 1, 0}, 1e-5f));

  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Point3& target : {Point3{1, 2, 3}, Point3{nan, 0, 0}}) {
    // Refilled on each round, so that an identity left by the previous round cannot pass for a
    // fresh reset. A target equal to the eye and a NaN target both give no direction to look in.
    view = Sample();
    view.SetLookAt({1, 2, 3}, target, {0, 1, 0});
    EXPECT_TRUE(SameBits(view, Matrix::Identity));
  }
}

TEST(Matrix, FrameIsTheInverseOfTheView) {
  const Point3 eye{3, 4, -5};
  const Point3 target{-1, 0, 2};
  Matrix view;
  view.SetLookAt(eye, target, {0, 1, 0});
  Matrix frame;
  frame.SetFrame(eye, target, {0, 1, 0});
  view.Multiply(frame);
  EXPECT_TRUE(Matrix::Equals(view, Matrix::Identity, 1e-5f));
}

TEST(Matrix, OrthoViewAlongLooksAgainstTheDirection) {
  Matrix m;
  m.SetOrthoViewAlong({0, 0, 0}, {10, 0, 0}, {0, 0, -1}, 2.0f);
  // The view looks along -direction = +Z from a; x and y are scaled, depth is not.
  EXPECT_TRUE(Point3::IsNear(Transformed(m, {0, 0, 4}), {0, 0, 4}, 1e-5f));
  const Point3 along = Transformed(m, {10, 0, 0});
  // The offset of 10 becomes 20 at scale 2. The sum of both magnitudes is 20 only if the offset
  // lies along one screen axis; which axis and which sign is left open.
  EXPECT_NEAR(std::fabs(along.x) + std::fabs(along.y), 20.0f, 1e-4f);
}

TEST(Matrix, TextureMappingOnTheGround) {
  Matrix m;
  m.SetTextureMapping({10, 0, 20}, 4, 8, 0);
  // u comes from x and v from z: (14 - 10) / 4 = 1 and (28 - 20) / 8 = 1. The height 5 has no
  // influence.
  Point3 uv = Transformed(m, {14, 5, 28});
  EXPECT_NEAR(uv.x, 1.0f, 1e-5f);
  EXPECT_NEAR(uv.y, 1.0f, 1e-5f);
  const float a = 0.5f;
  m.SetTextureMapping({1, 0, 2}, 2, 3, a);
  // The offset from the origin is (3, 5) in x and z; it is rotated by the angle first and then
  // divided by the sizes 2 and 3.
  uv = Transformed(m, {4, 0, 7});
  EXPECT_NEAR(uv.x, (3 * std::cos(a) - 5 * std::sin(a)) / 2, 1e-5f);
  EXPECT_NEAR(uv.y, (3 * std::sin(a) + 5 * std::cos(a)) / 3, 1e-5f);
}

TEST(Matrix, BoxTextureMappingSpansTheUnitSquare) {
  const Box3 box{-2, 0, 10, 6, 3, 14};
  Matrix m;
  m.SetBoxTextureMapping(box, 0);
  Point3 corners[8];
  box.GetCorners(corners);
  m.TransformPoints(corners, 8);
  Box3 bounds;
  BoundBox::AddPoints(bounds, corners, 8);
  EXPECT_NEAR(bounds.minX, 0, 1e-5f);
  EXPECT_NEAR(bounds.maxX, 1, 1e-5f);
  EXPECT_NEAR(bounds.minY, 0, 1e-5f);
  EXPECT_NEAR(bounds.maxY, 1, 1e-5f);
  // A flat box keeps a finite mapping (size at least 0.1).
  m.SetBoxTextureMapping({0, 0, 0, 5, 0, 0}, 0);
  for (const auto& row : m.m) {
    for (float v : row) EXPECT_TRUE(std::isfinite(v));
  }
}

}  // namespace
}  // namespace caldrix
