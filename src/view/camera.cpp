/*
 * Builds the view matrix by undoing the camera's position, then its heading, then its pitch.
 */
#include "view/camera.h"

namespace caldrix {

void Camera::LookAt(const Point3& position, float heading, float pitch) {
  view = Matrix::Identity;
  view.Translate(-position);
  view.RotateY(-heading);
  view.RotateX(-pitch);
  inverseView = view;
  inverseView.Invert();
}

}  // namespace caldrix
