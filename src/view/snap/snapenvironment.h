#pragma once

#include <cstddef>

#include "foundation/math/screenrect.h"

namespace caldrix {

class Object;
class SceneObjectList;
class Settings;
class Tool;

// What a snap query reads of the running program: the design settings, the camera of the
// view it snaps in, the scene's objects in update order, the current tool, the grid's origin
// depth and the interface scale. The program's own reads the global view; tests install a
// fake camera and fixture objects. UI thread only.
class SnapEnvironment {
 public:
  virtual ~SnapEnvironment() = default;

  // The design settings; null when there are none (no snapping then).
  virtual Settings* GetSettings() = 0;
  // The current viewport's rectangle and view-projection; false without a view.
  virtual bool GetScreenView(ScreenView& out) = 0;
  // The scene's object list, walked in update order inside a batch; null without a scene.
  virtual SceneObjectList* GetObjects() = 0;
  // The tool manager's current tool, or null.
  virtual Tool* GetCurrentTool() = 0;
  // The depth D of the terrain corner (0, 0, D) the grid and the ruler origin reset use.
  virtual double GridOriginDepth() = 0;
  // Screen dpi / 96, at least 1.
  virtual float InterfaceScale() = 0;
};

// The installed environment; the view-based one of the program while none is installed.
SnapEnvironment& GetSnapEnvironment();
// Not owned; null returns to the program's own.
void SetSnapEnvironment(SnapEnvironment* environment);

}  // namespace caldrix
