#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/plane.h"
#include "foundation/math/point3.h"
#include "objects/control.h"
#include "platform/wnd.h"
#include "view/camera.h"
#include "view/coarseframes.h"
#include "view/savedview.h"
#include "view/viewrecord.h"

namespace caldrix {

namespace platform {
class ScrollBar;
}
class PersistStream;
class RenderTargetSet;
struct RenderPassOptions;
class Settings;
class SnapEngine;
class Viewport;
class ViewHost;
class ViewportHost;

// The design's view window: one Viewport child that fills it (the render surface and the
// input window), one camera record per view kind, the saved viewpoints and the matrices of
// the current camera. Kinds: 0 plan (orthographic, straight down, with scroll bars), 1
// top-down (kept and saved, never shown: asking for it shows the plan) and 2 perspective.
//
// Every operation that changes a camera ends with UpdateLayout. Camera operations take
// viewport client pixels and world points (inches). The view works without its window too
// (cameras, picking and the design-file block): it then measures a viewport given with
// SetViewport. One program-wide instance (Global). UI thread only.
class View : public platform::Wnd {
 public:
  static constexpr int kPlan = 0;
  static constexpr int kTopDown = 1;
  static constexpr int kPerspective = 2;
  // "No kind": makes the next SetViewKind do its whole work.
  static constexpr int kNoKind = -2;

  // Commands of the view tab bar and the View menu.
  static constexpr int kCommandPlan = 5100;
  static constexpr int kCommandTopDown = 5101;
  static constexpr int kCommandPerspective = 5102;

  // Camera limits, inches and radians.
  static constexpr float kMinDistance = 12.0f;
  static constexpr float kMaxPerspDistance = 9600.0f;
  static constexpr float kMaxPlanExtent = 26400.0f;
  static constexpr float kPerspNear = 6.0f;
  static constexpr float kPerspFar = 48000.0f;
  static constexpr float kPlanDepth = 57600.0f;
  static constexpr float kMaxPitch = 1.5533431f;  // 89 degrees
  static constexpr float kMaxEyeHeight = 36000.0f;
  static constexpr float kMaxStepHeight = 3600.0f;
  // The smallest viewport side: degenerate sizes are raised to it, so no zero-sized targets
  // are made and nothing smaller is drawn.
  static constexpr int kMinSide = 16;
  // The thickness of the plan's scroll bars at 96 dpi.
  static constexpr int kScrollBarUnits = 17;
  // Ground picks: the filter of ground surfaces and the pick mode creation tools pass.
  static constexpr uint32_t kGroundMask = 0x10000;
  static constexpr int kPickMode = 2;

  // `host` must outlive the view. The view becomes the global one.
  explicit View(ViewHost& host);
  ~View() override;

  // The program's view, or null.
  static View* Global();

  // The window with its viewport and scroll bars, a child of `parent`. False as for
  // Wnd::Create.
  bool Create(platform::Wnd* parent, const platform::Rect& rect);
  // The surface the cameras measure; the window's own viewport once it exists. Tests give a
  // fake. Not owned.
  void SetViewport(ViewportHost* viewport);
  ViewportHost* viewport() const { return viewport_; }
  // The window's own viewport (null without the window).
  Viewport* ownViewport() const { return ownViewport_.get(); }
  ViewHost& host() const { return *host_; }
  // The walkthrough's window: the own viewport taken out of the view as a borderless window
  // over `screenRect` (screen coordinates), titled `title`, or moved there while it is out.
  // False without the windows.
  bool ShowViewportBorderless(const platform::Rect& screenRect, std::string_view title);
  // The viewport back in its place in the view.
  void ReturnViewport();
  bool IsViewportBorderless() const { return viewportBorderless_; }
  // Hands the view to another application host (the main frame takes over the session's);
  // `host` must outlive the view.
  void SetHost(ViewHost& host) { host_ = &host; }

  // ---- Kinds and layout -----------------------------------------------------------------
  // Shows `kind` (1 shows the plan). `force` does the whole work even for the current kind.
  void SetViewKind(int kind, bool force);
  int ViewKind() const { return kind_; }
  // Commands 5100, 5101 and 5102; false for other ids.
  bool RunCommand(int id);
  // Scroll bars, camera matrices and the current pass from the current record.
  void UpdateLayout();
  // One frame of the current kind, drawn and shown. On a slow device a camera in continuous
  // motion is drawn coarser (`CoarseFrames`): the perspective smaller, the plan at its size
  // without anti-aliasing. A still plan that would draw the same shows its last picture again
  // (`FrameReuse`).
  void Draw();
  // The last frame was a coarse one of a moving camera that has come to rest: the full picture
  // is owed (the application draws a frame).
  bool FullFrameDue() const;
  // Once a session, while the plan is shown: the perspective drawn off screen and not shown,
  // into the targets of the size the viewport takes without the plan's scroll bars. Its first
  // frame on the software device compiles the programs of every perspective pass, captures the
  // environment probe and makes and clears every full-size target the perspective's passes use,
  // most of a second that the first switch to the perspective would otherwise wait for.
  void WarmPerspective();
  // The last frame drawn was coarse.
  bool LastFrameCoarse() const { return coarse_.LastCoarse(); }
  CoarseFrames& coarseFrames() { return coarse_; }
  // Brings the pass of `kind` up to date before it is drawn (also for off-screen renders).
  void PrepareViewport(int kind);
  // The passes take the viewport's new targets at their next preparation (after a resize).
  void ClearPassTargets();
  // Shows the whole lot in the plan.
  void CenterOnTerrain();
  // A new design's cameras for a lot of `width` x `depth` inches: the plan current, no saved
  // views.
  void ResetCameras(float width, float depth);
  // The same for a lot that is a photograph lying on the ground: the perspective camera starts
  // high over the lot's middle, looking nearly straight down at it with the lot's far side at
  // the top, the whole lot in sight: the photograph's own view.
  void ResetCamerasOverLot(float width, float depth);
  // The same with the perspective camera at `eye` looking at `target` (the camera that took a
  // photo design's photograph).
  void ResetCamerasLookingFrom(float width, float depth, const Point3& eye, const Point3& target);

  // The plan's scroll bars: range 0 .. 999, the same page for both.
  struct ScrollBarState {
    int position = 0;
    int page = 0;
    bool shown = false;
  };
  const ScrollBarState& scrollBar(bool vertical) const { return bars_[vertical ? 1 : 0]; }
  // A scroll request of a bar (platform::ScrollBar codes); ignored in perspective.
  void Scroll(bool vertical, int code, int position);
  // Files dropped on the view: the first opens as the document, whole; the rest are ignored.
  void DropFiles(const std::vector<std::string>& files);

  // The lot W x D: the terrain's extent once the terrain is built, else the drawing size at
  // the print scale, each 32 .. 36000.
  void GetDrawingExtent(float& width, float& depth) const;

  ViewRecord& record(int kind);
  ViewRecord& CurrentRecord() { return record(kind_); }
  const Camera& camera() const { return camera_; }
  int layoutSerial() const { return layoutSerial_; }
  float lastLayoutTime() const { return lastLayoutTime_; }
  // Lower bound of the perspective pitch (0; the view editing tool changes it).
  float minPitch = 0.0f;

  // ---- Cameras, picking and zoom --------------------------------------------------------
  void GetPickRay(WindowPoint position, Point3& start, Point3& end) const;
  // `point` when it shows in the viewport, else the ground point under the view's centre
  // kept `margin` inside the drawing.
  Point3 ProjectToClient(const Point3& point, float margin);
  // The 3D point under a viewport position: the nearest hit of the ground surfaces (mask not
  // 0), else the ground plane, else the lot's boundary where the ray leaves it. Never fails.
  void PickPoint(WindowPoint position, Point3& out, uint32_t mask, int mode = kPickMode);
  // The same, then snapped by `snap` (when given) with every kind of the settings, before the
  // clamp into the world.
  void PickPoint(WindowPoint position, Point3& out, SnapEngine* snap, uint32_t mask,
                 int mode = kPickMode);
  // A movement in pixels as a movement on the ground for the current camera.
  Point3 ScreenDeltaToWorld(float dx, float dy);
  // Drags recompute the camera from the camera at the gesture's start (eye0, target0, taken
  // by value: callers may pass the current record's own points); the cursor wrap's jump is
  // added to `start` (in and out), which `current` may wrap.
  void PanDrag(WindowPoint& current, WindowPoint& start, Point3 eye0, Point3 target0);
  void OrbitDrag(WindowPoint& current, WindowPoint& start, Point3 eye0, Point3 target0);
  void ZoomDrag(WindowPoint& current, WindowPoint& start, WindowPoint anchor, Point3 eye0,
                Point3 target0);
  // Zooms by `amount` towards a viewport position (the wheel passes "MWZoomDelta" · -6 per
  // step).
  void ZoomAt(float amount, WindowPoint position, Point3 eye0, Point3 target0);
  // Edge scrolling with `ramp` 0 .. 1: false when the position lies inside the inner band or
  // the viewport is too small.
  bool ScrollToward(WindowPoint position, float ramp);
  // Height keys in perspective, zoom keys in the plan.
  void StepHeight(float amount);
  void ZoomToBox(const Box3& box);
  // Sets one kind's camera and shows that kind; nothing when it is the current camera.
  void SetCamera(int kind, const Point3& eye, const Point3& target);
  void ClampCamera(Point3& eye, Point3& target);
  void ClampPitch(Point3& eye, Point3& target);
  // The move and rotate tools' drag on a plane made when `begin` is set: `delta` is the
  // movement from `start` laid onto the ground.
  void DragOnPlane(Point3& delta, WindowPoint position, const Point3& anchor, Point3& start,
                   Point3& current, Plane& plane, bool begin);
  // The move tool's height drag: 0 when the ray does not cross the plane within its length.
  float DragHeight(WindowPoint position, const Point3& anchor, Point3& start, Plane& plane,
                   bool begin);
  SavedView GetCurrentView();
  std::vector<SavedView>& savedViews() { return savedViews_; }
  void ClearSavedViews() { savedViews_.clear(); }
  // The ground height under (x, z): the nearest ground surface, 0 on a miss.
  float GroundHeight(float x, float z) const;

  // ---- Image export ---------------------------------------------------------------------
  // Renders the current kind off-screen at `width` x `height` pixels with the screen's camera
  // (the perspective keeps its vertical field of view, the plan its zoom), showing a progress
  // dialog with Cancel, runs the picture filter `filterType` over it (0 none, 1 pencil,
  // 2 painting, 3 watercolour; others are logged and ignored), sharpens the picture and writes
  // it to `path` (portable; the extension picks the format) through a temporary file renamed
  // into place. True when the file was written. False, with a log line and no file, for a size
  // of 0 or beyond the device's largest target, a panorama (not in this build), no device, a
  // lost device, an unwritable file or an unknown extension (the old file stays); a Cancel
  // shows message 10524 first. The passes, the device's output options and the wait cursor
  // are as before on every way out. Blocks; UI thread.
  bool SaveViewImage(const std::string& path, int width, int height, bool panorama = false,
                     int filterType = 0);

  // ---- The design-file block --------------------------------------------------------------
  void SaveViewSettings(PersistStream& stream);
  void LoadViewSettings(PersistStream& stream);

 protected:
  void OnSize(int width, int height) override;
  void OnScroll(const platform::ScrollEvent& event) override;
  void OnDropFiles(const std::vector<std::string>& files, platform::Point point) override;
  void OnSetFocus() override;

 private:
  int RecordIndex(int kind) const;
  platform::Size ViewportSize() const;
  // The viewport's size in the perspective, which shows no scroll bars.
  platform::Size PerspectiveViewportSize() const;
  int ScrollPage() const;
  bool IsPlan() const { return kind_ != kPerspective; }
  float FieldOfView() const;
  void Store(const Point3& eye, const Point3& target);
  void PlaceChildren();
  void ShowBars(bool shown);
  // `PrepareViewport` onto `coarse` targets (null: the viewport's own).
  void PrepareViewportOn(int kind, RenderTargetSet* coarse);

  ViewHost* host_;
  int kind_ = kPerspective;
  std::array<ViewRecord, 3> records_;
  std::vector<SavedView> savedViews_;
  Camera camera_;
  ViewportHost* viewport_ = nullptr;
  std::unique_ptr<Viewport> ownViewport_;
  bool viewportBorderless_ = false;
  unsigned savedViewportKeys_ = 0;
  std::unique_ptr<platform::ScrollBar> barWindows_[2];
  ScrollBarState bars_[2];
  int layoutSerial_ = 0;
  float lastLayoutTime_ = 0.0f;
  CoarseFrames coarse_;
  bool perspectiveWarmed_ = false;
};

// The settings of the design the program's view shows (its host's); null without a view.
Settings* ViewSettings();

// The sun and sky colours and the exposure values of `hour`'s preset, as a 3D pass's options
// carry them.
void SetHourPresetLight(Settings& settings, float hour, RenderPassOptions& options);
// The light of `hour` as a 3D pass's options carry it: the hour, its preset's light
// (SetHourPresetLight), the sun along its path at the design's location.
void SetHourLight(Settings& settings, float hour, RenderPassOptions& options);

}  // namespace caldrix
