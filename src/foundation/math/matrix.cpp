/*
 * Builds, edits, inverts and takes apart 4x4 matrices for row vectors, with the axes in rows 0 to
 * 2 and the translation in row 3. Edits multiply on the right, so they take effect in the order of
 * the calls. Inversion runs in a version picked for the processor, and the member function turns
 * an unusable determinant into a log message and the identity. The view, projection and texture
 * builders overwrite the old contents. The decompositions read the rows as axes and first check
 * for mirroring, since it reverses the forward axis they measure.
 */
#include "foundation/math/matrix.h"

#include <immintrin.h>

#include <cmath>
#include <cstdint>

#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrixkernels.h"

namespace caldrix {

// Constant-initialized, so code running during static initialization may use it.
constinit const Matrix Matrix::Identity{};

namespace detail {

// The inversion on the widest vector unit the processor has, chosen once when the program
// loads; the versions round alike (none fuses a multiply with an add).
// The versions live in a named namespace: clang reports every version of a function with
// internal linkage but the default one as unused.
[[gnu::target("default")]] float InvertMatrixInPlace(float (&m)[4][4]) {
  return detail::InvertByCofactorPairs<float, detail::Float8>(m);
}

// InvertByCofactorPairs's cofactors, bit for bit, in the instructions AVX2 runs cheaply: every
// operand is a pair of rows read straight from memory (two rows in a row, or one row twice),
// reordered within each 128-bit half, so that only the determinant and the final transposition
// cross halves. One vector holds columns 2 | 0 of the adjugate, from rows (0, 1, 3) | (1, 2, 3),
// the other columns 3 | 1, from rows (0, 1, 2) | (0, 2, 3). The sign of each lane goes on the
// first factor as a flipped sign bit, which is the multiplication by ±1 exactly.
//
// Two columns of the adjugate from the row pairs a < b < c of each half; `sign` holds the sign
// bits of the lanes. The lane orders (1 0 0 0), (2 2 1 1) and (3 3 3 2) of each half are taken
// as the products need them.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256 AdjugateColumnPair(__m256 a, __m256 b,
                                                                             __m256 c,
                                                                             __m256 sign) {
  constexpr int k1000 = _MM_SHUFFLE(0, 0, 0, 1), k2211 = _MM_SHUFFLE(1, 1, 2, 2),
                k3332 = _MM_SHUFFLE(2, 3, 3, 3);
  // Each of the six products below contains exactly one of xa, xb and xc, so flipping the sign
  // here flips the whole cofactor.
  const __m256 xa = _mm256_xor_ps(_mm256_permute_ps(a, k1000), sign);
  const __m256 xb = _mm256_xor_ps(_mm256_permute_ps(b, k1000), sign);
  const __m256 xc = _mm256_xor_ps(_mm256_permute_ps(c, k1000), sign);
  const __m256 a2 = _mm256_permute_ps(a, k2211), a3 = _mm256_permute_ps(a, k3332);
  const __m256 b2 = _mm256_permute_ps(b, k2211), b3 = _mm256_permute_ps(b, k3332);
  const __m256 c2 = _mm256_permute_ps(c, k2211), c3 = _mm256_permute_ps(c, k3332);
  // Lane 0 of each half is the 3x3 determinant of columns 1, 2 and 3 of rows a, b and c. The order
  // of the sums fixes the rounding, so regrouping them could change the last bits.
  __m256 sum = _mm256_sub_ps(_mm256_mul_ps(_mm256_mul_ps(xa, b2), c3),
                             _mm256_mul_ps(_mm256_mul_ps(xa, b3), c2));
  sum = _mm256_sub_ps(sum, _mm256_mul_ps(_mm256_mul_ps(xb, a2), c3));
  sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_mul_ps(xb, a3), c2));
  sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_mul_ps(xc, a2), b3));
  return _mm256_sub_ps(sum, _mm256_mul_ps(_mm256_mul_ps(xc, a3), b2));
}

[[gnu::target("avx2")]] float InvertMatrixInPlace(float (&m)[4][4]) {
  const __m256 rows01 = _mm256_loadu_ps(&m[0][0]);
  const __m256 rows12 = _mm256_loadu_ps(&m[1][0]);
  const __m256 rows23 = _mm256_loadu_ps(&m[2][0]);
  const __m256 rows00 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(&m[0][0]));
  const __m256 rows33 = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(&m[3][0]));
  // Cofactor signs alternate like a chessboard: columns 0 and 2 of the adjugate start with plus,
  // columns 1 and 3 with minus. The intrinsic lists its lanes from highest to lowest.
  const __m256 plus =
      _mm256_castsi256_ps(_mm256_set_epi32(INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0));
  const __m256 minus =
      _mm256_castsi256_ps(_mm256_set_epi32(0, INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0, INT32_MIN));
  __m256 columns20 = AdjugateColumnPair(rows01, rows12, rows33, plus);
  __m256 columns31 = AdjugateColumnPair(rows00, rows12, rows23, minus);
  // a0·c0 + a1·c4 + a2·c8 + a3·c12, summed left to right.
  const __m128 terms = _mm_mul_ps(_mm_loadu_ps(&m[0][0]), _mm256_extractf128_ps(columns20, 1));
  // The shuffles bring terms 1, 2 and 3 in turn to the lowest lane, where scalar adds keep the
  // stated order.
  __m128 sum = _mm_add_ss(terms, _mm_movehdup_ps(terms));
  sum = _mm_add_ss(sum, _mm_movehl_ps(terms, terms));
  sum = _mm_add_ss(sum, _mm_shuffle_ps(terms, terms, _MM_SHUFFLE(3, 3, 3, 3)));
  const float det = _mm_cvtss_f32(sum);
  // Nothing has been stored yet, so a refused matrix comes back unchanged and the caller supplies
  // the fallback.
  if (det == 0.0f || !std::isfinite(det)) return det;
  const __m256 scale = _mm256_set1_ps(1.0f / det);
  columns20 = _mm256_mul_ps(columns20, scale);
  columns31 = _mm256_mul_ps(columns31, scale);
  // Columns to rows: the unpacked halves hold (c2 c3 | c0 c1) pairs of rows 0–1 and of rows 2–3,
  // which one reordering of 64-bit pieces puts in row order.
  const __m256d low = _mm256_castps_pd(_mm256_unpacklo_ps(columns20, columns31));
  const __m256d high = _mm256_castps_pd(_mm256_unpackhi_ps(columns20, columns31));
  // The pieces arrive as row 0 right, row 1 right, row 0 left, row 1 left; taking them in the
  // order 2, 0, 3, 1 gives two complete rows.
  _mm256_storeu_pd(reinterpret_cast<double*>(&m[0][0]),
                   _mm256_permute4x64_pd(low, _MM_SHUFFLE(1, 3, 0, 2)));
  _mm256_storeu_pd(reinterpret_cast<double*>(&m[2][0]),
                   _mm256_permute4x64_pd(high, _MM_SHUFFLE(1, 3, 0, 2)));
  return det;
}

}  // namespace detail

namespace {

constexpr const char* kMatrixNotInvertible = "Matrix is non-invertable";

Point3 MatrixRow(const Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2]}; }

float RowLength(const Point3& v) { return std::sqrt(Dot(v, v)); }

}  // namespace

void Matrix::Multiply(const Matrix& other) {
  // The product goes to a separate matrix, so `other` may be this matrix itself.
  Matrix result;
  detail::Multiply4x4(m, other.m, result.m);
  *this = result;
}

void Matrix::RotateX(float angle) { detail::RotateAboutAxis(*this, 0, angle); }

void Matrix::RotateY(float angle) { detail::RotateAboutAxis(*this, 1, angle); }

void Matrix::RotateZ(float angle) {
  if (angle == 0.0f) return;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  Matrix r;
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  Multiply(r);
}

void Matrix::RotateAxis(const Point3& axis, float angle) {
  if (angle == 0.0f) return;
  // An axis shorter than 0.5 discards all earlier edits, not just this rotation. The zero-angle
  // test comes first, so a zero angle keeps the matrix whatever the axis.
  if (Dot(axis, axis) < 0.25f) {
    *this = Identity;
    return;
  }
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float t = 1.0f - c;
  const float x = axis.x;
  const float y = axis.y;
  const float z = axis.z;
  Matrix r;
  // The axis is used as given and must have unit length for a pure rotation. With (0, 0, 1) the
  // entries reduce to those of RotateZ.
  r.m[0][0] = t * x * x + c;
  r.m[0][1] = t * x * y + s * z;
  r.m[0][2] = t * x * z - s * y;
  r.m[1][0] = t * x * y - s * z;
  r.m[1][1] = t * y * y + c;
  r.m[1][2] = t * y * z + s * x;
  r.m[2][0] = t * x * z + s * y;
  r.m[2][1] = t * y * z - s * x;
  r.m[2][2] = t * z * z + c;
  Multiply(r);
}

// The offset is added after the existing transform, so it is measured in the output space and is
// not turned or scaled by earlier edits.
void Matrix::TranslateXYZ(float x, float y, float z) {
  if (x == 0.0f && y == 0.0f && z == 0.0f) return;
  Matrix t;
  t.m[3][0] = x;
  t.m[3][1] = y;
  t.m[3][2] = z;
  Multiply(t);
}

void Matrix::Translate(const Point3& offset) { TranslateXYZ(offset.x, offset.y, offset.z); }

// Scaling also stretches a translation already present: an offset of 1 along x followed by a scale
// of 2 ends at 2.
void Matrix::ScaleXYZ(float x, float y, float z) {
  if (x == 1.0f && y == 1.0f && z == 1.0f) return;
  Matrix s;
  s.m[0][0] = x;
  s.m[1][1] = y;
  s.m[2][2] = z;
  Multiply(s);
}

void Matrix::Scale(const Point3& scale) { ScaleXYZ(scale.x, scale.y, scale.z); }

void Matrix::Transpose() {
  for (int r = 0; r < 4; ++r) {
    for (int c = r + 1; c < 4; ++c) {
      const float t = m[r][c];
      m[r][c] = m[c][r];
      m[c][r] = t;
    }
  }
}

// Returns the determinant of the old matrix, or 0 whenever the identity was substituted, even for
// a NaN or infinite determinant.
float Matrix::Invert() {
  const float det = detail::InvertMatrixInPlace(m);
  // A not-finite determinant (from not-finite entries or an overflow) cannot give a usable
  // inverse either; it takes the same fallback as a singular matrix.
  if (det == 0.0f || !std::isfinite(det)) {
    LogMessage("%s", kMatrixNotInvertible);
    *this = Identity;
    return 0.0f;
  }
  return det;
}

bool Matrix::Equals(const Matrix& a, const Matrix& b, float tolerance) {
  for (int r = 0; r < 4; ++r) {
    const Float4 ra{a.m[r][0], a.m[r][1], a.m[r][2], a.m[r][3]};
    const Float4 rb{b.m[r][0], b.m[r][1], b.m[r][2], b.m[r][3]};
    if (!Float4::IsNear(ra, rb, tolerance)) return false;
  }
  return true;
}

void Matrix::TransformPoints(Point3* points, int count) const {
  detail::TransformPointsAffine(m, points, count);
}

void Matrix::TransformCoord(Point3& out, const Point3& in) const {
  const float x = in.x * m[0][0] + in.y * m[1][0] + in.z * m[2][0] + m[3][0];
  const float y = in.x * m[0][1] + in.y * m[1][1] + in.z * m[2][1] + m[3][1];
  const float z = in.x * m[0][2] + in.y * m[1][2] + in.z * m[2][2] + m[3][2];
  const float w = in.x * m[0][3] + in.y * m[1][3] + in.z * m[2][3] + m[3][3];
  // The division by w completes a perspective projection; w must not be 0. All four sums exist
  // before `out` is written, so `in` and `out` may be the same point.
  const double inverse = 1.0 / static_cast<double>(w);
  out = {static_cast<float>(x * inverse), static_cast<float>(y * inverse),
         static_cast<float>(z * inverse)};
}

void Matrix::TransformFloat4(Float4& v) const {
  const Float4 p = v;
  v = {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + p.w * m[3][0],
       p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + p.w * m[3][1],
       p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + p.w * m[3][2],
       p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + p.w * m[3][3]};
}

void Matrix::TransformNormal(Point3& v, bool normalize) const {
  const Point3 p = v;
  // Row 3 is left out because translation must not affect a direction. A surface normal stays
  // perpendicular under rotation and uniform scale, but not in general under unequal scales.
  v = {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0], p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1],
       p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2]};
  if (normalize) v.Normalize();
}

void Matrix::Invert3x3(Point3 rows[3]) const {
  const float a = m[0][0], b = m[0][1], c = m[0][2];
  const float d = m[1][0], e = m[1][1], f = m[1][2];
  const float g = m[2][0], h = m[2][1], i = m[2][2];
  // These cofactors serve twice: they give the determinant along row 0 and, divided by it, the
  // first column of the inverse. For a diagonal of 2, 4, 5, c00 = 20 and det = 40, so the first
  // entry is 0.5.
  const float c00 = e * i - f * h;
  const float c01 = f * g - d * i;
  const float c02 = d * h - e * g;
  const float det = a * c00 + b * c01 + c * c02;
  if (det == 0.0f || !std::isfinite(det)) {
    LogMessage("%s", kMatrixNotInvertible);
    rows[0] = {1.0f, 0.0f, 0.0f};
    rows[1] = {0.0f, 1.0f, 0.0f};
    rows[2] = {0.0f, 0.0f, 1.0f};
    return;
  }
  const double s = 1.0 / static_cast<double>(det);
  auto f32 = [s](float v) { return static_cast<float>(v * s); };
  rows[0] = {f32(c00), f32(c * h - b * i), f32(b * f - c * e)};
  rows[1] = {f32(c01), f32(a * i - c * g), f32(c * d - a * f)};
  rows[2] = {f32(c02), f32(b * g - a * h), f32(a * e - b * d)};
}

bool Matrix::IsMirrored() const {
  Point3 r0 = MatrixRow(*this, 0);
  Point3 r1 = MatrixRow(*this, 1);
  Point3 r2 = MatrixRow(*this, 2);
  r0.Normalize();
  r1.Normalize();
  r2.Normalize();
  Point3 n = Cross(r0, r1);
  n.Normalize();
  // The third axis is compared with the one that the first two imply. The identity gives 1;
  // negating its z row gives -1 and counts as mirrored.
  return Dot(r2, n) < 0.0f;
}

float Matrix::GetHeading(Point3* translation, Point2* scale, bool* mirrored) const {
  if (translation) *translation = MatrixRow(*this, 3);
  // Row lengths carry no sign, so a negative scale shows only in `mirrored`.
  if (scale) *scale = {RowLength(MatrixRow(*this, 0)), RowLength(MatrixRow(*this, 2))};
  const bool isMirrored = IsMirrored();
  if (mirrored) *mirrored = isMirrored;
  Point3 forward = MatrixRow(*this, 2);
  if (isMirrored) forward = -forward;
  // The identity's forward axis (0, 0, 1) has the ground-plane heading -pi/2; the added quarter
  // turn makes its heading 0.
  return GetHeadingXZ(forward) + kHalfPiF;
}

void Matrix::Decompose(float angles[3], Point3* translation, Point3* scale, bool* mirrored) const {
  angles[0] = angles[1] = angles[2] = 0.0f;
  if (translation) *translation = MatrixRow(*this, 3);
  const bool isMirrored = IsMirrored();
  if (mirrored) *mirrored = isMirrored;
  Point3 forward = MatrixRow(*this, 2);
  if (isMirrored) forward = -forward;
  const float pitch = GetPitch(forward);
  const float heading = GetHeadingXZ(forward) + kHalfPiF;
  Matrix turned = *this;
  // The rotation is treated as a turn about z, then x, then y. Undoing the last turn first leaves
  // only the z turn, which is read from row 0. Both calls must keep this order. The translation is
  // turned as well, but it is not read from this copy.
  turned.RotateY(-heading);
  turned.RotateX(-pitch);
  angles[0] = pitch;
  angles[1] = heading;
  angles[2] = GetAngle2D(turned.m[0][0], turned.m[0][1]);
  if (scale) {
    *scale = {RowLength(MatrixRow(*this, 0)), RowLength(MatrixRow(*this, 1)),
              RowLength(MatrixRow(*this, 2))};
  }
}

namespace {

// Column layout shared by the view builders: right, up and forward as columns 0..2, with
// the eye moved to the origin.
void SetViewColumns(Matrix& out, const Point3& r, const Point3& u, const Point3& f,
                    const Point3& eye) {
  out = Matrix::Identity;
  out.m[0][0] = r.x;
  out.m[1][0] = r.y;
  out.m[2][0] = r.z;
  // The offsets cancel the eye's own projections, so the eye maps to the origin. With the eye at
  // (0, 0, -5) looking along +z, this row's z entry is 5, the depth of the world origin.
  out.m[3][0] = -Dot(r, eye);
  out.m[0][1] = u.x;
  out.m[1][1] = u.y;
  out.m[2][1] = u.z;
  out.m[3][1] = -Dot(u, eye);
  out.m[0][2] = f.x;
  out.m[1][2] = f.y;
  out.m[2][2] = f.z;
  out.m[3][2] = -Dot(f, eye);
}

// Cycling the components gives a substitute when up is parallel to the view: (0, 1, 0) becomes (0,
// 0, 1). A vector with three equal components maps to itself, so the substitute can fail too.
Point3 PermutedUp(const Point3& up) { return {up.z, up.x, up.y}; }

}  // namespace

void Matrix::SetLookAt(const Point3& eye, const Point3& target, const Point3& up) {
  Point3 f = target - eye;
  // The negated comparison also sends a NaN length to the identity.
  if (!(f.Normalize() >= 1e-5f)) {
    *this = Identity;
    return;
  }
  // Removing the part of up along f leaves a perpendicular vector, which vanishes when the two are
  // parallel.
  Point3 u = up - f * Dot(up, f);
  if (!(u.Normalize() >= 1e-5f)) {
    const Point3 p = PermutedUp(up);
    u = p - f * Dot(p, f);
    if (!(u.Normalize() >= 1e-5f)) {
      *this = Identity;
      return;
    }
  }
  SetViewColumns(*this, Cross(u, f), u, f, eye);
}

// Places an object rather than a camera: the axes go into rows, not columns, so local (0, 0, 0)
// lands on `origin` and local +z points towards `target`.
void Matrix::SetFrame(const Point3& origin, const Point3& target, const Point3& up) {
  Point3 f = target - origin;
  f.Normalize();
  Point3 u = up - f * Dot(up, f);
  if (u.Normalize() < 1e-5f) {
    const Point3 p = PermutedUp(up);
    u = p - f * Dot(p, f);
    u.Normalize();
  }
  const Point3 r = Cross(u, f);
  *this = Identity;
  m[0][0] = r.x;
  m[0][1] = r.y;
  m[0][2] = r.z;
  m[1][0] = u.x;
  m[1][1] = u.y;
  m[1][2] = u.z;
  m[2][0] = f.x;
  m[2][1] = f.y;
  m[2][2] = f.z;
  m[3][0] = origin.x;
  m[3][1] = origin.y;
  m[3][2] = origin.z;
}

void Matrix::SetOrthoViewAlong(const Point3& a, const Point3& b, const Point3& direction,
                               float scale) {
  *this = Identity;
  Point3 axis = b - a;
  if (axis.Normalize() < 1e-5f) axis = {1.0f, 0.0f, 0.0f};
  // This choice of up makes the line from a to b run along the view's +x when `direction` is
  // perpendicular to it. For an axis of +x and a direction of +y, up is +z and the view looks
  // along -y.
  Point3 up = Cross(axis, direction);
  if (up.Normalize() < 1e-5f) up = {0.0f, 1.0f, 0.0f};
  SetLookAt(a, a - direction, up);
  // Applied after the view, so a stays at the origin and depth keeps its scale.
  ScaleXYZ(scale, scale, 1.0f);
}

void Matrix::SetPerspective(float fovY, float aspect, float nearZ, float farZ) {
  const float e = std::tan(fovY * 0.5f);
  // Starting from zero matters for the last entry: w must equal z alone, without the identity's 1.
  for (auto& row : m) {
    for (float& v : row) v = 0.0f;
  }
  m[0][0] = 1.0f / (e * aspect);
  m[1][1] = 1.0f / e;
  // With the division by w, depth runs from 0 at nearZ to 1 at farZ. For 1 and 101 the two depth
  // entries are 1.01 and -1.01: z = 1 gives 0, and z = 101 gives 102 - 1 = 101 before the
  // division, or 1 after it, allowing for rounding.
  m[2][2] = farZ / (farZ - nearZ);
  m[2][3] = 1.0f;
  m[3][2] = nearZ * farZ / (nearZ - farZ);
}

void Matrix::SetOrthographic(float halfWidth, float halfHeight, float nearZ, float farZ) {
  *this = Identity;
  m[0][0] = 1.0f / halfWidth;
  m[1][1] = 1.0f / halfHeight;
  // Depth maps linearly to 0..1 and w stays 1, so no perspective arises.
  m[2][2] = 1.0f / (farZ - nearZ);
  m[3][2] = nearZ / (nearZ - farZ);
}

void Matrix::SetTextureMapping(const Point3& offset, float width, float height, float angle) {
  *this = Identity;
  m[3][0] = -offset.x;
  m[3][1] = -offset.y;
  m[3][2] = -offset.z;
  // The quarter turn brings the ground plane into xy, where texture coordinates are read. The
  // offset was removed first, so the turn and the scale pivot on that point.
  RotateX(-kHalfPiF);
  if (std::fabs(angle) >= 1e-5f) RotateZ(angle);
  ScaleXYZ(1.0f / width, 1.0f / height, 1.0f);
}

void Matrix::SetBoxTextureMapping(const Box3& box, float angle) {
  *this = Identity;
  m[3][0] = -(box.minX + box.maxX) * 0.5f;
  m[3][1] = -(box.minY + box.maxY) * 0.5f;
  m[3][2] = -(box.minZ + box.maxZ) * 0.5f;
  RotateX(-kHalfPiF);
  if (std::fabs(angle) >= 1e-5f) RotateZ(angle);
  Point3 corners[8];
  box.GetCorners(corners);
  // The corners must pass through the turns made so far, because the rotated box's extent sets the
  // shift and scale below.
  TransformPoints(corners, 8);
  Box3 bounds;
  BoundBox::AddPoints(bounds, corners, 8);
  // Moves the lower corner to 0 before scaling, so the box fills 0..1: bounds of -2..2 are shifted
  // to 0..4 and then divided by 4.
  TranslateXYZ(-bounds.minX, -bounds.minY, -bounds.minZ);
  const float width = bounds.maxX - bounds.minX;
  const float height = bounds.maxY - bounds.minY;
  // The floor of 0.1 avoids dividing by zero for a flat box; an extent of 0.05 then covers only
  // 0..0.5.
  ScaleXYZ(1.0f / (width > 0.1f ? width : 0.1f), 1.0f / (height > 0.1f ? height : 0.1f), 1.0f);
}

}  // namespace caldrix
