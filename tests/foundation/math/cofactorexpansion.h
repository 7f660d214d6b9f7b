/*
 * Supplies a generator of sample matrices, a reference inverse and a bitwise comparison, which a
 * test combines by inverting each sample both ways and comparing entries. The order of the
 * arithmetic is part of the reference: regrouping terms or factors changes the rounding and so the
 * expected bits.
 */
#pragma once

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

// The inversion tests' reference: the 4×4 inverse by the written-out cofactor expansion,
// every cofactor evaluated left to right as the scalar formula reads, then scaled by
// 1/determinant. The matrices' own inversion must agree with it bit for bit.

namespace caldrix::test {

// Returns the determinant and does not test it. A zero determinant makes the scale infinite and
// the output useless, so callers must look at the returned value before using the result.
template <class T>
T WrittenOutInverse(const T (&m)[4][4], T (&out)[4][4]) {
  T inv[16];
  // Reads the matrix as 16 values row by row, so a[5] is m[1][1].
  const T* a = &m[0][0];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  // The minus belongs to the first factor, not to the whole sum. Negating a finished sum could
  // turn a zero result into a negative zero, which a bitwise comparison notices.
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // The cofactors of the first row stand in the first column of inv, so the determinant reuses
  // them.
  const T det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  const T scale = T(1) / det;
  // Multiplying by the rounded reciprocal can differ in the last bit from dividing by det, so this
  // must stay a multiplication.
  for (int i = 0; i < 16; ++i) out[i / 4][i % 4] = inv[i] * scale;
  return det;
}

// Matrices that exercise the rounding and the signs of zero: random entries over several
// magnitudes, with zeros, negative zeros and exact small integers mixed in (as axis-aligned
// transforms have them).
template <class T>
std::vector<std::vector<T>> InversionSamples(int count) {
  // The fixed seed makes repeated runs with the same standard library test the same matrices.
  std::mt19937 random(31337);
  std::uniform_real_distribution<T> value(-1, 1);
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> exponent(-12, 12);
  std::vector<std::vector<T>> samples;
  for (int s = 0; s < count; ++s) {
    std::vector<T> m(16);
    for (T& e : m) {
      // Of ten equally likely kinds, one gives zero, one negative zero and one a whole number from
      // -4 to 4. The other seven give a random value scaled by a power of two from 2^-12 to 2^12.
      switch (kind(random)) {
        case 0:
          e = T(0);
          break;
        case 1:
          e = -T(0);
          break;
        case 2:
          e = std::round(value(random) * 4);
          break;
        default:
          e = std::ldexp(value(random), exponent(random));
      }
    }
    samples.push_back(m);
  }
  return samples;
}

// Unlike ==, this tells zero from negative zero and accepts two NaNs with the same bits.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace caldrix::test
