/*
 * Carries out the steps of an automatic test pass on the live program. Only the reference to the
 * application is kept; the design, scene and view are looked up again on each call, so a step acts
 * on whatever is current after a design was opened. Steps that need the view do nothing when there
 * is none.
 */
#include "app/devtools/frameautotesthost.h"

#include "app/app.h"
#include "objects/object.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "scene/walkthrough.h"
#include "view/view.h"
#include "view/viewrecord.h"

namespace caldrix {

FrameAutoTestHost::FrameAutoTestHost(App& app) : app_(app) {}

FrameAutoTestHost::~FrameAutoTestHost() = default;

void FrameAutoTestHost::OpenDesign(const std::string& path) {
  app_.session().design().OpenDesign(path, false, false);
}

void FrameAutoTestHost::SaveCopy(const std::string& path) {
  app_.session().design().SaveDesign(path, false, true, false, false);
}

Settings& FrameAutoTestHost::DesignSettings() { return app_.session().settings(); }

Box3 FrameAutoTestHost::TerrainBox() {
  if (Object* terrain = app_.session().scene().TerrainObject()) return terrain->GetBox3();
  // Until a terrain exists the cameras range over the drawing extent.
  Box3 box;
  // The extent stays 0 by 0 without a view, which leaves a single point at the origin. An extent
  // of 100 by 80 gives a flat box from (0, 0, 0) to (100, 0, 80).
  float width = 0.0f, depth = 0.0f;
  if (View* view = View::Global()) view->GetDrawingExtent(width, depth);
  box.AddPoint({0.0f, 0.0f, 0.0f});
  box.AddPoint({width, 0.0f, depth});
  return box;
}

int FrameAutoTestHost::ViewKind() {
  View* view = View::Global();
  return view ? view->ViewKind() : View::kNoKind;
}

void FrameAutoTestHost::CameraOf(int kind, Point3& eye, Point3& target) {
  View* view = View::Global();
  // `eye` and `target` are left untouched here, so the caller should set them beforehand.
  if (!view) return;
  const ViewRecord& record = view->record(kind);
  eye = record.eye;
  target = record.target;
}

void FrameAutoTestHost::ShowCamera(int kind, const Point3& eye, const Point3& target) {
  View* view = View::Global();
  if (!view) return;
  // Taken by reference to change the view's own record. It is filled before SetViewKind, so the
  // switch already finds the new camera.
  ViewRecord& record = view->record(kind);
  record.eye = eye;
  record.target = target;
  view->SetViewKind(kind, true);
}

void FrameAutoTestHost::StartWalkthrough() { app_.session().walkthrough().StartWalkthrough(false); }

void FrameAutoTestHost::StopWalkthrough() { app_.session().walkthrough().StopWalkthrough(); }

void FrameAutoTestHost::OfferClick(int x, int y) { app_.OnLButtonDown(WindowPoint{x, y}); }

void FrameAutoTestHost::SaveViewImage(const std::string& path, int width, int height) {
  if (View* view = View::Global()) view->SaveViewImage(path, width, height);
}

}  // namespace caldrix
