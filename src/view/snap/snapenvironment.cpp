/*
 * Supplies snap queries with the running program's state and decides which environment they read.
 * The built-in one looks up the global view afresh on every call and keeps nothing, so a view that
 * appears or goes away is noticed at the next call. Without a view, the getters that depend on it
 * give null, false or a depth of zero. An installed environment takes precedence over the built-in
 * one.
 */
#include "view/snap/snapenvironment.h"

#include <algorithm>

#include "objects/control.h"
#include "scene/scene.h"
#include "ui/dpiscale.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewporthost.h"

namespace caldrix {

namespace {

// The running program: the global view's camera and viewport, its host's scene, settings and
// tool manager.
class ViewSnapEnvironment : public SnapEnvironment {
 public:
  Settings* GetSettings() override {
    View* view = View::Global();
    return view ? view->host().GetSettings() : nullptr;
  }
  bool GetScreenView(ScreenView& out) override {
    View* view = View::Global();
    // `out` stays untouched on failure, so test the result before reading it.
    if (!view || !view->viewport()) return false;
    const platform::Size size = view->viewport()->ClientSize();
    out.viewRect = {0.0f, 0.0f, static_cast<float>(size.width), static_cast<float>(size.height)};
    out.viewProjection = view->camera().viewProjection;
    return true;
  }
  SceneObjectList* GetObjects() override {
    View* view = View::Global();
    Scene* scene = view ? view->host().GetScene() : nullptr;
    return scene ? &scene->Objects() : nullptr;
  }
  Tool* GetCurrentTool() override {
    View* view = View::Global();
    if (!view) return nullptr;
    ToolMgr* tools = FindToolMgr(view->host());
    return tools ? tools->currentTool() : nullptr;
  }
  double GridOriginDepth() override {
    // The terrain corner; until the terrain exists, the drawing extent stands for the lot.
    View* view = View::Global();
    if (!view) return 0.0;
    float width = 0.0f;
    float depth = 0.0f;
    view->GetDrawingExtent(width, depth);
    return depth;
  }
  float InterfaceScale() override { return std::max(UiScaleFactor(), 1.0f); }
};

ViewSnapEnvironment& ProgramEnvironment() {
  static ViewSnapEnvironment environment;
  return environment;
}

// Borrowed: an installed environment must outlive its use here, until another pointer or null
// replaces it.
SnapEnvironment* installed = nullptr;

}  // namespace

SnapEnvironment& GetSnapEnvironment() { return installed ? *installed : ProgramEnvironment(); }

void SetSnapEnvironment(SnapEnvironment* environment) { installed = environment; }

}  // namespace caldrix
