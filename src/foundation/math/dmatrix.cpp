#include "foundation/math/dmatrix.h"

#include <immintrin.h>

#include <cmath>
#include <cstdint>

#include "foundation/log.h"
#include "foundation/math/matrixkernels.h"

namespace caldrix {

namespace detail {

// The inversion on the widest vector unit the processor has, chosen once when the program
// loads: eight doubles at a time with 512-bit registers, else four. Every version rounds alike:
// the library is built without fusing multiplies and adds.
// The versions live in a named namespace: clang reports every version of a function with
// internal linkage but the default one as unused.
[[gnu::target("avx512f")]] double InvertDMatrixInPlace(double (&m)[4][4]) {
  return InvertByCofactorPairs<double, detail::Double8>(m);
}

[[gnu::target("default")]] double InvertDMatrixInPlace(double (&m)[4][4]) {
  return InvertByCofactorColumns(m);
}

// InvertByCofactorColumns's cofactors, bit for bit, in the instructions AVX2 runs cheaply.
// Every lane order is a row half broadcast to both halves of a register and reordered within
// each half, so that only the final transposition crosses halves. Each product of a first and
// a second factor that two columns share is taken once: the column's sign goes on the third
// factor instead of the first, ((s·x)·y)·z = (x·y)·(s·z) exactly, zeros included.
// The three lane orders (1 0 0 0), (2 2 1 1) and (3 3 3 2) of each row.
struct LaneOrders {
  __m256d o1000[4], o2211[4], o3332[4];
};

// Column g of the adjugate from the rows a < b < c other than g, `sign` holding the sign bits
// of its lanes.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d AdjugateColumn(const LaneOrders& o,
                                                                          int a, int b, int c,
                                                                          __m256d sign) {
  const __m256d c3 = _mm256_xor_pd(o.o3332[c], sign), c2 = _mm256_xor_pd(o.o2211[c], sign);
  const __m256d b3 = _mm256_xor_pd(o.o3332[b], sign), b2 = _mm256_xor_pd(o.o2211[b], sign);
  const __m256d ab = _mm256_mul_pd(o.o1000[a], o.o2211[b]);
  const __m256d abHigh = _mm256_mul_pd(o.o1000[a], o.o3332[b]);
  const __m256d ba = _mm256_mul_pd(o.o1000[b], o.o2211[a]);
  const __m256d baHigh = _mm256_mul_pd(o.o1000[b], o.o3332[a]);
  const __m256d ca = _mm256_mul_pd(o.o1000[c], o.o2211[a]);
  const __m256d caHigh = _mm256_mul_pd(o.o1000[c], o.o3332[a]);
  __m256d sum = _mm256_sub_pd(_mm256_mul_pd(ab, c3), _mm256_mul_pd(abHigh, c2));
  sum = _mm256_sub_pd(sum, _mm256_mul_pd(ba, c3));
  sum = _mm256_add_pd(sum, _mm256_mul_pd(baHigh, c2));
  sum = _mm256_add_pd(sum, _mm256_mul_pd(ca, b3));
  return _mm256_sub_pd(sum, _mm256_mul_pd(caHigh, b2));
}

[[gnu::target("avx2")]] double InvertDMatrixInPlace(double (&m)[4][4]) {
  LaneOrders o;
  for (int r = 0; r < 4; ++r) {
    const __m256d low = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(&m[r][0]));
    const __m256d high = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(&m[r][2]));
    o.o1000[r] = _mm256_permute_pd(low, 0b0001);
    o.o2211[r] = _mm256_permute_pd(_mm256_blend_pd(high, low, 0b1100), 0b1100);
    o.o3332[r] = _mm256_permute_pd(high, 0b0111);
  }
  // The sign bits of (+, −, +, −) and of (−, +, −, +).
  const __m256d plus = _mm256_castsi256_pd(_mm256_set_epi64x(INT64_MIN, 0, INT64_MIN, 0));
  const __m256d minus = _mm256_castsi256_pd(_mm256_set_epi64x(0, INT64_MIN, 0, INT64_MIN));
  // The products shared between columns are the same expressions: the compiler takes each once.
  __m256d c0 = AdjugateColumn(o, 1, 2, 3, plus), c1 = AdjugateColumn(o, 0, 2, 3, minus);
  __m256d c2 = AdjugateColumn(o, 0, 1, 3, plus), c3 = AdjugateColumn(o, 0, 1, 2, minus);
  // a0·c0 + a1·c4 + a2·c8 + a3·c12, summed left to right in registers.
  const __m256d terms = _mm256_mul_pd(_mm256_loadu_pd(&m[0][0]), c0);
  const __m128d low = _mm256_castpd256_pd128(terms), high = _mm256_extractf128_pd(terms, 1);
  __m128d sum = _mm_add_sd(low, _mm_unpackhi_pd(low, low));
  sum = _mm_add_sd(sum, high);
  sum = _mm_add_sd(sum, _mm_unpackhi_pd(high, high));
  const double det = _mm_cvtsd_f64(sum);
  if (det == 0.0 || !std::isfinite(det)) return det;
  const __m256d scale = _mm256_set1_pd(1.0 / det);
  c0 = _mm256_mul_pd(c0, scale);
  c1 = _mm256_mul_pd(c1, scale);
  c2 = _mm256_mul_pd(c2, scale);
  c3 = _mm256_mul_pd(c3, scale);
  // Columns to rows: row r is lane r of each column, stored half by half.
  const __m256d low01 = _mm256_unpacklo_pd(c0, c1), high01 = _mm256_unpackhi_pd(c0, c1);
  const __m256d low23 = _mm256_unpacklo_pd(c2, c3), high23 = _mm256_unpackhi_pd(c2, c3);
  _mm_storeu_pd(&m[0][0], _mm256_castpd256_pd128(low01));
  _mm_storeu_pd(&m[0][2], _mm256_castpd256_pd128(low23));
  _mm_storeu_pd(&m[1][0], _mm256_castpd256_pd128(high01));
  _mm_storeu_pd(&m[1][2], _mm256_castpd256_pd128(high23));
  _mm_storeu_pd(&m[2][0], _mm256_extractf128_pd(low01, 1));
  _mm_storeu_pd(&m[2][2], _mm256_extractf128_pd(low23, 1));
  _mm_storeu_pd(&m[3][0], _mm256_extractf128_pd(high01, 1));
  _mm_storeu_pd(&m[3][2], _mm256_extractf128_pd(high23, 1));
  return det;
}

}  // namespace detail

void DMatrix::Multiply(const DMatrix& other) {
  DMatrix result;
  detail::Multiply4x4(m, other.m, result.m);
  *this = result;
}

void DMatrix::RotateX(double angle) { detail::RotateAboutAxis(*this, 0, angle); }

void DMatrix::RotateY(double angle) { detail::RotateAboutAxis(*this, 1, angle); }

void DMatrix::Invert() {
  const double det = detail::InvertDMatrixInPlace(m);
  // As in the float version, a not-finite determinant takes the singular fallback.
  if (det == 0.0 || !std::isfinite(det)) {
    LogMessage("Matrix is non-invertable");
    *this = DMatrix{};
  }
}

void DMatrix::TransformPoints(DPoint3* points, int count) const {
  detail::TransformPointsAffine(m, points, count);
}

void DMatrix::SetLookAt(const DPoint3& eye, const DPoint3& target, const DPoint3& up) {
  auto normalizeLong = [](DPoint3& v) {
    const double length = std::sqrt(Dot(v, v));
    if (length > 1e-5) v = v * (1.0 / length);
    return length;
  };
  DPoint3 f = target - eye;
  normalizeLong(f);
  DPoint3 u = up - f * Dot(up, f);
  if (!(normalizeLong(u) > 1e-5)) {
    const DPoint3 p{up.z, up.x, up.y};
    u = p - f * Dot(p, f);
    normalizeLong(u);
  }
  const DPoint3 r = Cross(u, f);
  *this = DMatrix{};
  m[0][0] = r.x;
  m[1][0] = r.y;
  m[2][0] = r.z;
  m[3][0] = -Dot(r, eye);
  m[0][1] = u.x;
  m[1][1] = u.y;
  m[2][1] = u.z;
  m[3][1] = -Dot(u, eye);
  m[0][2] = f.x;
  m[1][2] = f.y;
  m[2][2] = f.z;
  m[3][2] = -Dot(f, eye);
}

}  // namespace caldrix
