#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "objects/transformobj.h"
#include "objects/transformobjcmd.h"
#include "objects/typeids.h"
#include "objects/undolist.h"
#include "platform/input.h"
#include "ui/uihost.h"
#include "ui/uitestwindows.h"
#include "view/tools/toolmgr.h"
#include "view/tools/transformtool.h"
#include "view/viewfixture.h"

namespace caldrix::test {

// A fixture object that keeps its transform: moves, turns and scales land in `xform`, always
// from the record's start, as real kinds do.
class MovableObject : public SceneTestObject {
 public:
  explicit MovableObject(const ObjectRef& handle, int32_t typeId = kRockTypeId)
      : SceneTestObject(handle, typeId) {}
  Matrix GetXform() override { return xform; }
  void SetXform(const Matrix& m) override { xform = m; }
  void TranslateFrom(const Matrix& start, const Point3& from, const Point3& delta, bool flag,
                     bool snap) override {
    Object::TranslateFrom(start, from, delta, flag, snap);
  }
  void GetDisplayName(std::string& out, int32_t& textId, int32_t) override {
    textId = kindText;
    out = displayName;
  }
  Point3 GetPivot() override { return hasPivot ? pivot : SceneTestObject::GetPivot(); }
  Point3 Position() const { return {xform.m[3][0], xform.m[3][1], xform.m[3][2]}; }

  Matrix xform = Matrix::Identity;
  bool hasPivot = false;
  Point3 pivot;
  int32_t kindText = 0;
  std::string displayName;
};

// A plan drawing object.
class PlanObject : public MovableObject {
 public:
  explicit PlanObject(const ObjectRef& handle) : MovableObject(handle, kCadLineTypeId) {}
};

// Files executed commands in an undo list, as the application does.
class TransformUndoHost : public UiHost {
 public:
  TransformUndoHost() { SetUiHost(this); }
  ~TransformUndoHost() override {
    undo.Clear();
    SetUiHost(nullptr);
  }
  void ExecuteCommand(std::unique_ptr<Cmd> command) override { undo.Execute(std::move(command)); }
  UndoList undo;
};

// The view's host, writing down what the help bar is asked to show.
class HelpViewHost : public FakeViewHost {
 public:
  void SetHelpBarText(const std::string& text) override { helpText = text; }
  void ShowToolHelp() override { helpText = "<tool help>"; }
  std::string helpText;
};

// The tool manager with the view's real tools over a plan of the 1000 x 1000 inch terrain,
// looking straight down; fixture objects stand as boxes on the ground.
class TransformToolTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ASSERT_TRUE(registry.AttachFactory(kRockTypeId, &movableCreator));
    ASSERT_TRUE(registry.AttachFactory(kCadLineTypeId, &planCreator));
    helpHost.scene = scene.get();
    helpHost.settings = &settings;
    view.SetHost(helpHost);
    settings.SnapEnabled = false;
    settings.Highlighting = true;
    ResetToolFactories();
    AttachViewTools();
    manager = std::make_unique<ToolMgr>(ObjectRef{});
    helpHost.controls = {manager.get(), scene.get()};
    view.ResetCameras(1000, 1000);
    view.SetViewKind(View::kPlan, true);
    view.SetCamera(View::kPlan, {500, 2000, 500}, {500, 0, 500.01f});
    manager->SetTool(5, 0);
  }
  void TearDown() override {
    undoHost.undo.Clear();
    manager.reset();
    ResetToolFactories();
    ViewTest::TearDown();
  }

  MovableObject* Add(const Box3& box, uint32_t renderPriority = Object::kDefaultRenderPriority) {
    auto* object = static_cast<MovableObject*>(table.CreateObject(kRockTypeId));
    Place(object, box, renderPriority);
    return object;
  }
  PlanObject* AddPlan(const Box3& box) {
    auto* object = static_cast<PlanObject*>(table.CreateObject(kCadLineTypeId));
    Place(object, box, Object::kDefaultRenderPriority);
    return object;
  }
  void Place(SceneTestObject* object, const Box3& box, uint32_t renderPriority) {
    object->box = box;
    object->renderPriority = renderPriority;
    scene->AddObject(object);
    object->ClearDirtyBits(~0u);
    object->flags &= ~Object::kQueuedForUpdate;
    scene->Grid().UpdateObject(object);
  }

  // Where a world point shows in the 800 x 600 viewport.
  WindowPoint ScreenOf(const Point3& p) const {
    Float4 clip{p.x, p.y, p.z, 1.0f};
    view.camera().viewProjection.TransformFloat4(clip);
    const float x = (clip.x / clip.w + 1.0f) * 0.5f * 800.0f;
    const float y = (1.0f - clip.y / clip.w) * 0.5f * 600.0f;
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
  }
  // Inches per pixel of the plan camera, along x.
  float InchesPerPixel() const {
    const WindowPoint a = ScreenOf({0, 0, 500});
    const WindowPoint b = ScreenOf({100, 0, 500});
    return 100.0f / static_cast<float>(b.x - a.x);
  }

  void Press(WindowPoint p) { manager->OnLButtonDown(p); }
  void MoveTo(WindowPoint p) { manager->OnMouseMove(p); }
  void Release(WindowPoint p) { manager->OnLButtonUp(p); }
  void Click(WindowPoint p) {
    Press(p);
    Release(p);
  }
  // A press at `from`, the pointer through `to` twice (the first step of a drag moves
  // nothing) and the release there.
  void Drag(WindowPoint from, WindowPoint to) {
    Press(from);
    MoveTo(to);
    MoveTo(to);
    Release(to);
  }
  void Hold(int key) { viewport.keysDown.insert(key); }
  void Let(int key) { viewport.keysDown.erase(key); }
  std::vector<Object*> Selected() {
    std::vector<Object*> out;
    scene->GetSelectedObjects(out, false);
    return out;
  }
  TransformTool& Current() { return static_cast<TransformTool&>(*manager->currentTool()); }

  // Dialogs find their layouts in the source tree's data library.
  ProgramData data;
  TestCreatorOf<MovableObject> movableCreator{kRockTypeId};
  TestCreatorOf<PlanObject> planCreator{kCadLineTypeId};
  HelpViewHost helpHost;
  TransformUndoHost undoHost;
  std::unique_ptr<ToolMgr> manager;
};

}  // namespace caldrix::test
