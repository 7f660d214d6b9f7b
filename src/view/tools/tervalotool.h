#pragma once

#include <array>
#include <string>
#include <vector>

#include "foundation/math/point3.h"
#include "persist/objectref.h"
#include "view/tools/tool.h"

namespace caldrix {

class Object;
class PickRecord;
class RenderTargetSet;

// The keys and buttons the walk reads each frame.
struct WalkKeys {
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;
  bool padPlus = false;   // numeric pad +
  bool padMinus = false;  // numeric pad -
  bool plus = false;      // the keys of '+' and '='
  bool minus = false;     // the keys of '-' and '_'
  bool walkButton = false;
  bool w = false;
  bool s = false;
  bool a = false;
  bool d = false;
  bool shift = false;
};

// What the keys ask of one frame: the move (sideways, vertical, forward; each -1, 0 or +1),
// the turn (-1 left, +1 right) and whether the walker runs.
struct WalkInput {
  Point3 move;
  int turn = 0;
  bool run = false;
};

// Later keys overwrite earlier ones in this order: arrows, numeric pad, the height keys, the
// walk button, W S A D. With Shift held or `strafe`, a turn moves sideways instead.
WalkInput ReadWalkKeys(const WalkKeys& keys, bool strafe);
// Inches per second of a speed index 0, 1 or 2 (any other counts as 1), walking or running.
float WalkSpeed(int index, bool run);
// The view direction of a yaw (0 along +Z, pi/2 along +X) and a pitch (positive looks down).
Point3 WalkForward(float yaw, float pitch);
// The pick filter of the walk's ground: decks and their stairs, pools and their decking,
// patios and their stairs, path stairs and ponds.
bool IsWalkableObject(PickRecord& pick, Object* object, int32_t materialType);

// Tool 17: the real-time walkthrough. It takes over the perspective view: the mouse looks
// around, the arrow keys and W A S D walk at eye height over the ground and over whatever
// walkable surface lies beneath (passing through everything else), Shift runs, the height
// keys raise and lower the eye, V or F6 edits the saved views, Pause pauses the animation
// and Esc ends the walkthrough. Leaving it restores the view kind, the perspective camera and
// the selection found at the start. The scene's walkthrough mode selects it; UI thread only.
class TervaloTool : public Tool {
 public:
  static constexpr int kToolIndex = 17;
  // Eye height limits and the default, inches.
  static constexpr float kMinWalkHeight = 24.0f;
  static constexpr float kMaxWalkHeight = 3600.0f;
  // The pitch target stays within +-85 degrees.
  static constexpr float kMaxPitch = 1.4835298f;
  // The most the mouse turns the view by in one frame, pixels; also how far from the
  // window's edges the cursor is held.
  static constexpr int kMouseStepLimit = 60;

  TervaloTool();
  ~TervaloTool() override;

  bool Activate() override;
  void Deactivate() override;
  int GetCommandId() override { return 0; }
  void OnTick() override;
  // The key hint and the walk-height readout over the walk (nothing while a tour is followed).
  void Render() override;
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonDown(WindowPoint point) override;
  bool OnLButtonUp(WindowPoint point) override;
  bool OnRButtonDown(WindowPoint point) override;
  bool OnRButtonUp(WindowPoint point) override;
  bool OnMButtonDown(WindowPoint) override { return true; }
  bool OnMButtonUp(WindowPoint) override { return true; }
  bool OnMouseWheel(WindowPoint, int) override { return true; }
  bool OnKeyUp(int) override { return true; }
  bool OnKeyDown(int virtualKey) override;
  // What a click of the mouse button that does not walk throws while "FishFood" is on: fish
  // food from the eye along the look (installed by the application; nothing without it).
  using FoodThrow = void (*)(const Point3& eye, const Point3& direction);
  static void SetFoodThrow(FoodThrow thrower);
  bool CanFinish() override { return false; }

  // Places the camera: the walk height becomes the eye's height over the ground, the view
  // angles follow the look-at point, and the view shows it.
  void SetCamera(const Point3& eye, const Point3& at);
  // Moves by `move` (sideways, vertical, forward) along the heading at `speed` inches per
  // second for `dt` seconds, stands the eye on the ground and shows the camera.
  void Move(const Point3& move, float speed, float dt);
  // The height of the walkable surface under `p` (0 without one) plus the walk height.
  float GetWalkEyeHeight(const Point3& p) const;
  // One frame of walking with `keys` over `dt` seconds at time `now`.
  void Step(const WalkKeys& keys, float now, float dt);
  // With "TWType" 1, starts following the tour named "TWCameraName"; when there is none (or
  // it has no frames) "TWType" becomes 0 and the user walks.
  void StartFollowingTour();
  // The frame of the followed tour for the time since the walk began, in a loop, drawn into
  // the viewport's targets and shown.
  void RenderTourFrame();
  // The frame index at `animationTime` of a tour of `count` frames at `frameRate`: the tour
  // loops from the walk's start (0 without frames).
  int32_t TourFrameIndex(float animationTime, int32_t count, float frameRate) const;
  // The window the walk takes: the main window's rectangle, or with "FullScreenTervalo" the
  // whole screen nearest its centre.
  platform::Rect WalkWindowRect() const;
  // Alt+Enter: full screen on or off, stored in the profile, the window placed anew.
  void ToggleFullScreen();
  // The walk-height readout's text: string 6303 and the height as a length.
  static std::string WalkHeightText(float height);
  // The hint split around its key: the text before "F1", "F1", the rest (one blank dropped).
  static std::array<std::string, 3> SplitHint(const std::string& text);

  bool followingTour() const { return followingTour_; }
  float heightUntil() const { return heightUntil_; }

  const Point3& eye() const { return eye_; }
  const Point3& at() const { return at_; }
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  float yawTarget() const { return yawTarget_; }
  float pitchTarget() const { return pitchTarget_; }
  // Mouse positions in screen coordinates: where the pointer is, and where it was last frame.
  void SetMouse(platform::Point point) { mouse_ = point; }
  void SetLastMouse(platform::Point point) { lastMouse_ = point; }

 private:
  void TrackMouse(WindowPoint point);
  // The mouse's move since the last frame turns the view; the pointer is held inside the
  // window.
  void LookWithMouse(float now);
  void RecenterCursor();
  void EditViews();
  void ShowCamera();
  // F1: the overlay menu, then what its chosen row asks.
  void ShowMenu();
  // The function keys' dialogs, each followed by re-centring the cursor.
  void ShowEnvironment();
  void SaveViewImage();
  void ShowGraphics();
  void ShowProgramSettings();
  // A click of a mouse button: the one that does not walk throws fish food.
  void OnButtonPressed(bool left);
  // The walk's window over WalkWindowRect, shown.
  void PlaceWalkWindow();
  void DrawHint(float now, float scale);
  void DrawHeight(float now, float scale);
  void NoteStart(float now);

  Point3 eye_;
  Point3 at_;
  float pitch_ = 0.0f;
  float yaw_ = 0.0f;
  float pitchTarget_ = 0.0f;
  float yawTarget_ = 0.0f;
  // When the current height-key press began; negative while no height key is held.
  float heightKeyStart_ = -1.0f;
  float mouseIgnoreUntil_ = 0.0f;
  bool leftButton_ = false;
  bool rightButton_ = false;
  bool cursorHidden_ = false;
  int savedViewKind_ = 2;
  Point3 startEye_;
  Point3 startAt_;
  std::vector<ObjectRef> savedSelection_;
  platform::Point mouse_;
  platform::Point lastMouse_;
  // Application times: the walk's first tick, the end of the key hint and of the height
  // readout (0 not yet set, -1 for the readout: hidden until the height changes).
  float startTime_ = 0.0f;
  float startAnimTime_ = 0.0f;
  float hintUntil_ = 0.0f;
  float heightUntil_ = 0.0f;
  int savedPauseCount_ = 0;
  bool followingTour_ = false;
  RenderTargetSet* tourTargets_ = nullptr;
  std::array<std::string, 3> hint_;
};

}  // namespace caldrix
