#pragma once

#include <memory>

#include "view/tools/toolmgr.h"
#include "view/viewfixture.h"

namespace caldrix::test {

// A tool of the table's later families, reduced to what the manager asks of it.
class FixtureTool : public Tool {
 public:
  explicit FixtureTool(int toolIndex) : Tool(toolIndex) {}
  bool Activate() override {
    ++activations;
    if (onActivate) onActivate(*this);
    return refuse ? false : Tool::Activate();
  }
  void Deactivate() override {
    ++deactivations;
    Tool::Deactivate();
  }
  void SetCursor() override { ++cursorSets; }
  int GetCommandId() override { return 0; }
  bool IsIdle() override { return !captured_; }
  bool IsSubObjectTool() override { return subObject; }
  bool ShowsSelection() override { return showsSelection; }

  int activations = 0;
  int deactivations = 0;
  int cursorSets = 0;
  bool refuse = false;
  bool subObject = false;
  bool showsSelection = false;
  void (*onActivate)(FixtureTool&) = nullptr;
};

// The manager over the fake view with the view's own tools and fixture tools in the
// selection and transform slots (5 to 16); the manager is the first control.
class ToolTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ResetToolFactories();
    AttachViewTools();
    for (int i = 5; i <= 16; ++i) {
      AttachToolFactory(i, [](int index) -> std::unique_ptr<Tool> {
        auto tool = std::make_unique<FixtureTool>(index);
        tool->subObject = index >= 8 && index <= 10;
        return tool;
      });
    }
    manager = std::make_unique<ToolMgr>(ObjectRef{});
    viewHost.controls = {manager.get(), &control};
  }
  void TearDown() override {
    manager.reset();
    ResetToolFactories();
    ViewTest::TearDown();
  }

  FixtureTool& Fixture(int index) { return static_cast<FixtureTool&>(*manager->tool(index)); }
  Tool& Current() { return *manager->currentTool(); }
  // Advances the clock by `seconds` and runs one frame tick.
  void AdvanceClock(float seconds) {
    viewHost.clock += seconds;
    manager->Tick();
  }

  std::unique_ptr<ToolMgr> manager;
};

}  // namespace caldrix::test
