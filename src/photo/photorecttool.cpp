#include "photo/photorecttool.h"

#include "view/snap/snappasscanvas.h"

namespace caldrix {

std::vector<Point3> AddPhotoRectTool::Rectangle(const Point3& a, const Point3& b) {
  return TwoPointEntry::Rectangle(a, b);
}

bool AddPhotoRectTool::Activate() {
  entry_.Reset();
  return CreateTool::Activate();
}

void AddPhotoRectTool::Deactivate() {
  entry_.Reset();
  CreateTool::Deactivate();
}

void AddPhotoRectTool::Render() {
  SnapPassCanvas canvas;
  entry_.Render(canvas);
  CreateTool::Render();
}

bool AddPhotoRectTool::OnMouseMove(WindowPoint point) {
  if (!Tool::OnMouseMove(point)) entry_.Track(point, snap_, GetPickMask());
  return true;
}

bool AddPhotoRectTool::OnLButtonDown(WindowPoint point) {
  if (CreateTool::OnLButtonDown(point)) return true;
  if (!entry_.Click(point, snap_, GetPickMask())) return true;
  const Point3 a = entry_.first();
  const Point3 b = entry_.current();
  if (FinishRectangle(a, b)) entry_.Reset();
  return true;
}

}  // namespace caldrix
