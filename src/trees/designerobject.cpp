#include "trees/designerobject.h"

namespace caldrix {

void DesignerObject::TranslateFrom(const Matrix& /*start*/, const Point3& startPosition,
                                   const Point3& delta, bool /*flag*/, bool /*snap*/) {
  Pos = {startPosition.x + delta.x, 0, startPosition.z + delta.z};
  PlacementChanged();
}

void DesignerObject::RotateAbout(const Matrix& /*start*/, const Point3& center, const Point3& pivot,
                                 float baseAngle, float deltaAngle) {
  Matrix m;
  m.Translate(-center);
  m.RotateY(deltaAngle);
  m.Translate(center);
  Point3 p = pivot;
  m.TransformPoints(&p, 1);
  Pos = {p.x, 0, p.z};
  Angle = baseAngle - deltaAngle;
  PlacementChanged();
}

void DesignerObject::ScaleAbout(const Matrix& /*start*/, const Point3& center, const Point3& pivot,
                                const Point3& /*baseScale*/, const Point3& deltaScale) {
  Matrix m;
  m.Translate(-center);
  m.ScaleXYZ(1 + deltaScale.x, 1 + deltaScale.y, 1 + deltaScale.z);
  m.Translate(center);
  Point3 p = pivot;
  m.TransformPoints(&p, 1);
  Pos = {p.x, pivot.y, p.z};
  PlacementChanged();
}

}  // namespace caldrix
