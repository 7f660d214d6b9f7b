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

// Values the compiler keeps in vector registers (GCC and Clang vector extensions: lane-wise IEEE
// arithmetic, the same roundings as scalar code). They stay inside the functions below: they
// are wider than the baseline's registers, and passing them by value would change the calling
// convention.
typedef float Float8 __attribute__((vector_size(32)));
typedef double Double4 __attribute__((vector_size(32)));
typedef double Double8 __attribute__((vector_size(64)));

// Inverts `m` in place: the adjugate (cofactors, transposed) times 1/determinant, by cofactor
// expansion in the element type, and returns the determinant a0·c0 + a1·c4 + a2·c8 + a3·c12
// (c the adjugate, row by row). A determinant of 0 or not finite leaves `m` as it was, for
// the caller's fallback. InvertByCofactorPairs takes eight lanes at a time, for floats and, on
// processors with 512-bit registers, for doubles; InvertByCofactorColumns four, for doubles
// elsewhere.
//
// Column g of the adjugate comes from the three rows other than row g in increasing order
// (a, b, c), each read in three lane orders. Each lane evaluates the six triple products of
// its cofactor left to right, with the sign on the first factor, exactly as the written-out
// expansion
//   c0 = a5·a10·a15 − a5·a11·a14 − a9·a6·a15 + a9·a7·a14 + a13·a6·a11 − a13·a7·a10,
//   c4 = −a4·a10·a15 + a4·a11·a14 + a8·a6·a15 − a8·a7·a14 − a12·a6·a11 + a12·a7·a10, …
// does (x − (−y) and x + y round alike), so the result is bit for bit that of the scalar
// expansion, signed zeros included. In pairs, two columns share each eight-lane vector:
// columns 0 and 1 read (rows 1 | 0, 2, 3), columns 2 and 3 read (0, 1, rows 3 | 2), so that
// every operand is one shuffle of rows 0–1 or of rows 2–3.
template <class T, class V>
[[gnu::always_inline]] inline T InvertByCofactorPairs(T (&m)[4][4]) {
  V upper, lower;  // rows 0–1 and rows 2–3
  std::memcpy(&upper, &m[0][0], sizeof upper);
  std::memcpy(&lower, &m[2][0], sizeof lower);
  const V sign{1, -1, 1, -1, -1, 1, -1, 1};
  // The three lane orders of a row, (1 0 0 0), (2 2 1 1) and (3 3 3 2), taken from the row at
  // lane offset 0 or 4 of a vector, for each half of the result.
#define CALDRIX_ORDERS(source, first, second)                                                 \
  __builtin_shufflevector(source, source, first + 1, first, first, first, second + 1, second, \
                          second, second),                                                    \
      __builtin_shufflevector(source, source, first + 2, first + 2, first + 1, first + 1,     \
                              second + 2, second + 2, second + 1, second + 1),                \
      __builtin_shufflevector(source, source, first + 3, first + 3, first + 3, first + 2,     \
                              second + 3, second + 3, second + 3, second + 2)
  const V orders[2][3][3] = {
      {{CALDRIX_ORDERS(upper, 4, 0)}, {CALDRIX_ORDERS(lower, 0, 0)}, {CALDRIX_ORDERS(lower, 4, 4)}},
      {{CALDRIX_ORDERS(upper, 0, 0)},
       {CALDRIX_ORDERS(upper, 4, 4)},
       {CALDRIX_ORDERS(lower, 4, 0)}}};
#undef CALDRIX_ORDERS
  V pairs[2];
  for (int k = 0; k < 2; ++k) {
    const V(&a)[3] = orders[k][0];
    const V(&b)[3] = orders[k][1];
    const V(&c)[3] = orders[k][2];
    const V xa = a[0] * sign, xb = b[0] * sign, xc = c[0] * sign;
    pairs[k] = xa * b[1] * c[2] - xa * b[2] * c[1] - xb * a[1] * c[2] + xb * a[2] * c[1] +
               xc * a[1] * b[2] - xc * a[2] * b[1];
  }
  const T det =
      m[0][0] * pairs[0][0] + m[0][1] * pairs[0][1] + m[0][2] * pairs[0][2] + m[0][3] * pairs[0][3];
  if (det == T(0) || !std::isfinite(det)) return det;
  const T scale = T(1) / det;
  const V p01 = pairs[0] * scale, p23 = pairs[1] * scale;
  // Columns to rows.
  const V rows01 = __builtin_shufflevector(p01, p23, 0, 4, 8, 12, 1, 5, 9, 13);
  const V rows23 = __builtin_shufflevector(p01, p23, 2, 6, 10, 14, 3, 7, 11, 15);
  std::memcpy(&m[0][0], &rows01, sizeof rows01);
  std::memcpy(&m[2][0], &rows23, sizeof rows23);
  return det;
}

// The same one column per four-lane vector.
[[gnu::always_inline]] inline double InvertByCofactorColumns(double (&m)[4][4]) {
  using T = double;
  using V = Double4;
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
