#include "view/view.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "persist/settings.h"
#include "persist/timeofdaypreset.h"
#include "platform/clock.h"
#include "platform/scrollbar.h"
#include "render/coarsepicture.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/probemgr.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "ui/dpiscale.h"
#include "view/viewhost.h"
#include "view/viewport.h"
#include "view/viewporthost.h"

namespace caldrix {

namespace {

View* globalView = nullptr;

// The plan's scroll bars run over 0 .. 999 and the page is at most 999 of it.
constexpr int kScrollRange = 1000;
// Scroll steps of a line and of a page.
constexpr int kLineStep = 10;
constexpr int kPageStep = 100;
// A frame is drawn on this grey where nothing covers it.
constexpr uint32_t kClearColour = 0xffa0a0a0u;

}  // namespace

View::View(ViewHost& host) : host_(&host) { globalView = this; }

View::~View() {
  // The viewport window goes with this one; it must not reach the records any more.
  viewport_ = nullptr;
  if (globalView == this) globalView = nullptr;
}

View* View::Global() { return globalView; }

Settings* ViewSettings() {
  View* view = View::Global();
  return view ? view->host().GetSettings() : nullptr;
}

bool View::Create(platform::Wnd* parent, const platform::Rect& rect) {
  if (!Wnd::Create(parent, rect, kAcceptDrops)) return false;
  for (int i = 0; i < 2; ++i) {
    barWindows_[i] = std::make_unique<platform::ScrollBar>();
    barWindows_[i]->Create(this, {0, 0, 16, 16}, 0, 0, i == 1);
    barWindows_[i]->SetRange(0, kScrollRange - 1);
  }
  ownViewport_ = std::make_unique<Viewport>(*host_, this);
  if (!ownViewport_->Create(this, {0, 0, 32, 32})) {
    ownViewport_.reset();
    return false;
  }
  viewport_ = ownViewport_.get();
  Show(true);
  PlaceChildren();
  return true;
}

void View::SetViewport(ViewportHost* viewport) { viewport_ = viewport; }

int View::RecordIndex(int kind) const {
  return kind >= kPlan && kind <= kPerspective ? kind : kPlan;
}

ViewRecord& View::record(int kind) { return records_[static_cast<size_t>(RecordIndex(kind))]; }

platform::Size View::ViewportSize() const {
  if (!viewport_) return {kMinSide, kMinSide};
  const platform::Size size = viewport_->ClientSize();
  return {std::max(size.width, kMinSide), std::max(size.height, kMinSide)};
}

platform::Size View::PerspectiveViewportSize() const {
  // A viewport out on its own, or without its window yet, keeps its size whatever the view
  // shows; this view's own takes its whole client area (as `PlaceChildren` places it).
  if (!IsWindow() || !ownViewport_ || viewportBorderless_ || viewport_ != ownViewport_.get())
    return ViewportSize();
  const platform::Rect client = ClientRect();
  return {std::max(client.Width(), kMinSide), std::max(client.Height(), kMinSide)};
}

void View::GetDrawingExtent(float& width, float& depth) const {
  // The lot the terrain covers; until it has been built, the drawing size stands for it.
  if (Scene* scene = host_->GetScene(); scene && scene->TerrainObject()) {
    const Box3 lot = scene->TerrainObject()->GetBox3();
    if (lot.minX <= lot.maxX && lot.minZ <= lot.maxZ && lot.maxX > 0.0f && lot.maxZ > 0.0f) {
      width = lot.maxX;
      depth = lot.maxZ;
      return;
    }
  }
  width = 32.0f;
  depth = 32.0f;
  if (const Settings* settings = host_->GetSettings()) GetDrawingSize(*settings, width, depth);
}

float View::FieldOfView() const {
  const Settings* settings = host_->GetSettings();
  const float degrees = settings ? settings->PerspFov : 60.0f;
  return degrees * kPiF / 180.0f;
}

// ---- Kinds ------------------------------------------------------------------------------

void View::SetViewKind(int kind, bool force) {
  if (kind < kPlan || kind > kPerspective) {
    LogWarning("View kind %d does not exist; the view stays", kind);
    return;
  }
  if (force) kind_ = kNoKind;
  const int shown = kind == kTopDown ? kPlan : kind;
  Scene* scene = host_->GetScene();
  if (scene && scene->LiveChange()) {
    kind_ = shown;
    UpdateLayout();
    return;
  }
  host_->SelectViewTab(kCommandPlan + shown);
  if (shown == kind_) return;
  kind_ = shown;
  UpdateLayout();
  for (size_t i = 0; i < host_->ControlCount(); ++i) {
    if (Control* control = host_->ControlAt(i)) control->OnNotify(1);
  }
  host_->UpdateUI();
}

bool View::RunCommand(int id) {
  switch (id) {
    case kCommandPlan:
      SetViewKind(kPlan, false);
      return true;
    case kCommandTopDown:
      SetViewKind(kTopDown, false);
      return true;
    case kCommandPerspective:
      SetViewKind(kPerspective, false);
      return true;
    default:
      return false;
  }
}

// ---- Layout -----------------------------------------------------------------------------

int View::ScrollPage() const {
  float width = 0.0f;
  float depth = 0.0f;
  GetDrawingExtent(width, depth);
  const ViewRecord& rec = records_[static_cast<size_t>(RecordIndex(kind_))];
  const float shown = std::max(width * 0.5f / std::max(rec.eye.y, 1.0f), 1.0f);
  return std::min(static_cast<int>(500.0f / shown), kScrollRange - 1);
}

void View::UpdateLayout() {
  Scene* scene = host_->GetScene();
  const bool settingsReady = host_->GetSettings() != nullptr;
  if (settingsReady && !(scene && scene->LiveChange())) {
    if (kind_ != kPerspective && viewport_ && viewport_->IsShown()) {
      float width = 0.0f;
      float depth = 0.0f;
      GetDrawingExtent(width, depth);
      const Point3& eye = CurrentRecord().eye;
      const int page = ScrollPage();
      const int span = kScrollRange - page;
      bars_[0].page = bars_[1].page = page;
      bars_[0].position = static_cast<int>(span * std::clamp(eye.x / width, 0.0f, 1.0f));
      // The vertical bar runs against z.
      bars_[1].position = span - static_cast<int>(span * std::clamp(eye.z / depth, 0.0f, 1.0f));
      ShowBars(true);
    } else {
      ShowBars(false);
    }
  }

  ++layoutSerial_;
  lastLayoutTime_ = host_->Clock();
  host_->RequestRedraw();

  ViewRecord& rec = CurrentRecord();
  if (kind_ != kPerspective) {
    rec.eye.x = rec.target.x;
    rec.eye.z = rec.target.z;
  }
  Point3 direction = rec.target - rec.eye;
  direction.Normalize();
  rec.up = direction.y < -0.9999f ? Point3{0.0f, 0.0f, 1.0f} : Point3{0.0f, 1.0f, 0.0f};

  camera_.view.SetLookAt(rec.eye, rec.target, rec.up);
  camera_.inverseView = camera_.view;
  camera_.inverseView.Invert();

  const platform::Size size = ViewportSize();
  const float aspect = static_cast<float>(size.width) / static_cast<float>(size.height);
  float fieldOfView = kHalfPiF;
  float nearPlane = -kPlanDepth;
  float farPlane = kPlanDepth;
  if (kind_ != kPerspective) {
    // Orthographic: eye.y is the half-height shown; depths -57600 .. 57600 map onto 0 .. 1.
    camera_.projection.SetOrthographic(rec.eye.y * aspect, rec.eye.y, nearPlane, farPlane);
  } else {
    fieldOfView = FieldOfView();
    nearPlane = kPerspNear;
    farPlane = kPerspFar;
    camera_.projection.SetPerspective(fieldOfView, aspect, nearPlane, farPlane);
  }
  camera_.viewProjection = camera_.view;
  camera_.viewProjection.Multiply(camera_.projection);
  camera_.inverseViewProjection = camera_.viewProjection;
  camera_.inverseViewProjection.Invert();

  RenderTargetSet* targets = viewport_ ? viewport_->TargetSet() : nullptr;
  const PassRect rect{0, 0, size.width, size.height};
  RenderPassParams params;
  params.kind = RecordIndex(kind_);
  params.mask = kRenderInteractive;
  params.targetSet = targets;
  params.rect = targets ? nullptr : &rect;
  params.camera = {camera_.view, camera_.inverseView};
  params.projection = camera_.projection;
  params.fieldOfView = fieldOfView;
  params.nearPlane = nearPlane;
  params.farPlane = farPlane;
  params.passNumber = static_cast<uint32_t>(layoutSerial_);
  rec.pass.Setup(params);
}

void View::ClearPassTargets() {
  for (ViewRecord& rec : records_) {
    rec.pass.targetSet = nullptr;
    rec.pass.previousPass = nullptr;
  }
}

void SetHourPresetLight(Settings& settings, float hour, RenderPassOptions& options) {
  TimeOfDayPreset preset;
  settings.GetTimeOfDayPreset(hour, preset);
  options.colour1[0] = preset.SunColor.r;
  options.colour1[1] = preset.SunColor.g;
  options.colour1[2] = preset.SunColor.b;
  options.colour2[0] = preset.SkyColor.r;
  options.colour2[1] = preset.SkyColor.g;
  options.colour2[2] = preset.SkyColor.b;
  options.value28 = preset.Exposure;
  options.toneMapValue = preset.AuxValue;
}

void SetHourLight(Settings& settings, float hour, RenderPassOptions& options) {
  options.hourOfDay = hour;
  SetHourPresetLight(settings, hour, options);
  float angle = 0.0f;
  float heading = 0.0f;
  settings.GetSunPathHour(hour, true, angle, heading);
  options.sunAngleX = options.secondLightAngleX = angle;
  options.sunAngleY = options.secondLightAngleY = heading;
}

namespace {

// The hour's light and the design's fog, vignette and depth of field, as a pass's options
// carry them.
void FillLightAndEffects(Settings& settings, float hour, RenderPassOptions& options) {
  SetHourLight(settings, hour, options);
  float* a = options.atmosphere;
  std::fill_n(a, 15, 0.0f);
  if (settings.Fog) {
    TimeOfDayPreset preset;
    settings.GetTimeOfDayPreset(hour, preset);
    a[0] = settings.FogStart;
    a[1] = 1.0f / (6480.0f * std::clamp(settings.FogStart / 720.0f, 0.0f, 1.0f) + 720.0f);
    a[2] = settings.FogAmt / 100.0f;
    a[3] = settings.FogHeight;
    a[4] = preset.FogColor.r;
    a[5] = preset.FogColor.g;
    a[6] = preset.FogColor.b;
  }
  if (settings.Vig) {
    a[7] = settings.VigSize / 100.0f;
    a[8] = settings.VigIntens / 100.0f;
    for (int i = 0; i < 3; ++i)
      a[9 + i] = static_cast<float>((settings.VigColor >> (8 * i)) & 0xFF) / 255.0f;
  }
  if (settings.Dof) {
    a[12] = settings.DofStart;
    a[13] = settings.DofRange;
    a[14] = settings.DofBlur / 100.0f;
  }
}

// Moves the plan camera `view` (and its inverse `world`) of `pass` by less than half a pixel
// across its view, so that the world's origin lands on a whole pixel; false when it lands on one
// already or the pass is not an orthographic one. A moving plan drawn so slides from its last
// moving picture by whole pixels whatever the camera's own steps (`FrameReuse::PanOf`).
bool SnapToWholePixels(const RenderPass& pass, Matrix& view, Matrix& world) {
  PassPoint origin;
  const Matrix& projection = pass.projection;
  if (!PanOriginOf(pass, origin) || projection.m[0][0] == 0.0f || projection.m[1][1] == 0.0f ||
      projection.m[0][1] != 0.0f || projection.m[1][0] != 0.0f || !(pass.viewport.width > 0.0f) ||
      !(pass.viewport.height > 0.0f))
    return false;
  const double dx = std::round(origin.x) - origin.x;
  const double dy = std::round(origin.y) - origin.y;
  if (dx == 0.0 && dy == 0.0) return false;
  // A step along the view's x moves the origin by the projection's scale of half the width a
  // unit; along its y the other way, pixel rows going down.
  const auto tx = static_cast<float>(dx * 2.0 / (pass.viewport.width * projection.m[0][0]));
  const auto ty = static_cast<float>(-dy * 2.0 / (pass.viewport.height * projection.m[1][1]));
  Matrix step;
  step.TranslateXYZ(tx, ty, 0.0f);
  view.Multiply(step);
  Matrix back;
  back.TranslateXYZ(-tx, -ty, 0.0f);
  world = MatrixProduct(back, world);
  return true;
}

}  // namespace

void View::PrepareViewport(int kind) { PrepareViewportOn(kind, nullptr); }

void View::PrepareViewportOn(int kind, RenderTargetSet* coarse) {
  ViewRecord& rec = record(kind);
  Settings* settings = host_->GetSettings();
  Scene* scene = host_->GetScene();
  const bool live = scene && scene->LiveChange();
  RenderPassOptions options;
  if (settings) {
    options.hourOfDay = RecordIndex(kind) == kPlan ? 9.0f : settings->HourOfDay;
    options.viewMode = live ? 1 : 0;
    options.passSwitches = live ? settings->RP_Tervalo : settings->RP_Design;
    options.exposure = settings->CS_Exp;
    options.contrast = settings->CS_Con;
    options.saturation = settings->CS_Sat;
    options.bloom = settings->CS_Blm;
    options.shadows = settings->CS_Amb;
    options.toneMapStrength = settings->CS_Ton;
    options.balance[0] = settings->CS_Cbr;
    options.balance[1] = settings->CS_Cbg;
    options.balance[2] = settings->CS_Cbb;
    options.whiteBalance = settings->CS_Wba;
    FillLightAndEffects(*settings, options.hourOfDay, options);
  }
  // Options reach a pass's constants only through its setup, so the pass is set up again with
  // its own camera; its targets follow the viewport's (new ones after a resize).
  RenderTargetSet* targets = coarse ? coarse : viewport_ ? viewport_->TargetSet() : nullptr;
  const platform::Size size = ViewportSize();
  const PassRect rect{0, 0, size.width, size.height};
  RenderPassParams params;
  params.kind = rec.pass.kind;
  params.mask = rec.pass.mask;
  params.targetSet = targets;
  params.rect = targets ? nullptr : &rect;
  params.camera = {rec.pass.view, rec.pass.world};
  params.projection = rec.pass.projection;
  params.fieldOfView = rec.pass.fieldOfView;
  params.nearPlane = rec.pass.nearPlane;
  params.farPlane = rec.pass.farPlane;
  params.passNumber = rec.pass.passNumber;
  params.options = settings ? &options : nullptr;
  rec.pass.Setup(params);
  // The walkthrough draws through this view; probes captured for one are not the other's.
  rec.pass.renderPurpose = scene && scene->walkthrough ? kPurposeWalkthrough : kPurposeDesignView;
  if (!settings) return;
  rec.pass.options = options;
  rec.pass.timeOfDay = settings->HourOfDay;
  rec.pass.skyStyle = settings->SkyStyle;
  rec.pass.moonStyle = static_cast<int>(settings->MoonStyle);
  rec.pass.northAngle = -(settings->CompassAngle * kPiF / 180.0f);
  // The environment map follows the design's hour, also in the plan lit at nine.
  if (RenderDevice* device = Device(); device && device->probeMgr && rec.pass.probe)
    rec.pass.probe = device->probeMgr->GetEnvironment(rec.pass);
}

void View::Draw() {
  // A frame that cannot be drawn owes nothing: the application would ask for it every tick.
  coarse_.Skipped();
  RenderDevice* device = Device();
  if (!device || !device->IsCreated() || host_->IsShuttingDown() || host_->IsDeviceResetting())
    return;
  const Settings* settings = host_->GetSettings();
  Scene* scene = host_->GetScene();
  if (scene && scene->LiveChange() && settings && settings->TWType == 1) return;
  const platform::Size size = ViewportSize();
  const ViewRecord& current = CurrentRecord();
  const CoarseFrames::Shot shot{kind_, current.eye, current.target, size.width, size.height};
  const int64_t started = platform::TimerClockMilliseconds();
  const int64_t startedUs = platform::TimeMicroseconds();
  // The plan's lines and texts are as many pixels wide at any size: a coarse plan would show
  // them twice as thick, so only the perspective draws a smaller picture. A moving plan is
  // drawn at its size without the anti-aliasing, and in full once it rests.
  const bool moving = viewport_ && coarse_.Choose(shot, started);
  RenderTargetSet* coarse =
      kind_ == kPerspective && moving ? viewport_->CoarseTargetSet(coarse_.Scale()) : nullptr;
  const bool roughPlan = moving && kind_ != kPerspective;
  PrepareViewportOn(kind_, coarse);
  RenderPass& pass = CurrentRecord().pass;
  if (!pass.targetSet || pass.targetSet->width < kMinSide || pass.targetSet->height < kMinSide)
    return;
  // A moving plan is drawn with its camera up to half a pixel aside, on whole pixels of the
  // picture, so that it slides; the camera stays where it is for the tools and the frame at
  // rest.
  const Matrix exactView = pass.view;
  const Matrix exactWorld = pass.world;
  const bool snapped = roughPlan && SnapToWholePixels(pass, pass.view, pass.world);
  if (snapped) PrepareViewportOn(kind_, coarse);
  {
    RenderPassScope restore;
    RenderPass::Apply(&pass);
    DrawingCoarsePicture() = coarse != nullptr || roughPlan;
    device->RenderFrame(nullptr, kClearColour, nullptr);
    DrawingCoarsePicture() = false;
    if (viewport_) {
      if (coarse) {
        viewport_->PresentCoarseFrame();
      } else {
        viewport_->PresentFrame();
      }
    }
  }
  // The tools measure the screen through the view's pass: it is the full picture's again.
  if (snapped) {
    pass.view = exactView;
    pass.world = exactWorld;
  }
  if (coarse || snapped) PrepareViewportOn(kind_, nullptr);
  const double wallMs = static_cast<double>(platform::TimeMicroseconds() - startedUs) / 1000.0;
  coarse_.Drawn(shot, coarse != nullptr || roughPlan, platform::TimerClockMilliseconds(), wallMs);
}

void View::WarmPerspective() {
  if (perspectiveWarmed_ || kind_ != kPlan || !viewport_) return;
  RenderDevice* device = Device();
  Scene* scene = host_->GetScene();
  if (!device || !device->IsCreated() || host_->IsShuttingDown() || host_->IsDeviceResetting() ||
      !scene || scene->LiveChange())
    return;
  perspectiveWarmed_ = true;
  const platform::Size size = PerspectiveViewportSize();
  RenderTargetSet* targets = viewport_->TargetSetForSize(size.width, size.height);
  if (!targets) targets = viewport_->CoarseTargetSet(CoarseFrames::kScale);
  if (!targets || targets->width < kMinSide || targets->height < kMinSide) return;
  PrepareViewportOn(kPerspective, targets);
  {
    RenderPassScope restore;
    RenderPass::Apply(&record(kPerspective).pass);
    device->RenderFrame(nullptr, kClearColour, nullptr);
  }
  // The perspective's pass measures the screen again, as after a frame of its own.
  PrepareViewportOn(kPerspective, nullptr);
}

bool View::FullFrameDue() const {
  return coarse_.RefineDue(platform::TimerClockMilliseconds());
}

void View::CenterOnTerrain() {
  // The lot is the drawing until the terrain exists.
  float width = 0.0f;
  float depth = 0.0f;
  GetDrawingExtent(width, depth);
  ViewRecord& plan = records_[kPlan];
  plan.eye = {width / 2.0f, depth / 2.0f, depth / 2.0f};
  plan.target = {width / 2.0f, 0.0f, depth / 2.0f};
  kind_ = kNoKind;
  SetViewKind(kPlan, false);
}

void View::ResetCameras(float width, float depth) {
  for (int kind : {kPlan, kTopDown}) {
    ViewRecord& rec = records_[static_cast<size_t>(kind)];
    rec.eye = {width / 2.0f, depth / 2.0f, depth / 2.0f};
    rec.target = {width / 2.0f, 0.0f, depth / 2.0f};
    rec.up = {0.0f, 0.0f, 1.0f};
  }
  ViewRecord& persp = records_[kPerspective];
  persp.eye = {width / 2.0f, depth / 20.0f, 0.0f};
  persp.target = {width / 2.0f, 0.0f, depth / 2.0f};
  savedViews_.clear();
  kind_ = kNoKind;
  SetViewKind(kPlan, false);
}

void View::ResetCamerasOverLot(float width, float depth) {
  ResetCameras(width, depth);
  if (!(width > 0.0f) || !(depth > 0.0f) || !std::isfinite(width) || !std::isfinite(depth)) return;
  // A viewport is usually about half again as wide as high: the lot's depth or its width over
  // that, whichever needs more, fills the view with a tenth to spare.
  constexpr float kViewAspect = 1.5f;
  const float half = 0.55f * std::max(depth, width / kViewAspect);
  const float height = half / std::tan(0.5f * FieldOfView());
  ViewRecord& persp = records_[kPerspective];
  persp.target = {width / 2.0f, 0.0f, depth / 2.0f};
  persp.eye = {width / 2.0f, height, depth / 2.0f - height / std::tan(kMaxPitch)};
}

void View::ResetCamerasLookingFrom(float width, float depth, const Point3& eye,
                                   const Point3& target) {
  ResetCameras(width, depth);
  ViewRecord& persp = records_[kPerspective];
  persp.eye = eye;
  persp.target = target;
}

// ---- Scrolling --------------------------------------------------------------------------

void View::Scroll(bool vertical, int code, int position) {
  if (kind_ == kPerspective) return;
  ScrollBarState& bar = bars_[vertical ? 1 : 0];
  int pos = bar.position;
  switch (code) {
    case platform::ScrollBar::kLineUp:
      pos -= kLineStep;
      break;
    case platform::ScrollBar::kLineDown:
      pos += kLineStep;
      break;
    case platform::ScrollBar::kPageUp:
      pos -= kPageStep;
      break;
    case platform::ScrollBar::kPageDown:
      pos += kPageStep;
      break;
    case platform::ScrollBar::kThumbTrack:
      pos = position;
      break;
    default:
      return;
  }
  const int page = ScrollPage();
  pos = std::clamp(pos, 0, kScrollRange);
  const float t =
      std::clamp(static_cast<float>(pos) / static_cast<float>(kScrollRange - page), 0.0f, 1.0f);
  float width = 0.0f;
  float depth = 0.0f;
  GetDrawingExtent(width, depth);
  ViewRecord& rec = CurrentRecord();
  if (vertical) {
    rec.eye.z = rec.target.z = depth * (1.0f - t);
  } else {
    rec.eye.x = rec.target.x = width * t;
  }
  bar.position = pos;
  if (barWindows_[vertical ? 1 : 0]) barWindows_[vertical ? 1 : 0]->SetPos(pos);
  UpdateLayout();
  if (code == platform::ScrollBar::kThumbTrack) Draw();
}

void View::ShowBars(bool shown) {
  const bool changed = bars_[0].shown != shown || bars_[1].shown != shown;
  bars_[0].shown = bars_[1].shown = shown;
  for (int i = 0; i < 2; ++i) {
    platform::ScrollBar* bar = barWindows_[i].get();
    if (!bar) continue;
    if (shown) {
      bar->SetPage(bars_[i].page);
      bar->SetPos(bars_[i].position);
    }
    bar->Show(shown);
  }
  if (changed) PlaceChildren();
}

bool View::ShowViewportBorderless(const platform::Rect& screenRect, std::string_view title) {
  if (!IsWindow() || !ownViewport_ || !ownViewport_->IsWindow()) return false;
  if (viewportBorderless_) return ownViewport_->Move(screenRect);
  if (!ownViewport_->ShowAsBorderless(screenRect, title)) return false;
  // On its own the viewport has no parent to leave Enter and the arrows to.
  savedViewportKeys_ = ownViewport_->flags();
  ownViewport_->SetWantedKeys(platform::Wnd::kWantTabEnter | platform::Wnd::kWantArrows);
  viewportBorderless_ = true;
  return true;
}

void View::ReturnViewport() {
  if (!viewportBorderless_ || !ownViewport_) return;
  viewportBorderless_ = false;
  ownViewport_->SetWantedKeys(savedViewportKeys_);
  ownViewport_->ReturnToParent(this, ClientRect());
  PlaceChildren();
  UpdateLayout();
}

void View::PlaceChildren() {
  // A viewport out on its own (the walkthrough's window) keeps its place until it returns.
  if (!IsWindow() || !ownViewport_ || viewportBorderless_) return;
  const platform::Rect client = ClientRect();
  const int bar = bars_[0].shown ? DpiScale(kScrollBarUnits) : 0;
  const int width = std::max(client.Width() - bar, kMinSide);
  const int height = std::max(client.Height() - bar, kMinSide);
  ownViewport_->Move({0, 0, width, height});
  if (barWindows_[0]) barWindows_[0]->Move({0, height, width, height + bar});
  if (barWindows_[1]) barWindows_[1]->Move({width, 0, width + bar, height});
}

// ---- Messages ---------------------------------------------------------------------------

void View::OnSize(int width, int height) {
  if (!host_->GetSettings() || width <= 0 || height <= 0) return;
  PlaceChildren();
  UpdateLayout();
  Invalidate();
}

void View::OnScroll(const platform::ScrollEvent& event) {
  Scroll(event.vertical, event.code, event.position);
}

void View::DropFiles(const std::vector<std::string>& files) {
  if (!host_->GetScene() || files.empty()) return;
  host_->OpenDocument(files.front());
}

void View::OnDropFiles(const std::vector<std::string>& files, platform::Point /*point*/) {
  DropFiles(files);
}

void View::OnSetFocus() {
  if (ownViewport_ && ownViewport_->IsVisible()) ownViewport_->Wnd::SetFocus();
}

}  // namespace caldrix
