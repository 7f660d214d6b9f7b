#include "foundation/math/dmatrix.h"

#include <cmath>

#include "foundation/log.h"
#include "foundation/math/matrixkernels.h"

namespace caldrix {

namespace {

// The inversion on the widest vector unit the processor has: eight doubles at a time with
// 512-bit registers, else four. Every version rounds alike: the library is built without
// fusing multiplies and adds.
[[gnu::target("avx512f")]] double InvertEightWide(double (&m)[4][4]) {
  return detail::InvertByCofactorPairs<double, detail::Double8>(m);
}

[[gnu::target_clones("avx2", "default")]] double InvertFourWide(double (&m)[4][4]) {
  return detail::InvertByCofactorColumns(m);
}

double InvertInPlace(double (&m)[4][4]) {
  static const bool eightWide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
  }();
  return eightWide ? InvertEightWide(m) : InvertFourWide(m);
}

}  // namespace

void DMatrix::Multiply(const DMatrix& other) {
  DMatrix result;
  detail::Multiply4x4(m, other.m, result.m);
  *this = result;
}

void DMatrix::RotateX(double angle) { detail::RotateAboutAxis(*this, 0, angle); }

void DMatrix::RotateY(double angle) { detail::RotateAboutAxis(*this, 1, angle); }

void DMatrix::Invert() {
  const double det = InvertInPlace(m);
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
