/*
 * Runs the real-time walk through the scene: every tick turns held keys and mouse travel into an
 * eye position and view angles, or plays the frames of a recorded tour instead. Activate saves the
 * pause count, selection, view kind and camera that Deactivate later puts back. In between, OnTick
 * feeds LookWithMouse, which moves only the target angles, and then Step, which eases the real
 * angles towards them and calls Move to stand the eye on the ground and show it. The walk height
 * lives in the settings, so Step, SetCamera and the readout share one value. Render lays the key
 * hint and that readout over interactive frames.
 */
#include "view/tools/tervalotool.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/typeids.h"
#include "persist/settings.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "panels/grsettings.h"
#include "panels/programsettings.h"
#include "panels/settingspage.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "render/shaders/interface/screensprite.h"
#include "render/shaders/interface/screentext.h"
#include "scene/scene.h"
#include "ui/uihost.h"
#include "view/editviewsdlg.h"
#include "view/tools/tervalomenu.h"
#include "view/tourplayback.h"
#include "view/view.h"
#include "view/viewport.h"
#include "view/tools/vrheadset.h"
#include "view/viewhost.h"
#include "view/viewporthost.h"
#include "view/viewrecord.h"

namespace caldrix {

namespace {

using platform::Vk;

// Both tables are indexed through WalkSpeed, which sends an index outside 0 to 2 to the middle
// entry.
constexpr std::array<float, 3> kWalkSpeeds = {72.0f, 144.0f, 288.0f};
constexpr std::array<float, 3> kRunSpeeds = {336.0f, 480.0f, 1152.0f};
// The eye never leaves this box.
constexpr float kMinEyeXZ = -36000.0f;
// The box is not centred on the origin: x and z run from -36000 to 72000, while the height is
// limited to the same distance up and down.
constexpr float kMaxEyeXZ = 72000.0f;
constexpr float kMaxEyeY = 36000.0f;
// The look-at point lies this far ahead of the eye.
constexpr float kLookDistance = 100.0f;
// The share of the remaining turn taken each frame.
constexpr float kSmoothing = 0.75f;
// Auto levelling turns the pitch back to level at this rate, radians per second.
constexpr float kLevelRate = kPiF / 3.0f;
// Holding a height key raises the rate by 240 inches per second each second, to 960.
constexpr float kHeightRate = 120.0f;
// A multiple of kHeightRate. Step raises the factor by 2 for each second a key is held, so the
// limit of 8 is reached after 4 seconds: 8 * 120 = 960 inches per second.
constexpr float kHeightRampLimit = 8.0f;
// The ground under the walker: the terrain, the pool tops and the walkable objects.
constexpr int32_t kWalkPickMask = 0x90008;
// The ground ray runs straight down from this height to the same depth below zero, so a surface
// higher than this is not found.
constexpr float kPickTop = 7200.0f;
// After a saved view is applied the mouse does not turn the view for this long, seconds.
constexpr float kMouseIgnoreTime = 1.0f;
// The key hint shows this long and then fades out; the height readout likewise.
constexpr float kHintTime = 8.0f;
// Unlike kHintTime, this span includes the fade: the readout stands at full strength for 1 second
// and fades over the last 0.75.
constexpr float kHeightTime = 1.75f;
constexpr float kFadeTime = 0.75f;
// The hint, and the readout's "Výška".
constexpr uint32_t kHintText = 10431;
constexpr uint32_t kHeightLabel = 6303;
// The boxes behind the hint and the readout: black at 220 of 255.
constexpr float kBoxAlpha = 220.0f / 255.0f;
constexpr uint32_t kHintKeyColour = 0xFFFFB400;  // packed, red low: orange
constexpr uint32_t kWhiteText = 0xFFFFFFFF;
// The tour's camera.
constexpr float kTourNear = 6.0f;
constexpr float kTourFar = 48000.0f;

constexpr std::array<int32_t, 8> kWalkableTypes = {
    kDeckTypeId,  kDeckStairsTypeId,  kPoolTypeId,       kPoolDeckingTypeId,
    kPatioTypeId, kPatioStairsTypeId, kPathStairsTypeId, kPondTypeId};

// Moves `value` towards `target` by `step` without passing it.
float ApproachWithoutPassing(float value, float target, float step) {
  // The sign of the step decides which side the target limits, so the step has to point towards
  // the target. From 1.0 towards 1.2, a step of 0.5 gives 1.2 and a step of 0.1 gives 1.1.
  const float next = value + step;
  return step > 0.0f ? std::min(next, target) : std::max(next, target);
}

// The packed colour of black at `alpha` (0..1).
uint32_t BlackAt(float alpha) {
  // The alpha becomes the top byte and the three colour bytes stay 0: an alpha of 0.5 rounds to
  // 128 and gives 0x80000000.
  return static_cast<uint32_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f)) << 24;
}

// A black box behind the texts of the walk, from `topLeft` with the given size in pixels.
void DrawTextBox(const Point2& topLeft, float width, float height, float alpha) {
  // The sprite is placed by its centre and half sizes. A box of 100 by 40 at (20, 20) is drawn
  // around (70, 40) with halves 50 and 20.
  DrawScreenSprite({topLeft.x + width / 2.0f, topLeft.y + height / 2.0f}, nullptr, width / 2.0f,
                   height / 2.0f, BlackAt(alpha), 0.0f, kSpriteInOrder);
}

// The text in its colour at `alpha`.
uint32_t Faded(uint32_t colour, float alpha) {
  // The colour's own alpha is scaled, not replaced, so a colour that is already translucent fades
  // from its own strength. Opaque white at 0.5 becomes 0x80FFFFFF.
  const uint32_t a = static_cast<uint32_t>(
      std::lround(std::clamp(alpha, 0.0f, 1.0f) * static_cast<float>(colour >> 24)));
  return (colour & 0x00FFFFFFu) | (a << 24);
}

int WalkFont() { return GetFontList().FindFontWithFallback("Arial"); }

}  // namespace

// Opposite keys do not cancel out, because each test assigns its value instead of adding it: Up
// and Down together walk backwards, and Left and Right together turn right.
WalkInput ReadWalkKeys(const WalkKeys& keys, bool strafe) {
  WalkInput in;
  if (keys.up) in.move.z = 1.0f;
  if (keys.down) in.move.z = -1.0f;
  if (keys.padPlus) in.move.y = 1.0f;
  if (keys.padMinus) in.move.y = -1.0f;
  if (keys.left) in.turn = -1;
  if (keys.right) in.turn = 1;
  if (keys.plus) in.move.y = 1.0f;
  if (keys.minus) in.move.y = -1.0f;
  if (keys.walkButton) in.move.z = 1.0f;
  if (keys.w) in.move.z = 1.0f;
  if (keys.s) in.move.z = -1.0f;
  if (keys.a) in.move.x = -1.0f;
  if (keys.d) in.move.x = 1.0f;
  // This comes after A and D and so overrides them: with D and Left held while strafing, the
  // walker goes left. The turn is cleared so that the same key does not also swing the view.
  if ((keys.shift || strafe) && in.turn != 0) {
    in.move.x = static_cast<float>(in.turn);
    in.turn = 0;
  }
  // Shift has two effects at once: the arrow keys sidestep and the run speeds apply.
  in.run = keys.shift;
  return in;
}

float WalkSpeed(int index, bool run) {
  // The check comes before the cast, so a negative or oversized index never reaches the tables:
  // index 7 walks at 144, index 2 runs at 1152.
  const size_t i = index >= 0 && index <= 2 ? static_cast<size_t>(index) : 1;
  return run ? kRunSpeeds[i] : kWalkSpeeds[i];
}

Point3 WalkForward(float yaw, float pitch) {
  // The vector has length 1 for any angles, so Move can scale it by kLookDistance and get a
  // look-at point exactly that far from the eye.
  return {std::cos(pitch) * std::sin(yaw), -std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
}

bool IsWalkableObject(PickRecord& /*pick*/, Object* object, int32_t /*materialType*/) {
  // The type test calls the object itself, so a hit without one has to be turned away first.
  if (!object) return false;
  return std::any_of(kWalkableTypes.begin(), kWalkableTypes.end(),
                     [object](int32_t type) { return object->IsKindOf(type); });
}

// The hint is split once here, and DrawHint then reuses the three parts each frame.
TervaloTool::TervaloTool() : Tool(kToolIndex) { hint_ = SplitHint(GetResString(kHintText)); }

TervaloTool::~TervaloTool() {
  // Covers a tool destroyed before Deactivate ran. The flag keeps each hide matched by one show.
  if (cursorHidden_) platform::ShowCursor(true);
}

std::array<std::string, 3> TervaloTool::SplitHint(const std::string& text) {
  constexpr size_t kLongest = 79;
  // Found as "F1" or "f1"; the case of the text itself is kept.
  size_t at = std::string::npos;
  // Only a text of up to 79 characters is searched, and the first match wins. The bound i + 1
  // keeps the test for '1' inside the text and makes an empty text fall through.
  if (text.size() <= kLongest) {
    for (size_t i = 0; i + 1 < text.size() && at == std::string::npos; ++i)
      if ((text[i] == 'F' || text[i] == 'f') && text[i + 1] == '1') at = i;
  }
  // Without a key the whole text becomes the first part, cut to 79 characters, and nothing is
  // coloured as a key.
  if (at == std::string::npos) return {text.substr(0, kLongest), "", ""};
  // "Press F1 for the menu" yields "Press ", "F1" and "for the menu". The blank after the key is
  // dropped because DrawHint puts its own gap between the parts.
  std::string rest = text.substr(at + 2);
  if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  return {text.substr(0, at), text.substr(at, 2), rest};
}

// Saves what Deactivate restores before changing it, then takes over the view, the cursor and the
// main window. Without a view it still succeeds, but stops after the selection is saved and
// cleared.
bool TervaloTool::Activate() {
  Tool::Activate();
  heightKeyStart_ = -1.0f;
  mouseIgnoreUntil_ = 0.0f;
  // Zero means "not set yet" for all four: NoteStart fills the start times at the first tick or
  // drawing, and the two draw methods derive their end times from them.
  startTime_ = startAnimTime_ = hintUntil_ = heightUntil_ = 0.0f;
  followingTour_ = false;
  tourTargets_ = nullptr;
  leftButton_ = false;
  rightButton_ = false;
  UiHost* ui = GetUiHost();
  savedPauseCount_ = ui ? ui->AnimationPauseCount() : 0;
  savedSelection_.clear();
  if (Scene* s = scene()) {
    std::vector<Object*> selected;
    s->GetSelectedObjects(selected, true);
    // Handles are kept instead of pointers, so an object that disappears during the walk can be
    // noticed when the selection is restored.
    for (Object* object : selected) savedSelection_.push_back(object->handle);
    s->ClearSelection();
  }
  View* v = view();
  if (!v) return true;
  savedViewKind_ = v->ViewKind();
  // ShowCamera writes to the view's current record, so the perspective view has to be the current
  // one before SetCamera runs below.
  v->SetViewKind(View::kPerspective, false);
  const ViewRecord& record = v->record(View::kPerspective);
  // Taken before SetCamera, which overwrites this record with the walk's camera.
  startEye_ = record.eye;
  startAt_ = record.target;
  // The walk starts on the ground under the camera at walk height, looking level along its
  // heading.
  Point3 eye = record.eye;
  Point3 at = record.target;
  at.y = eye.y;
  // Only x and z of the eye matter here; its old height is dropped. Giving the look-at point the
  // same height makes the starting pitch 0.
  eye.y = GetWalkEyeHeight(eye);
  at.y = eye.y;
  // The window goes first: the cursor's centre is computed from its size, and the tour starts with
  // the viewport's targets. SetCamera follows RecenterCursor because that sets the target angles
  // to the old view angles.
  PlaceWalkWindow();
  RecenterCursor();
  StartFollowingTour();
  SetCamera(eye, at);
  BeginCapture();
  // The walk's keys go to the view, whichever window had the keyboard before.
  if (v->viewport()) v->viewport()->SetFocus();
  if (!cursorHidden_) {
    platform::ShowCursor(false);
    cursorHidden_ = true;
  }
  // The walk starts with the animation running, even when the user had paused it.
  if (ui && savedPauseCount_ > 0) {
    // The pause is a count, so this takes off one level. Sound returns only if that brought the
    // count to 0 while the walkthrough is running.
    ui->LowerAnimationPause();
    if (ui->AnimationPauseCount() == 0 && ui->IsWalkthroughRunning()) ui->UnmuteAll();
    ui->UpdatePauseButton();
  }
  // The main window takes no input during the walk, so Deactivate has to enable it again.
  if (platform::Wnd* main = ui ? ui->MainWindow() : nullptr) main->Enable(false);
  // A headset that cannot start leaves the walk on the screen (its reason is logged).
  if (const Settings* settings = v->host().GetSettings(); settings && settings->OculusEnabled)
    StartVrSession();
  return true;
}

void TervaloTool::Deactivate() {
  Tool::Deactivate();
  EndVrSession();
  UiHost* ui = GetUiHost();
  // A disabled window cannot take the keyboard, so this comes before the viewport is returned and
  // focused.
  if (platform::Wnd* main = ui ? ui->MainWindow() : nullptr) main->Enable(true);
  // The pause found at the start comes back, whatever the Pause key did meanwhile.
  if (ui) {
    // At most one of the two loops does anything, depending on which side of the saved count the
    // current one lies. Saved at 1 and lowered to 0 by Activate, it is raised once. The guard ends
    // a loop whose count does not move.
    for (int guard = 0; ui->AnimationPauseCount() < savedPauseCount_ && guard < 64; ++guard)
      ui->RaiseAnimationPause();
    for (int guard = 0; ui->AnimationPauseCount() > savedPauseCount_ && guard < 64; ++guard)
      ui->LowerAnimationPause();
    ui->UpdatePauseButton();
  }
  // Ended before the viewport is returned, since the tour draws into that viewport's targets.
  if (followingTour_) {
    if (TourPlayback* playback = GetTourPlayback()) playback->End();
    followingTour_ = false;
    tourTargets_ = nullptr;
  }
  if (View* v = view()) v->ReturnViewport();
  if (Scene* s = scene()) {
    std::vector<Object*> selection;
    if (ObjectTable* table = GetObjectTable()) {
      // A handle that no longer resolves is left out, so the rest of the selection still comes
      // back.
      for (const ObjectRef& ref : savedSelection_)
        if (Object* object = table->ResolveObject(ref)) selection.push_back(object);
    }
    if (!selection.empty()) s->SelectObjects(selection);
  }
  savedSelection_.clear();
  if (View* v = view()) {
    // The camera is put back before the saved view kind is shown.
    ViewRecord& record = v->record(View::kPerspective);
    record.eye = startEye_;
    record.target = startAt_;
    v->SetViewKind(savedViewKind_, true);
    v->PrepareViewport(View::kPerspective);
    if (v->viewport()) v->viewport()->SetFocus();
  }
  if (cursorHidden_) {
    platform::ShowCursor(true);
    cursorHidden_ = false;
  }
}

platform::Rect TervaloTool::WalkWindowRect() const {
  UiHost* ui = GetUiHost();
  platform::Wnd* main = ui ? ui->MainWindow() : nullptr;
  // The empty rectangle tells PlaceWalkWindow to leave the viewport where it is.
  if (!main || !main->IsWindow()) return {};
  const platform::Rect frame = main->ScreenRect();
  View* v = view();
  const Settings* settings = v ? v->host().GetSettings() : nullptr;
  if (!settings || !settings->FullScreenTervalo) return frame;
  // The centre decides which screen is used when the main window spans two. A frame from (100, 0)
  // to (1100, 800) is looked up at (600, 400).
  const platform::Rect screen = platform::ScreenRectAt(
      {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2});
  return screen.Width() > 0 && screen.Height() > 0 ? screen : frame;
}

void TervaloTool::PlaceWalkWindow() {
  View* v = view();
  const platform::Rect rect = WalkWindowRect();
  if (!v || rect.Width() <= 0 || rect.Height() <= 0) return;
  UiHost* ui = GetUiHost();
  platform::Wnd* main = ui ? ui->MainWindow() : nullptr;
  v->ShowViewportBorderless(rect, main ? main->Text() : std::string());
  v->UpdateLayout();
}

void TervaloTool::ToggleFullScreen() {
  View* v = view();
  Settings* settings = v ? v->host().GetSettings() : nullptr;
  if (!settings) return;
  // Stored before the window is placed, because WalkWindowRect reads this setting. The cursor is
  // centred last, in the window's new size.
  StoreProgramValue(*settings, &Settings::FullScreenTervalo, !settings->FullScreenTervalo,
                    "FullScreenTervalo");
  PlaceWalkWindow();
  RecenterCursor();
  // The tour's targets follow the viewport's new size at its next frame.
  tourTargets_ = nullptr;
}

void TervaloTool::StartFollowingTour() {
  View* v = view();
  Settings* settings = v ? v->host().GetSettings() : nullptr;
  // Settings can only come from a view, so past this test the view is known to exist.
  if (!settings || settings->TWType != 1) return;
  TourPlayback* playback = GetTourPlayback();
  ViewportHost* viewport = v->viewport();
  RenderTargetSet* targets = viewport ? viewport->TargetSet() : nullptr;
  followingTour_ = playback && targets &&
                   playback->Begin(settings->TWCameraName, targets, targets->width,
                                   targets->height);
  tourTargets_ = followingTour_ ? targets : nullptr;
  // With the setting back at 0, OnTick takes the walking path, and a later start does not try the
  // tour again until the setting is 1.
  if (!followingTour_) settings->TWType = 0;
}

// Turns the time since the start into the nearest frame and wraps it. With 100 frames at 30 per
// second, 4 seconds give frame 120 and so index 20.
int32_t TervaloTool::TourFrameIndex(float animationTime, int32_t count, float frameRate) const {
  if (count < 1) return 0;
  const int64_t frame = std::llround((animationTime - startAnimTime_) * frameRate);
  const int64_t index = frame % count;
  // The remainder of a negative number is negative in C++. A clock 0.1 seconds before the start
  // gives frame -3, which becomes 97 of 100.
  return static_cast<int32_t>(index < 0 ? index + count : index);
}

void TervaloTool::RenderTourFrame() {
  View* v = view();
  TourPlayback* playback = GetTourPlayback();
  ViewportHost* viewport = v ? v->viewport() : nullptr;
  RenderDevice* device = Device();
  if (!playback || !viewport || !device || !device->IsCreated()) return;
  // Prepared before the targets are fetched, as a change of size may replace them.
  v->PrepareViewport(View::kPerspective);
  RenderTargetSet* targets = viewport->TargetSet();
  if (!targets) return;
  // A new size makes new viewport targets: the tour draws into those.
  if (targets != tourTargets_) {
    // The comparison is by pointer, which is why ToggleFullScreen clears tourTargets_ to force
    // this call even if the same set is still in use.
    playback->Retarget(targets, targets->width, targets->height);
    tourTargets_ = targets;
  }
  const Settings* settings = v->host().GetSettings();
  const float fieldOfView = (settings ? settings->PerspFov : 60.0f) * kPiF / 180.0f;
  RenderPassParams params;
  params.kind = kPassPerspective;
  params.mask = kRenderFinal;
  params.targetSet = targets;
  params.projection.SetPerspective(
      fieldOfView, static_cast<float>(targets->width) / static_cast<float>(targets->height),
      kTourNear, kTourFar);
  params.fieldOfView = fieldOfView;
  params.nearPlane = kTourNear;
  params.farPlane = kTourFar;
  // The walkthrough's render options, and interactive frames: one sample each.
  RenderPassOptions options = v->record(View::kPerspective).pass.options;
  // The options are a copy, so these changes do not reach the perspective view's own record.
  options.viewMode = 1;
  if (settings) options.passSwitches = settings->RP_Tervalo;
  // The parameters hold only a pointer to the local options, which therefore have to live as long
  // as the pass uses them.
  params.options = &options;
  // Declared before the pass, and so destroyed after it.
  RenderPassScope restore;
  RenderPass pass(params);
  const RenderPass& perspective = v->record(View::kPerspective).pass;
  pass.renderPurpose = kPurposeWalkthrough;
  // Time of day, sky, moon and north come from the perspective view, so the tour is lit like the
  // view it replaces.
  pass.timeOfDay = perspective.timeOfDay;
  pass.skyStyle = perspective.skyStyle;
  pass.moonStyle = perspective.moonStyle;
  pass.northAngle = perspective.northAngle;
  RenderPass::Apply(&pass);
  // The frame follows the animation clock, the one NoteStart recorded, and not the application
  // clock used for the walk's texts.
  const int32_t index =
      TourFrameIndex(GetRenderInputs().animationClock, playback->FrameCount(),
                     playback->FrameRate());
  // A frame that could not be drawn is not presented.
  if (playback->RenderFrame(index)) viewport->PresentFrame();
}

void TervaloTool::TrackMouse(WindowPoint point) {
  point_ = point;
  View* v = view();
  if (!v || !v->viewport()) return;
  // Kept in screen coordinates, like the cursor positions LookWithMouse sets. Several moves
  // between two ticks simply add up, because only lastMouse_ marks where the last tick left off.
  mouse_ = v->viewport()->ClientToScreen(platform::Point{point.x, point.y});
}

bool TervaloTool::OnMouseMove(WindowPoint point) {
  TrackMouse(point);
  return true;
}

namespace {
// Shared by all instances of the tool, and null until SetFoodThrow installs a function.
TervaloTool::FoodThrow foodThrow = nullptr;
}  // namespace

void TervaloTool::SetFoodThrow(FoodThrow thrower) { foodThrow = thrower; }

void TervaloTool::OnButtonPressed(bool left) {
  View* v = view();
  const Settings* settings = v ? v->host().GetSettings() : nullptr;
  if (!settings || !settings->FishFood || !foodThrow || followingTour_) return;
  const bool walkButtonIsLeft = settings->TWSwapMouseButtons;
  // With the buttons unswapped the right one walks, so a left click throws; swapped, it is the
  // other way round.
  if (left == walkButtonIsLeft) return;
  Point3 look = at_ - eye_;
  // An eye that coincides with its look-at point gives no direction to throw in.
  if (look.Normalize() <= 0.0f) return;
  foodThrow(eye_, look);
}

bool TervaloTool::OnLButtonDown(WindowPoint point) {
  TrackMouse(point);
  // The state is held between events because OnTick reads it each frame as the walk button.
  leftButton_ = true;
  OnButtonPressed(true);
  return true;
}

bool TervaloTool::OnLButtonUp(WindowPoint point) {
  TrackMouse(point);
  leftButton_ = false;
  return true;
}

bool TervaloTool::OnRButtonDown(WindowPoint point) {
  TrackMouse(point);
  rightButton_ = true;
  OnButtonPressed(false);
  return true;
}

bool TervaloTool::OnRButtonUp(WindowPoint point) {
  TrackMouse(point);
  rightButton_ = false;
  return true;
}

void TervaloTool::OnTick() {
  View* v = view();
  if (!v) return;
  ViewHost& host = v->host();
  // Another program in front gets its pointer back; a followed tour plays on.
  if (!host.IsActive()) {
    // Keys and mouse are not read while another program is in front, so the walker stands still.
    // The capture is taken again at the first active tick.
    if (captured_) EndCapture();
    if (followingTour_) {
      NoteStart(host.Clock());
      RenderTourFrame();
    }
    return;
  }
  if (!captured_) BeginCapture();
  const float now = host.Clock();
  // Has to precede RenderTourFrame, which counts its frames from the recorded start.
  NoteStart(now);
  if (followingTour_) {
    RenderTourFrame();
    return;
  }
  // Runs before Step, so this frame's mouse travel already counts in this frame's smoothing.
  LookWithMouse(now);
  WalkKeys keys;
  keys.up = KeyHeld(Vk::kUp);
  keys.down = KeyHeld(Vk::kDown);
  keys.left = KeyHeld(Vk::kLeft);
  keys.right = KeyHeld(Vk::kRight);
  keys.padPlus = KeyHeld(Vk::kAdd);
  keys.padMinus = KeyHeld(Vk::kSubtract);
  keys.plus = KeyHeld(Vk::kOemPlus);
  keys.minus = KeyHeld(Vk::kOemMinus);
  const Settings* settings = host.GetSettings();
  const bool swap = settings && settings->TWSwapMouseButtons;
  keys.walkButton = swap ? leftButton_ : rightButton_;
  keys.w = KeyHeld('W');
  keys.s = KeyHeld('S');
  keys.a = KeyHeld('A');
  keys.d = KeyHeld('D');
  keys.shift = KeyHeld(Vk::kShift);
  Step(keys, now, host.FrameTimeStep());
}

void TervaloTool::LookWithMouse(float now) {
  View* v = view();
  // A sudden jump of the pointer cannot spin the view: at the fallback factor of 0.005, 60 pixels
  // turn it by 0.3 radians at most.
  int dx = std::clamp(mouse_.x - lastMouse_.x, -kMouseStepLimit, kMouseStepLimit);
  int dy = std::clamp(mouse_.y - lastMouse_.y, -kMouseStepLimit, kMouseStepLimit);
  // Updated even while the mouse is ignored, so that travel is dropped and not saved up for later.
  lastMouse_ = mouse_;
  if (mouseIgnoreUntil_ > 0.0f) {
    if (now < mouseIgnoreUntil_) {
      dx = 0;
      dy = 0;
    } else {
      mouseIgnoreUntil_ = 0.0f;
    }
  }
  const Settings* settings = v ? v->host().GetSettings() : nullptr;
  const float across = settings ? settings->TWViewFactors[0] : 0.005f;
  float upDown = settings ? settings->TWViewFactors[1] : 0.005f;
  if (settings && settings->TWViewInverted) upDown = -upDown;
  // Screen y grows downwards and a positive pitch looks down, so pulling the mouse back lowers the
  // view unless it is inverted. Only the targets change here.
  yawTarget_ += static_cast<float>(dx) * across;
  pitchTarget_ = std::clamp(pitchTarget_ + static_cast<float>(dy) * upDown, -kMaxPitch, kMaxPitch);
  // The pointer stays inside the window, away from its edges, so that it never stops the
  // look at the screen's border.
  ViewportHost* viewport = v ? v->viewport() : nullptr;
  if (!viewport || !viewport->HasCapture() || v->host().IsUITestPlaying()) return;
  const platform::Point origin = viewport->ClientToScreen({0, 0});
  const platform::Size size = viewport->ClientSize();
  const auto inside = [](int value, int low, int extent) {
    // A window of 120 pixels or less has no room between the two margins, and clamp needs its low
    // bound not above its high one, so the middle is used. An 800 pixel window starting at 100
    // holds the pointer between 160 and 840.
    if (extent <= 2 * kMouseStepLimit) return low + extent / 2;
    return std::clamp(value, low + kMouseStepLimit, low + extent - kMouseStepLimit);
  };
  const platform::Point held{inside(mouse_.x, origin.x, size.width),
                             inside(mouse_.y, origin.y, size.height)};
  if (held.x == mouse_.x && held.y == mouse_.y) return;
  // Both positions are set to the held point, or the pointer's correction would count as mouse
  // travel in the next frame and turn the view back.
  mouse_ = held;
  lastMouse_ = held;
  v->host().SetLastMousePoint(held);
  viewport->MoveCursor(held);
}

void TervaloTool::RecenterCursor() {
  View* v = view();
  ViewportHost* viewport = v ? v->viewport() : nullptr;
  if (viewport) {
    const platform::Size size = viewport->ClientSize();
    const platform::Point centre = viewport->ClientToScreen({size.width / 2, size.height / 2});
    viewport->MoveCursor(centre);
    mouse_ = centre;
    lastMouse_ = centre;
    v->host().SetLastMousePoint(centre);
  }
  // Drops whatever turn was still outstanding, so the view does not drift on after a dialog closes
  // or the window changes.
  yawTarget_ = yaw_;
  pitchTarget_ = pitch_;
}

void TervaloTool::Step(const WalkKeys& keys, float now, float dt) {
  // Target and angle shift together, so the turn left between them stays the same while both
  // values remain small. A target of 6.40 with the yaw at 6.30 becomes about 0.12 and 0.02.
  if (yawTarget_ > kTwoPiF) {
    yawTarget_ -= kTwoPiF;
    yaw_ -= kTwoPiF;
  } else if (yawTarget_ < -kTwoPiF) {
    yawTarget_ += kTwoPiF;
    yaw_ += kTwoPiF;
  }
  // Taken after the shift above, which would otherwise look like a full turn in the test for a
  // still view.
  const float oldYaw = yaw_;
  const float oldPitch = pitch_;
  // The view follows the mouse smoothly, a share of the way each frame.
  yaw_ = ApproachWithoutPassing(yaw_, yawTarget_, kSmoothing * GetAngleDelta(yaw_, yawTarget_));
  pitch_ = ApproachWithoutPassing(pitch_, pitchTarget_,
                                  kSmoothing * GetAngleDelta(pitch_, pitchTarget_));

  View* v = view();
  Settings* settings = v ? v->host().GetSettings() : nullptr;
  const WalkInput in = ReadWalkKeys(keys, settings && settings->TWViewStrafe);
  const int speedIndex = settings ? (in.run ? settings->TWRunSpeed : settings->TWWalkSpeed) : 1;
  const float speed = WalkSpeed(speedIndex, in.run);
  const Point3& m = in.move;
  // With no key held and the smoothing settled, nothing is moved or redrawn.
  if (m.x * m.x + m.y * m.y + m.z * m.z < 1e-10f && in.turn == 0 &&
      std::fabs(yaw_ - oldYaw) < 1e-5f && std::fabs(pitch_ - oldPitch) < 1e-5f) {
    heightKeyStart_ = -1.0f;
    return;
  }
  if (m.y == 0.0f) {
    heightKeyStart_ = -1.0f;
  } else if (settings) {
    // The start is kept while either height key is held, so changing from raising to lowering
    // without a pause continues at the rate already reached.
    if (heightKeyStart_ < 0.0f) heightKeyStart_ = now;
    const float ramp = std::min(kHeightRampLimit, 2.0f * (now - heightKeyStart_));
    // Only the walk height changes here; Move ignores the vertical part and picks up the new
    // height through GetWalkEyeHeight. In the first frame of a press the ramp is still 0.
    settings->TWViewWalkHeight = std::clamp(
        settings->TWViewWalkHeight + ramp * kHeightRate * m.y * dt, kMinWalkHeight, kMaxWalkHeight);
    heightUntil_ = now + kHeightTime;
  }
  const float turnSpeed = settings ? settings->TWViewTurnSpeed : 60.0f;
  // Turn keys move the target, so their turn is smoothed like the mouse's, starting with the next
  // frame. At 60 degrees per second, a frame of 1/60 second adds 1 degree.
  yawTarget_ += static_cast<float>(in.turn) * turnSpeed * (kPiF / 180.0f) * dt;
  Move(m, speed, dt);
}

void TervaloTool::Move(const Point3& move, float speed, float dt) {
  View* v = view();
  const Settings* settings = v ? v->host().GetSettings() : nullptr;
  // Levelling works only while walking or sidestepping, so someone standing still can look up or
  // down for as long as they like.
  if (settings && settings->TWViewAutoLevel && move.x * move.x + move.z * move.z != 0.0f &&
      std::fabs(pitchTarget_) > 1e-5f) {
    const float step = kLevelRate * dt;
    // Stops at level without crossing it: 6 degrees per tenth of a second, and the remainder when
    // less is left.
    pitchTarget_ = pitchTarget_ > 0.0f ? std::max(0.0f, pitchTarget_ - step)
                                       : std::min(0.0f, pitchTarget_ + step);
  }
  // The move turned to the heading; diagonal moves are not slowed down.
  const float c = std::cos(yaw_);
  const float s = std::sin(yaw_);
  // At yaw 0 forward is +z and sideways is +x. At a quarter turn forward becomes +x and sideways
  // becomes -z.
  eye_.x += (move.x * c + move.z * s) * speed * dt;
  eye_.z += (move.z * c - move.x * s) * speed * dt;
  eye_.y = GetWalkEyeHeight(eye_);
  eye_.x = std::clamp(eye_.x, kMinEyeXZ, kMaxEyeXZ);
  eye_.z = std::clamp(eye_.z, kMinEyeXZ, kMaxEyeXZ);
  eye_.y = std::clamp(eye_.y, -kMaxEyeY, kMaxEyeY);
  const Point3 forward = WalkForward(yaw_, pitch_);
  // Rebuilt from the angles each time, so the look-at point cannot drift away from the eye.
  at_ = {eye_.x + kLookDistance * forward.x, eye_.y + kLookDistance * forward.y,
         eye_.z + kLookDistance * forward.z};
  ShowCamera();
}

void TervaloTool::ShowCamera() {
  View* v = view();
  if (!v) return;
  ViewRecord& record = v->CurrentRecord();
  record.eye = eye_;
  record.target = at_;
  // The sound listener follows the view's camera from the application's frame.
  v->UpdateLayout();
  v->host().RequestRedraw();
}

float TervaloTool::GetWalkEyeHeight(const Point3& p) const {
  View* v = view();
  const Settings* settings = v ? v->host().GetSettings() : nullptr;
  const float walkHeight = settings ? settings->TWViewWalkHeight : 66.0f;
  float ground = 0.0f;
  if (Scene* s = scene()) {
    // The ray ignores the height of `p` and starts far above it, so a deck is found even when the
    // eye is below its surface. A deck at 36 with a walk height of 66 puts the eye at 102.
    PickRecord pick({p.x, kPickTop, p.z}, {p.x, -kPickTop, p.z}, kWalkPickMask, nullptr, nullptr,
                    nullptr, 2, &IsWalkableObject);
    s->RayTest(pick);
    if (pick.hit) ground = pick.hitPoint.y;
  }
  return ground + walkHeight;
}

void TervaloTool::SetCamera(const Point3& eye, const Point3& at) {
  eye_ = eye;
  at_ = at;
  View* v = view();
  if (Settings* settings = v ? v->host().GetSettings() : nullptr) {
    // Subtracting the walk height leaves the bare ground. An eye at 150 over ground at 30 gives a
    // walk height of 120; an eye at 40 would give 10, which is raised to 24, so the eye ends up at
    // 54.
    const float ground = GetWalkEyeHeight(eye) - settings->TWViewWalkHeight;
    settings->TWViewWalkHeight = std::clamp(eye.y - ground, kMinWalkHeight, kMaxWalkHeight);
  }
  const Point3 look{at.x - eye.x, at.y - eye.y, at.z - eye.z};
  // The quarter turn converts the heading to the walk's yaw, which is 0 along +Z. Setting angle
  // and target together makes the view jump there without a smoothed swing.
  yaw_ = yawTarget_ = WrapAnglePi(GetHeadingXZ(look) + kHalfPiF);
  pitch_ = pitchTarget_ = GetPitch(look);
  // A move of nothing still applies the box and the ground height, rebuilds the look-at point and
  // shows the camera. It does not trigger levelling, so the pitch stays.
  Move({}, 0.0f, 0.0f);
}

void TervaloTool::EditViews() {
  View* v = view();
  if (!v) return;
  if (EditViewsDlg::Run(*v) == platform::kIdOk) {
    const ViewRecord& record = v->record(View::kPerspective);
    SetCamera(record.eye, record.target);
    // Mouse travel right after the dialog would otherwise turn the view away from the one just
    // chosen.
    mouseIgnoreUntil_ = v->host().Clock() + kMouseIgnoreTime;
  }
  RecenterCursor();
}

bool TervaloTool::OnKeyDown(int virtualKey) {
  View* v = view();
  // A followed tour takes only Esc: every other key goes on to the scene.
  if (followingTour_) {
    if (virtualKey != Vk::kEscape) return false;
    if (v) v->host().StopWalkthrough();
    return true;
  }
  // Hot keys are tried first, so one of them takes precedence over the walk's own use of a key.
  if (TestHotKeys(virtualKey)) return true;
  if (!v) return true;
  switch (virtualKey) {
    case Vk::kReturn:
      // Enter without Alt does nothing, but is still taken.
      if (KeyHeld(Vk::kMenu)) ToggleFullScreen();
      break;
    case Vk::kEscape:
      v->host().StopWalkthrough();
      break;
    case Vk::kPause:
      v->host().ToggleAnimationPause();
      break;
    case 'V':
    case Vk::kF1 + 5:  // F6
      EditViews();
      break;
    case Vk::kF1:
      ShowMenu();
      break;
    case Vk::kF1 + 2:  // F3
      ShowEnvironment();
      break;
    case Vk::kF1 + 4:  // F5
      SaveViewImage();
      break;
    case Vk::kF1 + 6:  // F7
      ShowGraphics();
      break;
    case Vk::kF1 + 8:  // F9
      ShowProgramSettings();
      break;
    default:
      break;
  }
  return true;
}

void TervaloTool::ShowMenu() {
  View* v = view();
  if (!v) return;
  TervaloMenu menu(v->ownViewport());
  const bool chosen = menu.DoModal() == platform::kIdOk;
  // Done before the row is acted on, so the pointer's travel in the menu does not turn the view.
  // It also applies when the menu is left without a choice.
  RecenterCursor();
  if (!chosen) return;
  switch (menu.selectedRow) {
    case TervaloMenu::kEnvironmentRow:
      ShowEnvironment();
      break;
    case TervaloMenu::kSaveImageRow:
      SaveViewImage();
      break;
    case TervaloMenu::kEditViewsRow:
      EditViews();
      break;
    case TervaloMenu::kGraphicsRow:
      ShowGraphics();
      break;
    case TervaloMenu::kExitRow:
      v->host().StopWalkthrough();
      break;
    // The row for returning to the walk, and no row at all, need nothing more.
    default:
      break;
  }
}

void TervaloTool::ShowEnvironment() {
  if (View* v = view()) v->host().ShowEnvironmentSettings(v->ownViewport());
  RecenterCursor();
}

void TervaloTool::SaveViewImage() {
  if (View* v = view()) v->host().SaveViewImage(v->ownViewport());
  RecenterCursor();
}

void TervaloTool::ShowGraphics() {
  View* v = view();
  RunGrSettings(v ? v->ownViewport() : nullptr);
  RecenterCursor();
}

void TervaloTool::ShowProgramSettings() {
  RunProgramSettings();
  RecenterCursor();
}

void TervaloTool::NoteStart(float now) {
  if (startTime_ != 0.0f) return;
  // Zero stands for "not noted", so a clock that still reads 0 is stored as a tiny positive time.
  // OnTick and Render both call this, and whichever comes first sets the start.
  startTime_ = now > 0.0f ? now : 1e-6f;
  startAnimTime_ = GetRenderInputs().animationClock;
}

std::string TervaloTool::WalkHeightText(float height) {
  return GetResString(kHeightLabel) + ": " + FormatUnitValue(1, height, 2);
}

void TervaloTool::Render() {
  const RenderPass* pass = CurrentPass();
  View* v = view();
  // Frames for a headset, frames without the interactive bit and followed tours get no texts.
  if (!pass || !v || followingTour_ || pass->headset || (pass->mask & kRenderInteractive) == 0)
    return;
  const float now = v->host().Clock();
  NoteStart(now);
  // A screen at 144 dpi gives 1.5; below 96 the texts keep their base size.
  float scale = std::max(1.0f, static_cast<float>(platform::ScreenDpi()) / 96.0f);
  // A coarse frame, drawn smaller and scaled up, draws the texts smaller too.
  if (const ViewportHost* viewport = v->viewport(); viewport && viewport->ClientSize().width > 0)
    scale *= pass->viewport.width / static_cast<float>(viewport->ClientSize().width);
  DrawHint(now, scale);
  DrawHeight(now, scale);
}

void TervaloTool::DrawHint(float now, float scale) {
  if (hintUntil_ == 0.0f) hintUntil_ = startTime_ + kHintTime + kFadeTime;
  const float t = now - startTime_;
  if (now >= hintUntil_ || t >= kHintTime + kFadeTime) return;
  // Stays at 1 until the 8 seconds are over, because the clamp cuts off the larger values. At
  // 8.375 seconds it is 0.5.
  const float fade = std::clamp(1.0f - (t - kHintTime) / kFadeTime, 0.0f, 1.0f);
  const float size = 24.0f * scale;
  const float gap = 0.35f * size;
  const float pad = size / 2.0f;
  const int font = WalkFont();
  float widths[3] = {0.0f, 0.0f, 0.0f};
  float height = 0.0f;
  for (size_t i = 0; i < 3; ++i) {
    if (hint_[i].empty()) continue;
    const Point2 extent = MeasureScreenText(hint_[i], font, size, 0, 1.0f, false);
    widths[i] = extent.x;
    height = std::max(height, extent.y);
  }
  const Point2 corner{20.0f * scale, 20.0f * scale};
  // Three widths, the two gaps between them and a margin on either side. An empty part has width 0
  // but keeps its gap, here and in the drawing loop, so box and text agree.
  DrawTextBox(corner, widths[0] + widths[1] + widths[2] + 2.0f * gap + 2.0f * pad,
              height + 2.0f * pad, kBoxAlpha * fade);
  float x = corner.x + pad;
  for (size_t i = 0; i < 3; ++i) {
    const uint32_t colour = i == 1 ? kHintKeyColour : kWhiteText;
    DrawScreenText({x, corner.y + pad}, hint_[i], font, size, 0, Faded(colour, fade), 0.0f);
    x += widths[i] + gap;
  }
}

void TervaloTool::DrawHeight(float now, float scale) {
  // Shows the readout once at the start of the walk. After that, only a height change in Step sets
  // a new end.
  if (heightUntil_ == 0.0f) heightUntil_ = startTime_ + kHeightTime;
  if (heightUntil_ < 0.0f) return;
  // Above 1 until 0.75 seconds before the end, so the clamp holds the text at full strength until
  // then.
  const float fade = std::clamp((heightUntil_ - now) / kFadeTime, 0.0f, 1.0f);
  if (fade < 1e-5f) {
    // Negative marks the readout as finished. Zero would start it again, as it means "not set
    // yet".
    heightUntil_ = -1.0f;
    return;
  }
  const Settings* settings = view() ? view()->host().GetSettings() : nullptr;
  const std::string text = WalkHeightText(settings ? settings->TWViewWalkHeight : 66.0f);
  const float size = 16.0f * scale;
  const float pad = 8.0f * scale;
  const int font = WalkFont();
  const Point2 extent = MeasureScreenText(text, font, size, 0, 1.0f, false);
  const Point2 corner{20.0f * scale, 70.0f * scale};
  DrawTextBox(corner, extent.x + 2.0f * pad, extent.y + 2.0f * pad, kBoxAlpha * fade);
  DrawScreenText({corner.x + pad, corner.y + pad}, text, font, size, 0, Faded(kWhiteText, fade),
                 0.0f);
}

}  // namespace caldrix
