#pragma once

#include <cmath>
#include <cstring>

// The arithmetic that Matrix and DMatrix share: both hold T m[4][4] in the same layout, and
// each computes in its own precision.

namespace caldrix::detail {

// r = a·b (standard 4×4 product).
template <class T>
void Multiply4x4(const T (&a)[4][4], const T (&b)[4][4], T (&r)[4][4]) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j];
    }
  }
}

// Post-multiplies `m` by the rotation about X (axis 0) or Y (axis 1); an angle of exactly 0
// changes nothing.
template <class M, class T>
void RotateAboutAxis(M& m, int axis, T angle) {
  if (angle == T(0)) return;
  const T c = std::cos(angle);
  const T s = std::sin(angle);
  M r;
  if (axis == 0) {
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
  } else {
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
  }
  m.Multiply(r);
}

// Each point becomes (x, y, z, 1)·M with the affine part only.
template <class T, class P>
void TransformPointsAffine(const T (&m)[4][4], P* points, int count) {
  for (int i = 0; i < count; ++i) {
    const P p = points[i];
    points[i] = {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                 p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
                 p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
  }
}

// Four values of one element type that the compiler keeps in vector registers (GCC and Clang
// vector extensions: lane-wise IEEE arithmetic, the same roundings as scalar code). They stay
// inside the functions below: four doubles are wider than the baseline's registers, and
// passing them by value would change the calling convention.
typedef float FloatLanes __attribute__((vector_size(16)));
typedef double DoubleLanes __attribute__((vector_size(32)));

template <class T>
struct LanesOf;
template <>
struct LanesOf<float> {
  using Type = FloatLanes;
};
template <>
struct LanesOf<double> {
  using Type = DoubleLanes;
};

// Inverts `m` in place: the adjugate (cofactors, transposed) times 1/determinant, by cofactor
// expansion in the element type, and returns the determinant a0·c0 + a1·c4 + a2·c8 + a3·c12
// (c the adjugate, row by row). A determinant of 0 or not finite leaves `m` as it was, for
// the caller's fallback. Shared by the float and double inversions.
//
// Column g of the adjugate comes from the three rows other than row g in increasing order
// (a, b, c), each read in three lane orders. Each lane evaluates the six triple products of
// its cofactor left to right, with the sign on the first factor, exactly as the written-out
// expansion
//   c0 = a5·a10·a15 − a5·a11·a14 − a9·a6·a15 + a9·a7·a14 + a13·a6·a11 − a13·a7·a10,
//   c4 = −a4·a10·a15 + a4·a11·a14 + a8·a6·a15 − a8·a7·a14 − a12·a6·a11 + a12·a7·a10, …
// does (x − (−y) and x + y round alike), so the result is bit for bit that of the scalar
// expansion, signed zeros included, while four cofactors share each instruction.
template <class T>
[[gnu::always_inline]] inline T InvertByCofactors(T (&m)[4][4]) {
  using V = typename LanesOf<T>::Type;
  V order1000[4], order2211[4], order3332[4];
  for (int r = 0; r < 4; ++r) {
    const V row{m[r][0], m[r][1], m[r][2], m[r][3]};
    order1000[r] = __builtin_shufflevector(row, row, 1, 0, 0, 0);
    order2211[r] = __builtin_shufflevector(row, row, 2, 2, 1, 1);
    order3332[r] = __builtin_shufflevector(row, row, 3, 3, 3, 2);
  }
  const V plus{1, -1, 1, -1};
  const V minus{-1, 1, -1, 1};
  V columns[4];
  auto column = [&](int g, int a, int b, int c, const V& sign) {
    const V xa = order1000[a] * sign, xb = order1000[b] * sign, xc = order1000[c] * sign;
    columns[g] = xa * order2211[b] * order3332[c] - xa * order3332[b] * order2211[c] -
                 xb * order2211[a] * order3332[c] + xb * order3332[a] * order2211[c] +
                 xc * order2211[a] * order3332[b] - xc * order3332[a] * order2211[b];
  };
  column(0, 1, 2, 3, plus);
  column(1, 0, 2, 3, minus);
  column(2, 0, 1, 3, plus);
  column(3, 0, 1, 2, minus);
  const V& first = columns[0];
  const T det = m[0][0] * first[0] + m[0][1] * first[1] + m[0][2] * first[2] + m[0][3] * first[3];
  if (det == T(0) || !std::isfinite(det)) return det;
  const T scale = T(1) / det;
  for (V& c : columns) c *= scale;
  // Columns to rows.
  const V low01 = __builtin_shufflevector(columns[0], columns[1], 0, 4, 1, 5);
  const V low23 = __builtin_shufflevector(columns[2], columns[3], 0, 4, 1, 5);
  const V high01 = __builtin_shufflevector(columns[0], columns[1], 2, 6, 3, 7);
  const V high23 = __builtin_shufflevector(columns[2], columns[3], 2, 6, 3, 7);
  const V rows[4] = {__builtin_shufflevector(low01, low23, 0, 1, 4, 5),
                     __builtin_shufflevector(low01, low23, 2, 3, 6, 7),
                     __builtin_shufflevector(high01, high23, 0, 1, 4, 5),
                     __builtin_shufflevector(high01, high23, 2, 3, 6, 7)};
  std::memcpy(&m[0][0], rows, sizeof rows);
  return det;
}

}  // namespace caldrix::detail
