#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/math/point2.h"
#include "foundation/math/projection.h"
#include "objects/creatorregistry.h"
#include "objects/undolist.h"
#include "outline/shape.h"
#include "platform/input.h"
#include "scene/editfixture.h"
#include "ui/uihost.h"
#include "view/tools/addshapetool.h"
#include "view/tools/toolfixture.h"

namespace caldrix::test {

// Files the commands the tools execute in the test's undo list, as the application does.
class UndoUiHost : public UiHost {
 public:
  explicit UndoUiHost(UndoList& undo) : undo_(undo) { SetUiHost(this); }
  ~UndoUiHost() override { SetUiHost(nullptr); }
  void ExecuteCommand(std::unique_ptr<Cmd> command) override { undo_.Execute(std::move(command)); }

 private:
  UndoList& undo_;
};

// The view's host that remembers the property list a creation tool showed.
class CreationViewHost : public FakeViewHost {
 public:
  void ShowCreationProps(std::vector<Prop>& props, int32_t typeId) override {
    shownProps = &props;
    shownType = typeId;
  }
  std::vector<Prop>* shownProps = nullptr;
  int32_t shownType = 0;
};

// An outline kind's creation tool: the entered points become an outline object of the
// command fixture's region kind (a closed outline or an open polyline of corners).
class FixtureShapeTool : public AddShapeTool {
 public:
  static constexpr int kIndex = 20;
  static constexpr int32_t kCommandName = 6052;

  FixtureShapeTool() : AddShapeTool(kIndex) {}
  int GetCommandId() override { return kCommandName; }
  int32_t GetObjectTypeId() override { return kind; }
  std::vector<Prop>& GetDefaultProps() override { return props; }
  uint32_t GetPickMask() override { return 0; }
  int32_t GetPointType() override { return 0; }
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& list,
                         const std::vector<int32_t>& types) override {
    shape.SetFromPoints(Matrix::Identity, list, types, false);
    shape.UpdatePolyline(0, 0.0f);
  }
  void Finish(bool closed) override {
    finishes.push_back(closed);
    auto* thing = static_cast<Thing*>(GetObjectTable()->CreateObject(kind));
    thing->hasShape = true;
    thing->shape.SetFromPoints(Matrix::Identity, points_, pointTypes_, closed);
    thing->shape.UpdatePolyline(0, 0.0f);
    made = thing;
    ClearPoints();
    Commit(thing, kCommandName);
  }

  int32_t kind = kRegionTypeId;
  std::vector<Prop> props;
  std::vector<bool> finishes;
  Thing* made = nullptr;
};

// A design with the undo-filing host and an unrotated plan view of the lot over an 800 x 600
// viewport; the tool manager holds the view's tools, fixture tools in the transform slots
// (5 to 16 but the mirror's 14) and the fixture outline tool. Snapping is off unless a test
// turns it on.
class CreationToolTest : public EditCommandTest {
 protected:
  void SetUp() override {
    EditCommandTest::SetUp();
    settings.SnapEnabled = false;
    settings.AutoDim = true;
    viewHost.scene = scene.get();
    viewHost.settings = &settings;
    view.SetViewport(&viewport);
    view.ResetCameras(3000.0f, 3000.0f);
    view.SetViewKind(View::kPlan, true);
    ResetToolFactories();
    AttachViewTools();
    for (int i = 5; i <= 16; ++i) {
      if (i == 14) continue;
      AttachToolFactory(i, [](int index) -> std::unique_ptr<Tool> {
        return std::make_unique<FixtureTool>(index);
      });
    }
    AttachToolFactory(FixtureShapeTool::kIndex, [](int) -> std::unique_ptr<Tool> {
      return std::make_unique<FixtureShapeTool>();
    });
    StartToolManager();
  }
  void TearDown() override {
    manager.reset();
    ResetToolFactories();
    EditCommandTest::TearDown();
  }
  // Once a family's kinds and tools are registered: their page templates built and a new tool
  // manager, which makes its tools from the factories as they now stand.
  void StartToolsOfKinds() {
    BuildPropTemplates(registry);
    StartToolManager();
  }
  // A new tool manager, the view's only control, on its default tool.
  void StartToolManager() {
    manager = std::make_unique<ToolMgr>(ObjectRef{});
    viewHost.controls = {manager.get()};
    manager->SetTool(ToolMgr::kDefaultTool, 0);
  }

  FixtureShapeTool& ShapeTool() {
    return static_cast<FixtureShapeTool&>(*manager->tool(FixtureShapeTool::kIndex));
  }
  // The screen position of a world point, to the nearest pixel.
  WindowPoint ScreenOf(const Point3& p) {
    Point2 s;
    const platform::Size size = viewport.ClientSize();
    ProjectToScreen(p, s, {0.0f, 0.0f, float(size.width), float(size.height)},
                    view.camera().viewProjection);
    return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
  }
  // The ground point under a screen position.
  Point3 WorldOf(WindowPoint p) {
    Point3 out;
    view.PickPoint(p, out, 0u);
    return out;
  }
  void Move(WindowPoint p) { manager->OnMouseMove(p); }
  void Click(WindowPoint p) {
    manager->OnMouseMove(p);
    manager->OnLButtonDown(p);
    manager->OnLButtonUp(p);
  }
  void RightClick(WindowPoint p) {
    manager->OnMouseMove(p);
    manager->OnRButtonDown(p);
    manager->OnRButtonUp(p);
  }
  void Key(int vk) { manager->OnKeyDown(static_cast<uint32_t>(vk)); }
  void Hold(int vk) { viewport.keysDown.insert(vk); }
  void Release(int vk) { viewport.keysDown.erase(vk); }

  CreationViewHost viewHost;
  FakeViewport viewport;
  View view{viewHost};
  std::unique_ptr<ToolMgr> manager;
  UndoUiHost uiHost{undo};
};

}  // namespace caldrix::test
