#pragma once

#include <string>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Settings;

// What the automatic test pass needs of the running program: the design, its settings, the
// view's cameras, the walkthrough, the controls' clicks and the view's picture export. The
// main frame provides the real one; tests provide their own. UI thread only.
class AutoTestHost {
 public:
  virtual ~AutoTestHost() = default;

  // Opens a design with neither the import notice nor a recent-file entry.
  virtual void OpenDesign(const std::string& path) = 0;
  // Saves a copy of the open design to `path`, leaving the document's own name, title,
  // recent files and modified state as they are.
  virtual void SaveCopy(const std::string& path) = 0;
  // The open design's settings.
  virtual Settings& DesignSettings() = 0;
  // The box the random cameras are drawn over: the terrain's.
  virtual Box3 TerrainBox() = 0;
  // The view's current kind, and the camera record of `kind`.
  virtual int ViewKind() = 0;
  virtual void CameraOf(int kind, Point3& eye, Point3& target) = 0;
  // Stores the camera in the record of `kind` and switches to it in full, even when `kind`
  // is already shown.
  virtual void ShowCamera(int kind, const Point3& eye, const Point3& target) = 0;
  virtual void StartWalkthrough() = 0;
  virtual void StopWalkthrough() = 0;
  // A left-button press at a viewport client point, offered to the controls.
  virtual void OfferClick(int x, int y) = 0;
  // Writes the current view to a picture file.
  virtual void SaveViewImage(const std::string& path, int width, int height) = 0;
};

}  // namespace caldrix
