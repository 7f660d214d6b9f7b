/*
 * Lets tests run a real View with no application or window behind it. The view is built on a fake
 * host and given a fake viewport; both answer its queries from public fields that a test sets and
 * log its requests in counters and lists that the test reads afterwards. A recording control in
 * the host's list logs the input that reaches it. Suites that draw also need the two device
 * functions at the end, called once around the whole suite, while the fixture's objects are made
 * afresh for each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "objects/control.h"
#include "persist/settings.h"
#include "platform/cursor.h"
#include "platform/testing/testkit.h"
#include "render/device/device.h"
#include "render/probemgr.h"
#include "render/renderinputs.h"
#include "render/shaders/shadertable.h"
#include "scene/scenefixture.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewporthost.h"

namespace caldrix::test {

// A control that writes down what reaches it and consumes nothing (unless told to).
class RecordingControl : public Control {
 public:
  RecordingControl() : Control(ObjectRef{}) {}

  bool OnLButtonDown(WindowPoint p) override { return Note("ldown", p); }
  bool OnLButtonUp(WindowPoint p) override { return Note("lup", p); }
  bool OnMButtonDown(WindowPoint p) override { return Note("mdown", p); }
  bool OnMButtonUp(WindowPoint p) override { return Note("mup", p); }
  bool OnRButtonDown(WindowPoint p) override { return Note("rdown", p); }
  bool OnRButtonUp(WindowPoint p) override { return Note("rup", p); }
  // Moves go to their own list and bypass Note, so they don't shift the indices of events and
  // points.
  bool OnMouseMove(WindowPoint p) override {
    moves.push_back(p);
    return consume;
  }
  // The direction is stored beside the Note entry, so the nth element of wheel belongs to the nth
  // "wheel" in events.
  bool OnMouseWheel(WindowPoint p, int8_t direction) override {
    wheel.push_back(direction);
    return Note("wheel", p);
  }
  bool OnKeyDown(uint32_t vk) override {
    keys.push_back(static_cast<int>(vk));
    return consume;
  }
  // Releases share the list with presses and are told apart by sign: pressing and releasing key 27
  // leaves 27, -27, which also keeps their order.
  bool OnKeyUp(uint32_t vk) override {
    keys.push_back(-static_cast<int>(vk));
    return consume;
  }
  void OnNotify(uint32_t code) override { notifications.push_back(code); }

  // Appends to both lists together, so events[i] happened at points[i]. The result is whatever
  // consume holds at the time of the call.
  bool Note(const char* what, WindowPoint p) {
    events.push_back(what);
    points.push_back(p);
    return consume;
  }

  bool consume = false;
  std::vector<std::string> events;
  std::vector<WindowPoint> points;
  std::vector<WindowPoint> moves;
  std::vector<int> wheel;
  std::vector<int> keys;
  std::vector<uint32_t> notifications;
};

// The application as the view sees it, with its input state as plain fields.
class FakeViewHost : public ViewHost {
 public:
  size_t ControlCount() override { return controls.size(); }
  // There is no range check: index must be below ControlCount().
  Control* ControlAt(size_t index) override { return controls[index]; }
  float Clock() override { return clock; }
  bool IsShuttingDown() override { return shuttingDown; }
  // Answers from the field, not from the base class's count; a test reads that one with the
  // qualified call ViewHost::WaitCursorCount().
  int WaitCursorCount() override { return waitCursors; }
  void RequestClose() override { ++closeRequests; }
  void SelectViewTab(int id) override { tabs.push_back(id); }
  void UpdateUI() override { ++uiUpdates; }
  void OpenDocument(const std::string& path) override { opened.push_back(path); }
  void ShowContextMenu(int menuId, platform::Point) override { menus.push_back(menuId); }
  float FrameTimeStep() override { return timeStep; }
  Scene* GetScene() override { return scene; }
  Settings* GetSettings() override { return settings; }
  NavWheel* GetNavWheel() override { return navWheel; }
  bool TestMenuOn() override { return testMenu; }
  // Reports whether a test was running and clears the flag in one step, so a second call returns
  // false.
  bool StopUITest() override { return std::exchange(uiTestRunning, false); }
  void StopWalkthrough() override { ++walkthroughStops; }
  void ToggleAnimationPause() override { ++pauseToggles; }

  // Borrowed pointers, as are scene, settings and navWheel below: the host deletes none of them.
  std::vector<Control*> controls;
  float clock = 0.0f;
  bool shuttingDown = false;
  int waitCursors = 0;
  int closeRequests = 0;
  std::vector<int> tabs;
  int uiUpdates = 0;
  std::vector<std::string> opened;
  std::vector<int> menus;
  float timeStep = 0.02f;
  Scene* scene = nullptr;
  Settings* settings = nullptr;
  NavWheel* navWheel = nullptr;
  bool testMenu = false;
  bool uiTestRunning = false;
  int walkthroughStops = 0;
  int pauseToggles = 0;
};

// A viewport without a window: its size, and the jump the next wraps report.
class FakeViewport : public ViewportHost {
 public:
  platform::Size ClientSize() const override { return size; }
  bool IsShown() const override { return shown; }
  // Client and screen coordinates coincide here, so positions in cursorMoves compare directly with
  // client points.
  platform::Point ClientToScreen(platform::Point p) const override { return p; }
  platform::Point ScreenToClient(platform::Point p) const override { return p; }
  void SetCapture() override { capture = true; }
  void ReleaseCapture() override { capture = false; }
  bool HasCapture() const override { return capture; }
  void SetToolCursor(const platform::Cursor&) override {}
  // Shifts the caller's point and returns the same offset: with jump {-790, 0}, a point at {799,
  // 300} becomes {9, 300}. The jump is not used up, so it applies to every call until the test
  // resets it.
  WindowPoint WrapCursor(WindowPoint& point) override {
    point.x += jump.x;
    point.y += jump.y;
    return jump;
  }
  void SetFocus() override { focus = true; }
  bool HasFocus() const override { return focus; }
  bool IsKeyDown(int vk) const override { return keysDown.count(vk) != 0; }
  RenderTargetSet* TargetSet() override { return nullptr; }
  bool PresentFrame() override { return false; }
  void MoveCursor(platform::Point screenPoint) override { cursorMoves.push_back(screenPoint); }

  platform::Size size{800, 600};
  bool shown = true;
  bool capture = false;
  bool focus = false;
  WindowPoint jump;
  std::set<int> keysDown;
  std::vector<platform::Point> cursorMoves;
};

// A view over the fake viewport, with a scene on a 10 x 10 tile terrain of 100 inches and
// default settings (drawing 3000 x 3000 inches).
class ViewTest : public TerrainSceneTest {
 protected:
  // The base SetUp comes first because the scene pointer is copied from it; until then the host's
  // scene and settings are null, although the view already exists.
  void SetUp() override {
    TerrainSceneTest::SetUp();
    viewHost.scene = scene.get();
    viewHost.settings = &settings;
    viewHost.controls = {&control};
    view.SetViewport(&viewport);
    // A suite's tests share its device: no test reflects the scene another one captured.
    ReleaseEnvironmentProbes();
  }

 public:
  Settings settings;
  FakeViewHost viewHost;
  FakeViewport viewport;
  RecordingControl control;
  // Declared last because it is constructed from viewHost; it is also destroyed first, while the
  // host, viewport and control it was given still exist.
  View view{viewHost};
};

// The program's render device with its shader table, headless, for the tests of a suite that
// draw: made in SetUpTestSuite, released in TearDownTestSuite.
inline RenderDevice* MakeSuiteDevice() {
  platform::testkit::App();
  // Resets the global inputs, so values set by an earlier suite don't carry over.
  GetRenderInputs() = RenderInputs();
  auto* device = new RenderDevice();
  device->Create(nullptr, 64, 64);
  CreateShaders();
  return device;
}

// Undoes MakeSuiteDevice in reverse, with the shaders released while their device still exists.
// Taking the pointer by reference leaves the suite's static null instead of dangling.
inline void ReleaseSuiteDevice(RenderDevice*& device) {
  ReleaseShaders();
  delete device;
  device = nullptr;
}

}  // namespace caldrix::test
