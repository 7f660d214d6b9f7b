#pragma once

#include "foundation/math/float4.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"

namespace caldrix {

struct Box3;

// A 4×4 transform in Direct3D's conventions, so it can go to the renderer as it is: row
// vectors (p' = p·M), stored row by row, left-handed, translation in row 3. A·B applies A
// first. Every editing operation post-multiplies (M = M·X), so X acts after what M already did.
// The default is the identity.
struct Matrix {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  // The shared identity, to compare against and copy from.
  static const Matrix Identity;

  // this = this·other.
  void Multiply(const Matrix& other);

  // Rotations in radians; an angle of exactly 0 leaves the matrix bit for bit unchanged.
  void RotateX(float angle);
  void RotateY(float angle);
  void RotateZ(float angle);
  // Rotation about a unit axis. The axis is not normalized; one shorter than 0.5 resets the
  // matrix to the identity.
  void RotateAxis(const Point3& axis, float angle);

  // (0, 0, 0) and (1, 1, 1) respectively change nothing.
  void TranslateXYZ(float x, float y, float z);
  void Translate(const Point3& offset);
  void ScaleXYZ(float x, float y, float z);
  void Scale(const Point3& scale);

  void Transpose();

  // Inverts in place and returns the determinant. Only an exactly zero (or a not-finite)
  // determinant fails: it logs "Matrix is non-invertable", leaves the identity and returns 0,
  // and the caller goes on; nearly singular matrices are inverted.
  float Invert();

  // True when each row of a and b passes Float4::IsNear with `tolerance`.
  static bool Equals(const Matrix& a, const Matrix& b, float tolerance);

  // Each point becomes (x, y, z, 1)·M with the affine part only (no division by w).
  void TransformPoints(Point3* points, int count) const;
  // The full transform divided by w; w = 0 is not tested and gives infinities.
  void TransformCoord(Point3& out, const Point3& in) const;
  void TransformFloat4(Float4& v) const;
  // v·(upper 3×3), then normalized when asked.
  void TransformNormal(Point3& v, bool normalize) const;
  // Writes the rows of the inverse of the upper 3×3 block; the identity rows (and one log
  // line) when its determinant is exactly 0 or not finite.
  void Invert3x3(Point3 rows[3]) const;
  // True when the rows 0, 1, 2 form a left-over-right (mirrored) frame.
  bool IsMirrored() const;

  // The object heading (ground-plane heading of row 2, plus pi/2). Each output is optional:
  // the translation (row 3), the scale (|row 0|, |row 2|), the mirrored flag.
  float GetHeading(Point3* translation = nullptr, Point2* scale = nullptr,
                   bool* mirrored = nullptr) const;
  // angles = (pitch, heading, roll) as RotateX, RotateY rebuild them; optional translation,
  // scale (|row 0|, |row 1|, |row 2|) and mirrored flag.
  void Decompose(float angles[3], Point3* translation = nullptr, Point3* scale = nullptr,
                 bool* mirrored = nullptr) const;

  // The view matrix of a camera at `eye` looking at `target`. Eye on target, or an up that
  // cannot be made orthogonal even after permuting it, gives the identity.
  void SetLookAt(const Point3& eye, const Point3& target, const Point3& up);
  // The object-to-world frame at `origin` facing `target` (the inverse of a view).
  void SetFrame(const Point3& origin, const Point3& target, const Point3& up);
  // A view that looks along the line a–b from the side given by `direction`, scaled in x, y.
  void SetOrthoViewAlong(const Point3& a, const Point3& b, const Point3& direction, float scale);
  // Left-handed perspective; depth maps near to 0 and far to 1.
  void SetPerspective(float fovY, float aspect, float nearZ, float farZ);
  // Orthographic, centred on the view axis: view x in -halfWidth..halfWidth and y in
  // -halfHeight..halfHeight map onto -1..1, depth nearZ onto 0 and farZ onto 1.
  void SetOrthographic(float halfWidth, float halfHeight, float nearZ, float farZ);
  // Ground texture placement: u along x, v along z, from `offset`, turned by `angle`, per size.
  void SetTextureMapping(const Point3& offset, float width, float height, float angle);
  // A texture laid over a box so that the box, turned by `angle`, spans the unit square.
  void SetBoxTextureMapping(const Box3& box, float angle);

  friend constexpr bool operator==(const Matrix&, const Matrix&) = default;
};

// a·b (a acts first) and the inverse as new matrices, for expressions; Multiply and Invert
// change a matrix in place.
inline Matrix MatrixProduct(Matrix a, const Matrix& b) {
  a.Multiply(b);
  return a;
}
inline Matrix MatrixInverse(Matrix m) {
  m.Invert();
  return m;
}

}  // namespace caldrix
