/*
 * Runs the camera navigation that tools share, as a state machine over dragKind_ and captured_. A
 * press starts or arms a drag and saves the camera; each move then works from that saved camera
 * and the drag origin, not from the previous move, until a release ends the drag and restores the
 * tool's cursor. OnTick reports scene changes, cancels when the capture is lost and applies held
 * keys. The mouse handlers store the point first, because starting a capture takes its origin from
 * there. A capture without a drag kind belongs to the derived tool, and most base handlers leave
 * it alone.
 */
#include "view/tools/tool.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/stringtable.h"
#include "persist/settings.h"
#include "platform/cursor.h"
#include "platform/input.h"
#include "scene/scene.h"
#include "ui/cursortable.h"
#include "ui/uihost.h"
#include "view/navwheel.h"
#include "view/tools/angledistdlg.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewporthost.h"

namespace caldrix {

namespace {

using platform::Vk;

// A right drag turns into an orbit past this squared distance (more than 4 pixels).
constexpr int kOrbitThresholdSquared = 16;
// The arrow keys aim this far past the client edge.
constexpr int kScrollReach = 50;
// Key zoom: the ramp reaches 8 x 120 units per second.
constexpr float kKeyZoomRampMax = 8.0f;
constexpr float kKeyZoomUnits = 120.0f;
constexpr int kDefaultWheelZoomDelta = 20;

// The main frame's menus a right click opens.
constexpr int kEditMenu = 5000;
constexpr int kPointEditMenu = 8310;

}  // namespace

int Tool::CursorEntryOfDrag(int kind) {
  switch (kind) {
    case kDragPan:
      return kCursorPan;
    case kDragOrbit:
      return kCursorOrbit;
    case kDragZoom:
      return kCursorZoom;
    case kDragHeight:
      return kCursorHeight;
    // An armed right button lands here too, so the cursor changes only once the orbit really
    // starts.
    default:
      return -1;
  }
}

namespace {

// The key's navigation flag: arrows, keypad plus and minus, and the keys that type "+",
// "=", "-" or "_" unshifted.
int KeyFlagOf(int key) {
  // Two keys can share one zoom flag, so releasing either of them stops the zoom even if the other
  // is still down.
  switch (key) {
    case Vk::kLeft:
      return kKeyLeft;
    case Vk::kRight:
      return kKeyRight;
    case Vk::kUp:
      return kKeyUp;
    case Vk::kDown:
      return kKeyDown;
    case Vk::kAdd:
    case Vk::kOemPlus:
      return kKeyZoomIn;
    case Vk::kSubtract:
    case Vk::kOemMinus:
      return kKeyZoomOut;
    default:
      return 0;
  }
}

}  // namespace

View* Tool::view() { return View::Global(); }

NavWheel* Tool::navWheel() {
  View* v = view();
  return v ? v->host().GetNavWheel() : nullptr;
}

Scene* Tool::scene() {
  View* v = view();
  return v ? v->host().GetScene() : nullptr;
}

bool Tool::TypeNextPoint(const Point3& last, Point3& typed) {
  // The capture goes first so that the viewport does not hold the mouse while the dialog is open.
  EndCapture();
  UiHost* host = GetUiHost();
  return RunAngleDistDialog(host ? host->MainWindow() : nullptr, last, typed);
}

void Tool::SetCursorEntry(int entry) {
  View* v = view();
  CursorTable* table = GetCursorTable();
  // Without the table (before start-up built it, headless runs) there is nothing to show.
  if (!v || !v->viewport() || !table) return;
  const platform::Cursor& cursor = table->Get(entry);
  v->viewport()->SetToolCursor(cursor.IsNull() ? platform::Cursor() : cursor);
}

bool Tool::KeyHeld(int virtualKey) {
  View* v = view();
  return v && v->viewport() && v->viewport()->IsKeyDown(virtualKey);
}

bool Tool::Activate() {
  SetCursor();
  point_ = {};
  // The flag is overwritten without releasing anything, so an earlier capture must already have
  // ended, as Deactivate sees to. seenSceneChange_ is kept, so a scene change made while another
  // tool was active is still reported on the next tick.
  captured_ = false;
  dragOrigin_ = {};
  dragAnchor_ = {};
  dragKind_ = kDragNone;
  keyFlags_ = 0;
  scrollRampStart_ = 0.0f;
  zoomRampStart_ = 0.0f;
  rightPress_ = {};
  savedEye_ = {0.0f, 0.0f, 0.0f};
  savedTarget_ = {0.0f, 0.0f, 1.0f};
  if (Scene* s = scene()) s->ClearHighlight();
  return true;
}

void Tool::Deactivate() { EndCapture(); }

void Tool::SetCursor() { SetCursorEntry(kCursorArrow); }

void Tool::BeginCapture() {
  // A second call keeps the first saved camera and origin, which lets one drag kind turn into
  // another without a jump.
  if (captured_) return;
  View* v = view();
  if (!v) return;
  if (v->viewport()) v->viewport()->SetCapture();
  const ViewRecord& record = v->CurrentRecord();
  savedEye_ = record.eye;
  savedTarget_ = record.target;
  dragOrigin_ = point_;
  dragAnchor_ = point_;
  captured_ = true;
}

void Tool::EndCapture() {
  View* v = view();
  if (!v || !captured_) return;
  if (v->viewport()) v->viewport()->ReleaseCapture();
  // Only the capture ends here; dragKind_ stays, so a caller that ends a navigation drag must
  // reset it as well.
  captured_ = false;
}

std::string Tool::GetHelpText() {
  int id = GetCommandId();
  if (Scene* s = scene()) id = s->GetToolHelpId(toolIndex_, id);
  return HelpLineOf(id);
}

std::string Tool::HelpLineOf(int textId) {
  std::string text = GetResString(static_cast<uint32_t>(textId));
  // Drops up to two leading lines: "Name\nTip\nHelp\nMore" becomes "Help\nMore" and is then cut to
  // "Help", while "Name\nTip" yields "Tip".
  for (int line = 0; line < 2; ++line) {
    size_t next = text.find('\n');
    if (next == std::string::npos) break;
    text.erase(0, next + 1);
  }
  size_t end = text.find('\n');
  if (end != std::string::npos) text.erase(end);
  return text;
}

void Tool::EndViewDrag() {
  EndCapture();
  dragKind_ = kDragNone;
  if (NavWheel* wheel = navWheel()) wheel->SetMode(point_, 0);
  SetCursor();
}

void Tool::Render() {
  if (NavWheel* wheel = navWheel()) wheel->Draw();
  View* v = view();
  Settings* settings = v ? v->host().GetSettings() : nullptr;
  // The one-shot developer switches served this frame.
  if (settings && v->host().TestMenuOn()) settings->DisplayFlags &= ~kOneShotDisplayFlags;
}

bool Tool::StartViewDrag(int kind) {
  if (captured_ && kind == kDragNone) {
    // The capture is the derived tool's own, so there is no navigation drag to end.
    if (dragKind_ == kDragNone) return false;
    EndViewDrag();
    return true;
  }
  // Orbit skips the busy test below and can take over a running drag; the camera saved by that
  // drag then stays in use. The other kinds may replace only an armed right button.
  if (kind == kDragOrbit) {
    View* v = view();
    if (!v || v->ViewKind() == View::kPlan) return false;
  } else if (dragKind_ != kDragRightArmed && (captured_ || dragKind_ != kDragNone)) {
    return false;
  }
  if (kind == dragKind_) return true;
  BeginCapture();
  dragKind_ = kind;
  int entry = CursorEntryOfDrag(kind);
  if (entry >= 0) SetCursorEntry(entry);
  return true;
}

void Tool::OnTick() {
  Scene* s = scene();
  if (s && s->LastChangeFrame() != seenSceneChange_) {
    OnSceneChanged();
    // The frame is read again after the handler, so a change that the handler itself makes in that
    // frame is not reported a second time.
    seenSceneChange_ = s->LastChangeFrame();
  }
  View* v = view();
  // The viewport lost the capture without EndCapture being called, so no release may ever arrive
  // to end the drag.
  if (captured_ && v && v->viewport() && !v->viewport()->HasCapture()) {
    Cancel();
    return;
  }
  // The view moved under a resting mouse, so the move is replayed for the tool to update whatever
  // depends on the point.
  if (ScrollByKeys()) OnMouseMove(point_);
  if (NavWheel* wheel = navWheel()) wheel->Update(point_, !captured_);
}

bool Tool::OnMouseMove(WindowPoint point) {
  point_ = point;
  View* v = view();
  if (!v) return false;
  ViewportHost* viewport = v->viewport();
  if (dragKind_ != kDragZoom && viewport && viewport->IsKeyDown(platform::Vk::kLButton) &&
      viewport->IsKeyDown(platform::Vk::kRButton)) {
    // With the kind already set to zoom, neither release handler can take this for a right click
    // and open the menu. They end the held capture, and the zoom then starts afresh from the
    // current camera and point.
    dragKind_ = kDragZoom;
    OnLButtonUp(point);
    OnRButtonUp(point);
    StartViewDrag(kDragNone);
    StartViewDrag(kDragZoom);
  }
  switch (dragKind_) {
    case kDragNone:
      return false;
    case kDragPan:
      v->PanDrag(point_, dragOrigin_, savedEye_, savedTarget_);
      break;
    case kDragRightArmed: {
      int dx = point.x - rightPress_.x;
      int dy = point.y - rightPress_.y;
      // A move of (4, 0) gives 16 and stays armed; (4, 1) gives 17 and starts the orbit. In a plan
      // view the button stays armed however far it moves, so its release still counts as a click.
      if (v->ViewKind() == View::kPlan || dx * dx + dy * dy <= kOrbitThresholdSquared) break;
      dragKind_ = kDragOrbit;
      SetCursorEntry(kCursorOrbit);
      v->OrbitDrag(point_, dragOrigin_, savedEye_, savedTarget_);
      break;
    }
    case kDragOrbit:
      v->OrbitDrag(point_, dragOrigin_, savedEye_, savedTarget_);
      break;
    case kDragZoom:
      v->ZoomDrag(point_, dragOrigin_, dragAnchor_, savedEye_, savedTarget_);
      break;
    case kDragHeight: {
      if (viewport) {
        WindowPoint jump = viewport->WrapCursor(point_);
        // The jump from WrapCursor is added to the origin as well, so the dragged distance carries
        // on across a wrap.
        dragOrigin_.x += jump.x;
        dragOrigin_.y += jump.y;
      }
      // Window y grows downwards, so dragging up 40 pixels raises the camera by 30 units.
      float offset = static_cast<float>(dragOrigin_.y - point_.y) * 0.75f;
      Point3 eye = savedEye_ + Point3{0.0f, offset, 0.0f};
      Point3 target = savedTarget_ + Point3{0.0f, offset, 0.0f};
      v->ClampCamera(eye, target);
      v->ClampPitch(eye, target);
      float targetStep = target.y - savedTarget_.y;
      float eyeStep = eye.y - savedEye_.y;
      // Eye and target are clamped separately, and the smaller shift is applied to both so that
      // the viewing direction is kept. If the target could rise 30 but the eye only 12, both rise
      // 12.
      float h = std::fabs(targetStep) < std::fabs(eyeStep) ? targetStep : eyeStep;
      ViewRecord& record = v->CurrentRecord();
      record.eye = savedEye_ + Point3{0.0f, h, 0.0f};
      record.target = savedTarget_ + Point3{0.0f, h, 0.0f};
      v->UpdateLayout();
      break;
    }
    default:
      break;
  }
  return true;
}

bool Tool::OnLButtonDown(WindowPoint point) {
  point_ = point;
  NavWheel* wheel = navWheel();
  if (dragKind_ == kDragNone && wheel) {
    const int part = wheel->HitTest(point);
    if (part != NavWheel::kPartNone) {
      // The part number is used directly as the drag kind, so the wheel's part values must agree
      // with ViewDragKind. The start can be refused, which is why the wheel is given dragKind_ and
      // not the part.
      StartViewDrag(part);
      wheel->OnButton(point, dragKind_);
      View* v = view();
      if (part == NavWheel::kPartZoom && v && v->viewport()) {
        // A zoom started on the wheel zooms about the middle of the view, not the wheel.
        const platform::Size size = v->viewport()->ClientSize();
        // This has to follow StartViewDrag, because BeginCapture sets the anchor to the pressed
        // point.
        dragAnchor_ = {size.width / 2, size.height / 2};
      }
    }
  }
  return dragKind_ != kDragNone;
}

bool Tool::OnLButtonUp(WindowPoint point) {
  point_ = point;
  if (dragKind_ == kDragNone) return false;
  if (captured_) EndViewDrag();
  return true;
}

bool Tool::OnMButtonDown(WindowPoint point) {
  point_ = point;
  // Panning may take over from an armed right button, whose capture and origin it then keeps; any
  // other drag or capture refuses it.
  if (dragKind_ != kDragRightArmed && (captured_ || dragKind_ != kDragNone)) return false;
  if (dragKind_ != kDragPan) {
    BeginCapture();
    dragKind_ = kDragPan;
    SetCursorEntry(kCursorPan);
  }
  return true;
}

bool Tool::OnMButtonUp(WindowPoint point) {
  point_ = point;
  if (captured_ && dragKind_ != kDragNone) {
    EndViewDrag();
    return true;
  }
  return !captured_ && dragKind_ == kDragNone;
}

bool Tool::OnRButtonDown(WindowPoint point) {
  point_ = point;
  rightPress_ = point;
  if (dragKind_ == kDragRightArmed) return true;
  if (captured_ || dragKind_ != kDragNone) return false;
  BeginCapture();
  dragKind_ = kDragRightArmed;
  return true;
}

bool Tool::OnRButtonUp(WindowPoint point) {
  point_ = point;
  // EndViewDrag resets dragKind_, so the kind is remembered first to tell a click from a finished
  // drag below.
  int kind = dragKind_;
  if (captured_) {
    if (kind == kDragNone) return false;
    EndViewDrag();
  } else if (kind != kDragNone && kind != kDragRightArmed) {
    return false;
  }
  if (kind != kDragRightArmed) return true;
  // The base IsIdle answers false, so only tools that override it get the context menu.
  if (!IsIdle()) return false;
  View* v = view();
  if (!v) return false;
  platform::Point screen{point.x, point.y};
  if (v->viewport()) screen = v->viewport()->ClientToScreen(screen);
  Scene* s = scene();
  v->host().ShowContextMenu(s && s->SubObjectMode() ? kPointEditMenu : kEditMenu, screen);
  SetCursor();
  return true;
}

bool Tool::OnMouseWheel(WindowPoint screenPoint, int delta) {
  View* v = view();
  if (!v || !v->viewport()) return false;
  ViewportHost& viewport = *v->viewport();
  platform::Point client = viewport.ScreenToClient({screenPoint.x, screenPoint.y});
  platform::Size size = viewport.ClientSize();
  if (client.x < 0 || client.y < 0 || client.x >= size.width || client.y >= size.height) {
    return false;
  }
  point_ = {client.x, client.y};
  // The saved camera belongs to the running drag, so this test must come before the lines that
  // overwrite it.
  if (dragKind_ != kDragNone) return false;
  const ViewRecord& record = v->CurrentRecord();
  savedEye_ = record.eye;
  savedTarget_ = record.target;
  Settings* settings = v->host().GetSettings();
  int zoomDelta = settings ? settings->MWZoomDelta : kDefaultWheelZoomDelta;
  // With the default setting of 20, one step of +1 passes -120 to ZoomAt.
  v->ZoomAt(static_cast<float>(delta * -6 * zoomDelta), point_, savedEye_, savedTarget_);
  return true;
}

bool Tool::OnKeyDown(int virtualKey) {
  // The hot keys come first, so an Esc that stops a UI test does not also cancel the tool.
  if (TestHotKeys(virtualKey)) return true;
  if (virtualKey == Vk::kEscape) {
    Cancel();
    return true;
  }
  int flag = KeyFlagOf(virtualKey);
  if (flag == 0) return false;
  keyFlags_ |= flag;
  return true;
}

bool Tool::TestHotKeys(int virtualKey) {
  View* v = view();
  if (!v || !v->host().TestMenuOn()) return false;
  ViewHost& host = v->host();
  if (virtualKey == Vk::kEscape) return host.StopUITest();
  Settings* settings = host.GetSettings();
  if (!settings) return false;
  if (virtualKey == Vk::kSpace) {
    // The wind cycles 1, 2, 3, 4 and back to 1.
    int32_t& wind = settings->WindAmt;
    switch (wind) {
      case 4:
        wind = 1;
        break;
      case 0:
        wind = 3;
        break;
      case -1:
        wind = 2;
        break;
      default:
        ++wind;
        break;
    }
    return true;
  }
  ViewportHost* viewport = v->viewport();
  if (!viewport || !viewport->IsKeyDown(Vk::kControl)) return false;
  uint32_t& flags = settings->DisplayFlags;
  Scene* s = scene();
  auto clearLists = [s] {
    if (!s) return;
    s->debugLines.clear();
    s->debugBoxes.clear();
  };
  switch (virtualKey) {
    case '0':
    case '1':
    case '2': {
      const uint32_t mode = 0x1000u << (virtualKey - '0');
      const bool wasOn = (flags & mode) != 0;
      // All three mode bits are cleared before one is set, so the modes exclude each other. Ctrl+1
      // sets 0x2000, and pressing it again leaves no mode on.
      flags &= ~kDisplayModeFlags;
      if (!wasOn) flags |= mode;
      return true;
    }
    case 'H':
      clearLists();
      flags |= 0x800;
      return true;
    case 'J':
      return true;
    case 'K':
      clearLists();
      flags ^= 0x20;
      return true;
    case 'M':
      clearLists();
      flags |= 0x80;
      return true;
    case 'Q':
      clearLists();
      flags |= 0x4;
      return true;
    case 'W':
      flags ^= 0x10;
      if (flags & 0x10) clearLists();
      return true;
    default:
      return false;
  }
}

bool Tool::OnKeyUp(int virtualKey) {
  int flag = KeyFlagOf(virtualKey);
  if (flag == 0) return false;
  keyFlags_ &= ~flag;
  return true;
}

bool Tool::ScrollByKeys() {
  View* v = view();
  if (!v || !v->viewport()) return false;
  platform::Size size = v->viewport()->ClientSize();
  WindowPoint aim{size.width / 2, size.height / 2};
  // The aim starts at the middle and each key moves one axis: in an 800 x 600 view, Left aims at
  // (-50, 300). When opposite keys are held, Right wins over Left and Down over Up.
  if (keyFlags_ & kKeyLeft) aim.x = -kScrollReach;
  if (keyFlags_ & kKeyRight) aim.x = size.width + kScrollReach;
  if (keyFlags_ & kKeyUp) aim.y = -kScrollReach;
  if (keyFlags_ & kKeyDown) aim.y = size.height + kScrollReach;
  const bool scrolling = (keyFlags_ & (kKeyLeft | kKeyRight | kKeyUp | kKeyDown)) != 0;
  ViewHost& host = v->host();
  const float clock = host.Clock();
  // A start of 0 means that no ramp is running, so the clock is stored only on the first frame of
  // a key press and the speed keeps building while a key is held.
  if (!scrolling) {
    scrollRampStart_ = 0.0f;
  } else if (scrollRampStart_ == 0.0f) {
    scrollRampStart_ = clock;
  }
  // The keys do not move the camera during a drag, but held arrows still return true, so OnTick
  // replays the mouse move.
  if (dragKind_ != kDragNone) return scrolling;
  bool moved = false;
  if (scrolling) {
    // The strength grows with the time held: 0.25 on the clock gives 0.5, and from 0.5 onwards it
    // stays at 1.
    moved = v->ScrollToward(aim, std::min(2.0f * (clock - scrollRampStart_), 1.0f));
  }
  if (keyFlags_ & (kKeyZoomIn | kKeyZoomOut)) {
    if (zoomRampStart_ == 0.0f) zoomRampStart_ = clock;
    // The ramp reaches its limit of 8 after 4 on the clock. After 1 it stands at 2, so a frame
    // step of 0.02 changes the height by 2 x 120 x 0.02 = 4.8 units.
    float amount = std::min(2.0f * (clock - zoomRampStart_), kKeyZoomRampMax) * kKeyZoomUnits *
                   host.FrameTimeStep();
    if (keyFlags_ & kKeyZoomOut) amount = -amount;
    v->StepHeight(amount);
    return true;
  }
  zoomRampStart_ = 0.0f;
  return moved;
}

void Tool::Cancel() {
  EndCapture();
  dragKind_ = kDragNone;
  if (NavWheel* wheel = navWheel()) wheel->SetMode(point_, 0);
  // The base CanFinish refuses while captured, so the capture has to be released above before this
  // can switch to the default tool.
  if (CanFinish() && manager_) manager_->SetTool(ToolMgr::kDefaultTool, 0);
}

}  // namespace caldrix
