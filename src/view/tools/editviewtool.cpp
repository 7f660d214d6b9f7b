/*
 * Couples the perspective camera with one curve key of the selected object, in both directions.
 * Activate saves the camera and depth-of-field state, then SelectKey loads keyCopy_ and shows it
 * through ApplyKeyToCamera. OnTick compares the camera with appliedEye_ and appliedTarget_: if
 * they match it reloads the key, otherwise WriteCameraToKey updates the key live and, after a calm
 * period, CommitKeyEdit records the difference from keyCopy_ as a command. keyCopy_ must remain
 * the unedited baseline until that commit. Deactivate puts the saved state back.
 */
#include "view/tools/editviewtool.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point2.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/stringtable.h"
#include "objects/object.h"
#include "outline/shape.h"
#include "persist/settings.h"
#include "render/device/renderpass.h"
#include "render/shaders/interface/screentext.h"
#include "render/shaders/lines/planlinedrawing.h"
#include "render/textures/texture.h"
#include "scene/scene.h"
#include "scene/scenehost.h"
#include "ui/dpiscale.h"
#include "ui/uihost.h"
#include "view/keyviewowner.h"
#include "view/navwheel.h"
#include "view/tools/editviewcmd.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewporthost.h"

namespace caldrix {

namespace {

constexpr float kKeyTolerance = 1e-5f;
constexpr float kDegreesPerRadian = 57.29577951308232f;
constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;
constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kOwnerDofOn = 1e-5f;
// Every use of the tool gets a number of its own, so that its changes merge with each other
// and with no other use's.
int32_t gViewEditUses = 0;

bool SamePoint(const Point3& a, const Point3& b) {
  // The tolerance applies to each axis separately: a difference of 0.000004 on all three still
  // counts as the same point.
  return std::fabs(a.x - b.x) <= kKeyTolerance && std::fabs(a.y - b.y) <= kKeyTolerance &&
         std::fabs(a.z - b.z) <= kKeyTolerance;
}

bool SameKey(const CurvePoint& a, const CurvePoint& b) {
  if (!SamePoint(a.position, b.position) || !SamePoint(a.handleIn, b.handleIn) ||
      !SamePoint(a.handleOut, b.handleOut) || a.id != b.id || a.type != b.type)
    return false;
  for (int k = 0; k < CurvePoint::kDataCount; ++k)
    if (std::fabs(a.data[k] - b.data[k]) > kKeyTolerance) return false;
  return true;
}

Point3 Placed(const Matrix& matrix, Point3 point) {
  matrix.TransformPoints(&point, 1);
  return point;
}

int FirstCurvePointCount(Shape& shape) {
  return shape.curves.empty() ? 0 : static_cast<int>(shape.curves[0]->points.size());
}

// Two strokes of `length` from `corner` along both edges towards (dx, dy).
void DrawCornerMark(const Point2& corner, float dx, float dy, float length, const Texture* line) {
  // With corner (100, 50), dx 1, dy 1 and length 10 the line runs (110, 50), (100, 50), (100, 60).
  DrawScreenWidePolyline({{corner.x + dx * length, corner.y}, corner,
                          {corner.x, corner.y + dy * length}},
                         4.0f, line, false, 0xFFFFFFFFu);
}

void DrawCornerMarks(float left, float top, float right, float bottom, float length,
                     const Texture* line) {
  DrawCornerMark({left, top}, 1.0f, 1.0f, length, line);
  DrawCornerMark({right, top}, -1.0f, 1.0f, length, line);
  DrawCornerMark({right, bottom}, -1.0f, -1.0f, length, line);
  DrawCornerMark({left, bottom}, 1.0f, -1.0f, length, line);
}

}  // namespace

EditViewTool::EditViewTool(int toolIndex) : Tool(toolIndex) {
  fontIndex_ = GetFontList().FindFont("Arial");
  if (fontIndex_ < 0) {
    LogMessage("Arial font not found");
    fontIndex_ = 0;
  }
}

// Gives null when nothing is being edited, since dynamic_cast of a null pointer is null; callers
// test for that.
KeyViewOwner* EditViewTool::Owner() const { return dynamic_cast<KeyViewOwner*>(edited_); }

bool EditViewTool::Activate() {
  View* v = view();
  if (!v) return false;
  v->minPitch = -View::kMaxPitch;
  startViewKind_ = v->ViewKind();
  startEye_ = v->CurrentRecord().eye;
  startTarget_ = v->CurrentRecord().target;
  // The perspective record is saved apart from the current view, because ApplyKeyToCamera
  // overwrites it even when the tool starts from another view kind.
  startPerspEye_ = v->record(View::kPerspective).eye;
  startPerspTarget_ = v->record(View::kPerspective).target;
  if (const Settings* settings = v->host().GetSettings()) {
    // These must be saved before SelectKey runs, as showing a key replaces them with the key's own
    // values.
    savedDof_ = settings->Dof;
    savedDofStart_ = settings->DofStart;
    savedDofRange_ = settings->DofRange;
    savedDofBlur_ = settings->DofBlur;
    if (settings->Highlighting)
      if (Scene* s = scene()) s->ClearHighlight();
  }
  keyIndex_ = -1;
  edited_ = nullptr;
  changeId_ = ++gViewEditUses;
  SelectKey();
  // SelectKey reports failure only by leaving edited_ null. ApplyKeyToCamera has not run in that
  // case, so the pitch limit is what gets reset here.
  if (!edited_) {
    v->minPitch = 0.0f;
    return false;
  }
  return Tool::Activate();
}

void EditViewTool::Deactivate() {
  EndCapture();
  View* v = view();
  if (v) {
    v->minPitch = 0.0f;
    if (Settings* settings = v->host().GetSettings()) {
      settings->Dof = savedDof_;
      settings->DofStart = savedDofStart_;
      settings->DofRange = savedDofRange_;
      settings->DofBlur = savedDofBlur_;
    }
    ViewRecord& persp = v->record(View::kPerspective);
    // The perspective record is put back first, even if another view kind is then shown through
    // SetCamera.
    persp.eye = startPerspEye_;
    persp.target = startPerspTarget_;
    if (startViewKind_ != View::kPerspective) {
      v->SetCamera(startViewKind_, startEye_, startTarget_);
    } else {
      v->UpdateLayout();
    }
  }
  edited_ = nullptr;
  Tool::Deactivate();
}

void EditViewTool::SelectKey() {
  edited_ = nullptr;
  keyIndex_ = -1;
  // Id 0 marks that no key is loaded; CommitKeyEdit then does nothing when Cancel calls it below.
  keyCopy_.id = 0;
  Scene* s = scene();
  std::vector<Object*> chosen;
  if (s) {
    std::vector<Object*> selected;
    s->GetSelectedObjects(selected, true);
    // System objects do not count, so an owner selected together with one is still a single
    // choice.
    for (Object* object : selected)
      if (!(object->flags & Object::kSystemObject)) chosen.push_back(object);
  }
  KeyViewOwner* owner = chosen.size() == 1 ? dynamic_cast<KeyViewOwner*>(chosen[0]) : nullptr;
  const int32_t key = owner ? owner->EditedKeyView() : -1;
  // The index must name a point of the shape's first curve: with three points, 0 to 2 are
  // accepted.
  if (!owner || key < 0 || key >= FirstCurvePointCount(owner->KeyViewShape())) {
    Cancel();
    return;
  }
  edited_ = chosen[0];
  keyIndex_ = key;
  keyCopy_ = owner->GetKeyView(key);
  const Matrix& placement = owner->KeyViewShape().matrix;
  // The stored key is in the shape's local space. Only this copy goes to world space; keyCopy_
  // stays local for later comparison and undo.
  CurvePoint world = keyCopy_;
  world.position = Placed(placement, world.position);
  world.handleIn = Placed(placement, world.handleIn);
  world.handleOut = Placed(placement, world.handleOut);
  ApplyKeyToCamera(world);
}

void EditViewTool::ApplyKeyToCamera(const CurvePoint& key) {
  View* v = view();
  if (!v) return;
  const float ground = v->GroundHeight(key.position.x, key.position.z);
  // data[2] is the eye's height above the ground, and the key's own y is not used: ground at 12
  // and data[2] of 60 put the eye at 72.
  const Point3 eye{key.position.x, ground + key.data[2], key.position.z};
  Point3 target;
  PointAhead(target, eye, -key.data[0] * kRadiansPerDegree, key.data[1] * kRadiansPerDegree);
  const ViewRecord& persp = v->record(View::kPerspective);
  // SelectKey runs on idle ticks too, so this test keeps SetViewKind from being called again while
  // the camera already shows the key.
  if (v->ViewKind() != View::kPerspective || !SamePoint(persp.eye, eye) ||
      !SamePoint(persp.target, target)) {
    ViewRecord& record = v->record(View::kPerspective);
    record.eye = eye;
    record.target = target;
    v->SetViewKind(View::kPerspective, true);
  }
  appliedEye_ = eye;
  appliedTarget_ = target;
  if (Settings* settings = v->host().GetSettings()) {
    // data[12] acts as a switch. When it is off, the start, range and blur settings keep their
    // previous values.
    settings->Dof = key.data[12] > kOwnerDofOn;
    if (settings->Dof) {
      settings->DofStart = key.data[13];
      settings->DofRange = key.data[14];
      settings->DofBlur = key.data[15];
    }
  }
}

void EditViewTool::WriteCameraToKey() {
  View* v = view();
  KeyViewOwner* owner = Owner();
  if (!v || !owner) return;
  const ViewRecord& persp = v->record(View::kPerspective);
  const Point3 eye = persp.eye;
  const Point3 d = persp.target - eye;
  const float ground = v->GroundHeight(eye.x, eye.z);
  // Inverts a copy, so the owner's placement is untouched.
  Matrix inverse = owner->KeyViewShape().matrix;
  inverse.Invert();
  const Point3 p = Placed(inverse, eye);
  CurvePoint key = keyCopy_;
  // The shift is taken from the baseline, not from the last live write, so repeated ticks do not
  // add up. A position moving from x 10 to 13 takes a handle at x 8 to 11.
  const Point3 shift = p - keyCopy_.position;
  key.position = p;
  key.handleIn = keyCopy_.handleIn + shift;
  key.handleOut = keyCopy_.handleOut + shift;
  // Reverses the sign and unit conversion of ApplyKeyToCamera with a quarter turn added: a heading
  // of 0 is stored as -90 degrees.
  key.data[0] = -(GetHeadingXZ(d) + kHalfPi) * kDegreesPerRadian;
  key.data[1] = GetPitch(d) * kDegreesPerRadian;
  key.data[2] = eye.y - ground;
  const Matrix& placement = owner->KeyViewShape().matrix;
  // The handles' heights are stored relative to the eye in world space: a handle at 75 with the
  // eye at 72 gives 3.
  key.data[3] = Placed(placement, key.handleIn).y - eye.y;
  key.data[4] = Placed(placement, key.handleOut).y - eye.y;
  owner->WriteKeyView(keyIndex_, key, KeyViewOwner::kLiveViewEdit);
  // The page shows the key as it moves: the design's own refresh waits for a frame without
  // changes, which never comes while the camera keeps moving.
  if (Scene* s = scene()) s->Host().RefreshPropertyPanel();
}

void EditViewTool::CommitKeyEdit() {
  KeyViewOwner* owner = Owner();
  if (!owner || keyCopy_.id == 0 || keyIndex_ < 0 ||
      keyIndex_ >= FirstCurvePointCount(owner->KeyViewShape()))
    return;
  const CurvePoint now = owner->GetKeyView(keyIndex_);
  // A different id means the index now names another key, and an unchanged key would only add an
  // empty undo step.
  if (now.id != keyCopy_.id || SameKey(now, keyCopy_)) return;
  auto command = std::make_unique<EditViewCmd>(*edited_, keyIndex_, keyCopy_, now, changeId_);
  if (UiHost* host = GetUiHost()) {
    host->ExecuteCommand(std::move(command));
  } else {
    command->Do();
  }
}

void EditViewTool::OnTick() {
  Tool::OnTick();
  if (!edited_) return;
  View* v = view();
  Scene* s = scene();
  // Leaving the perspective view or sub-object mode ends the tool, and Cancel commits any pending
  // edit first.
  if (!v || v->ViewKind() != View::kPerspective || !s || !s->GetSubObjectMode()) {
    Cancel();
    return;
  }
  const ViewRecord& persp = v->record(View::kPerspective);
  if (SamePoint(persp.eye, appliedEye_) && SamePoint(persp.target, appliedTarget_)) {
    // The key follows the selection: another stop chosen shows at the next frame.
    SelectKey();
    return;
  }
  WriteCameraToKey();
  const float now = v->host().Clock();
  const bool keyScrolling = (keyFlags_ & (kKeyLeft | kKeyRight | kKeyUp | kKeyDown)) != 0;
  // A held capture or arrow key keeps restarting the wait. With the last change at 10.0 seconds, a
  // tick at 10.2 still waits and one at 10.25 commits.
  if (!captured_ && !keyScrolling && lastChangeTime_ != 0.0f) {
    if (now - lastChangeTime_ >= kCommitDelay) {
      lastChangeTime_ = 0.0f;
      // The commit must come before SelectKey, which replaces keyCopy_ with the edited key and
      // would leave no difference to record.
      CommitKeyEdit();
      SelectKey();
    }
    return;
  }
  lastChangeTime_ = now;
}

bool EditViewTool::OnMouseWheel(WindowPoint screenPoint, int delta) {
  // A wheel step by itself sets neither the capture nor a key flag, so the wait is restarted here.
  if (View* v = view()) lastChangeTime_ = v->host().Clock();
  return Tool::OnMouseWheel(screenPoint, delta);
}

void EditViewTool::Cancel() {
  // Must run while edited_ is still set, because Owner() reads it.
  CommitKeyEdit();
  edited_ = nullptr;
  EndCapture();
  dragKind_ = kDragNone;
  View* v = view();
  const Settings* settings = v ? v->host().GetSettings() : nullptr;
  if (v && v->ViewKind() == View::kPerspective && settings && settings->NavWheelPos != 0)
    if (NavWheel* wheel = navWheel()) wheel->SetMode(point_, 0);
  if (manager_) manager_->SetTool(ToolMgr::kDefaultTool, 1);
}

void EditViewTool::Render() {
  Tool::Render();
  const RenderPass* pass = CurrentPass();
  if (!pass || !edited_) return;
  const float left = pass->viewport.x;
  const float top = pass->viewport.y;
  const float w = pass->viewport.width;
  const float h = pass->viewport.height;
  const float right = left + w;
  const float bottom = top + h;
  const float cx = left + w / 2.0f;
  const float cy = top + h / 2.0f;
  // A 1200 by 900 viewport gives e = 150, a central frame 300 wide, marks of 37.5 and an inset of
  // 24.
  const float e = std::min(w, h) / 6.0f;
  const float inset = w * 0.02f;
  const Texture* line = GetDefaultTexture(kSelLineTexture);
  const float mark = e * 0.25f;
  DrawCornerMarks(cx - e, cy - e, cx + e, cy + e, mark, line);
  DrawCornerMarks(left + inset, top + inset, right - inset, bottom - inset, mark, line);
  DrawScreenWidePolyline({{cx, cy - mark / 2.0f}, {cx, cy + mark / 2.0f}}, 4.0f, line, false,
                         0xFFFFFFFFu);
  DrawScreenWidePolyline({{cx - mark / 2.0f, cy}, {cx + mark / 2.0f, cy}}, 4.0f, line, false,
                         0xFFFFFFFFu);
  KeyViewOwner* owner = Owner();
  const std::string title = owner ? owner->KeyViewTitle() : std::string{};
  // An absent owner also gives an empty title, so this return protects the use of owner below.
  if (title.empty()) return;
  const float s = static_cast<float>(DpiScale(16));
  DrawScreenText({left + inset, top + inset - s}, title, fontIndex_, s, 0, 0xFFFFFFFFu, 0.0f);
  // The index is shown counted from 1: key 2 of five points is passed as 3 and 5.
  const std::string count = StringPrintf(GetResString(kKeyCountText).c_str(), keyIndex_ + 1,
                                         FirstCurvePointCount(owner->KeyViewShape()));
  const Point2 size = MeasureScreenText(count, fontIndex_, s, 0, 1.0f, false);
  DrawScreenText({cx - size.x / 2.0f, cy + e + s / 2.0f}, count, fontIndex_, s, 0, 0xFFFFFFFFu,
                 0.0f);
}

}  // namespace caldrix
