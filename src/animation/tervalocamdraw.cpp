// How a camera tour shows itself while the design is edited: the camera model at a stop or
// at the preview position, and the path with its marks while it is selected or hovered.
// Nothing of it is drawn in the walkthrough.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "animation/tervalocam.h"
#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/projection.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/polylines/polylinevertexinfo.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/sceneservices.h"
#include "render/device/renderpass.h"
#include "render/shaders/interface/screensprite.h"
#include "render/textures/texture.h"
#include "view/camera.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

// The scale is applied ahead of the pose, so the model shrinks about its own origin and its place
// in the design stays that of the eye.
constexpr float kModelScale = 0.5f;
constexpr float kIconHalfSize = 15.0f;
constexpr float kIconDepth = -9999999.0f;
constexpr const char* kIcons[4] = {
    "data\\ui\\tervalocam\\icon_arrow.dds", "data\\ui\\tervalocam\\icon_arrow_stop.dds",
    "data\\ui\\tervalocam\\icon_cut.dds", "data\\ui\\tervalocam\\icon_text.dds"};

std::shared_ptr<const platform::gpu::View> IconView(int index) {
  Texture* texture = GetTexture(kIcons[index], 0);
  return texture ? texture->view : nullptr;
}

// A point that does not project, which ProjectToScreen reports with a non-zero result, gets no
// icon. The sprite size is fixed on the screen, so icons do not grow or shrink with the zoom.
void QueueIcon(const RenderPass& pass, const Point3& position, int icon, float angle) {
  const ViewRect view = ViewRectOf(pass);
  Point2 screen;
  if (ProjectToScreen(position, screen, view, pass.viewProjection) != 0) return;
  DrawScreenSprite(screen, IconView(icon), kIconHalfSize, kIconHalfSize, 0xFFFFFFFFu, angle,
                   kIconDepth);
}

// The point at arc length `s` along `run`, clamped to its ends.
Point3 PointAlong(const std::vector<Point3>& run, float s) {
  int cursor = 0;
  float cursorDistance = 0.0f;
  Point3 out;
  GetPolylinePointAtDistance(run, std::max(s, 0.0f), out, cursor, cursorDistance, false);
  return out;
}

}  // namespace

// An index of 0 or more takes the pose from the stop's own data, -1 from the frame list. An index
// past the last stop leaves the model where it was.
void TervaloCam::SetCameraModelPose(int32_t index) {
  if (!model_ || !model_->Root()) return;
  Matrix pose;
  const CurvePointList* points = Points();
  // At the very start of the preview the first stop gives the pose directly, so the frame list
  // need not be built.
  if (index == -1 && previewPosition < 0.00001f) index = 0;
  if (index == -1) {
    // BuildFrames has to run before FrameIndexAt, which searches the list it fills. Without
    // frames, as on a path of one point, the pose falls back to stop 0.
    const int32_t count = BuildFrames();
    if (count == 0) {
      index = 0;
    } else {
      const TourFrame& frame =
          *frames_[static_cast<size_t>(std::clamp(FrameIndexAt(-1), 0, count - 1))];
      Matrix view;
      view.SetLookAt(frame.eye, frame.target, {0.0f, 1.0f, 0.0f});
      // A look-at matrix takes the world into the camera's space; placing a model at the camera
      // needs the opposite, hence the inverse.
      pose = view;
      pose.Invert();
    }
  }
  if (index >= 0) {
    if (!points || index >= static_cast<int32_t>(points->size())) return;
    const CurvePoint& point = (*points)[static_cast<size_t>(index)];
    Point3 position;
    path.matrix.TransformCoord(position, point.position);
    // The stored heading is in degrees and turns the other way, so it is negated and then wrapped
    // into 0 to 2 pi: 90 becomes -1.571, then 4.712.
    float heading = -point.data[kHeadingSlot] * std::numbers::pi_v<float> / 180.0f;
    const float twoPi = 2.0f * std::numbers::pi_v<float>;
    while (heading < 0.0f) heading += twoPi;
    while (heading > twoPi) heading -= twoPi;
    Camera camera;
    camera.LookAt(position, heading, point.data[kPitchSlot] * std::numbers::pi_v<float> / 180.0f);
    pose = camera.inverseView;
  }
  Matrix local;
  local.ScaleXYZ(kModelScale, kModelScale, kModelScale);
  local.Multiply(pose);
  model_->Root()->SetLocalTransform(local);
  model_->RefreshTransforms();
}

// Even for a stop the returned number is a frame index, while the view itself comes from the
// stop's exact data. On -1 `view` is left untouched, and that includes a path with a single stop,
// since it has no frames.
int32_t TervaloCam::PreviewView(int32_t index, Matrix& view) {
  const int32_t count = BuildFrames();
  const int32_t frame = FrameIndexAt(index);
  if (count == 0 || frame < 0) return -1;
  const CurvePointList* points = Points();
  if (index >= 0 && points && index < static_cast<int32_t>(points->size())) {
    const CurvePoint& point = (*points)[static_cast<size_t>(index)];
    Point3 position;
    path.matrix.TransformCoord(position, point.position);
    Camera camera;
    camera.LookAt(position, -point.data[kHeadingSlot] * std::numbers::pi_v<float> / 180.0f,
                  point.data[kPitchSlot] * std::numbers::pi_v<float> / 180.0f);
    view = camera.view;
    return frame;
  }
  // Reached with -1 and also with an index past the last stop, for which FrameIndexAt has picked a
  // frame.
  const TourFrame& shown = *frames_[static_cast<size_t>(std::clamp(frame, 0, count - 1))];
  view.SetLookAt(shown.eye, shown.target, {0.0f, 1.0f, 0.0f});
  return frame;
}

bool TervaloCam::ShowsOverlay() {
  SceneServices& scene = GetSceneServices();
  if (scene.GetRenderMode() != 1 || scene.IsWalkthrough()) return false;
  return IsSelected() || (flags & kHighlighted) != 0 || IsInChange();
}

void TervaloCam::Draw() {
  if (GetSceneServices().IsWalkthrough()) return;
  const RenderPass* pass = CurrentPass();
  if (!pass) return;
  if (model_) model_->Draw(this);
  // The marks need only the selection, whereas the outline below has its own test and also appears
  // for a highlighted or changing tour.
  if (pass->kind != kPassPerspective && pass->kind != kPassDepthOnly) DrawPlanOverlay();
  if (ShowsOverlay()) DrawOutline(*this, path, true);
}

void TervaloCam::DrawPlanOverlay() {
  if (IsSelected()) DrawIcons();
}

// Along each segment an arrow (a stop arrow when the next point holds, a cut mark when the
// segment starts with a transition), and under each point with a caption the text mark.
void TervaloCam::DrawIcons() {
  const RenderPass* pass = CurrentPass();
  const CurvePointList* points = Points();
  if (!pass || !points || points->size() < 2) return;
  // A copy is moved into the world and given its heights, so the stored path stays as it is. The
  // first curve is read only once two points are known to exist.
  Curve placed = *path.curves[0];
  placed.Transform(path.matrix);
  placed.ApplyHeights(Matrix::Identity, 1, 0.0f, kHeightSlot, false, Curve::kNoValue, 0);
  std::vector<Point3> samples;
  std::vector<PolylineVertexInfo> info;
  placed.Tessellate(samples, false, &info, Curve::kNoValue, 0, 64);
  if (samples.empty() || info.size() != samples.size()) return;
  // Repeating the first sample lets the closing segment reach its end: source ids 0, 1, 2, 3
  // become 0, 1, 2, 3, 0, and the run from point 3 ends at point 0.
  if (placed.closed) {
    samples.push_back(samples.front());
    info.push_back(info.front());
  }
  const float u = pass->pixelSize;
  const auto count = static_cast<int32_t>(points->size());
  size_t begin = 0;
  while (begin + 1 < samples.size()) {
    size_t end = begin + 1;
    while (end < samples.size() && info[end].sourceId == info[begin].sourceId) ++end;
    // The run takes in the first sample of the next segment, so it spans the whole way to the next
    // point. With ids 0, 0, 1, 1 the first run is samples 0 to 2.
    const std::vector<Point3> run(samples.begin() + static_cast<std::ptrdiff_t>(begin),
                                  samples.begin() + static_cast<std::ptrdiff_t>(std::min(end + 1, samples.size())));
    const int32_t from = info[begin].sourceId;
    // Advanced before the skip below, which would otherwise repeat the same run forever.
    begin = end;
    const float length = GetPolylineLength(run, false);
    // The direction is measured one inch either side of the middle, so a segment of 2 inches or
    // less has no room for it. For a length of 100 the points lie at 49, 50 and 51.
    if (length <= 2.0f || from < 0 || from >= count) continue;
    const Point3 p1 = PointAlong(run, length / 2.0f - 1.0f);
    const Point3 p2 = PointAlong(run, length / 2.0f);
    Point3 d = PointAlong(run, length / 2.0f + 1.0f) - p1;
    d.y = 0.0f;
    d.Normalize();
    const float angle = -(GetHeadingXZ(d) + std::numbers::pi_v<float> / 2.0f);
    // A quarter turn in plan: for d = (0, 0, 1) it is (1, 0, 0). Multiplying by `u` turns icon
    // pixels into plan lengths, so the icon keeps its distance beside the path at any zoom.
    const Point3 side{d.z, 0.0f, -d.x};
    const CurvePoint& start = (*points)[static_cast<size_t>(from)];
    // Tested first, so a segment with a transition shows the cut mark even when the next point
    // holds.
    if (start.data[kTransitionSlot] > 0.00001f) {
      QueueIcon(*pass, p2 + side * (kIconHalfSize * u), 2, angle);
    } else {
      // The remainder serves the closing segment: with 4 points, the one leaving point 3 looks at
      // the hold of point 0.
      const CurvePoint& next = (*points)[static_cast<size_t>((from + 1) % count)];
      QueueIcon(*pass, p2 + side * (1.25f * kIconHalfSize * u),
                next.data[kHoldSlot] > 0.00001f ? 1 : 0, angle);
    }
  }
  for (int32_t i = 0; i < count; ++i) {
    const TourCaption* caption = CaptionOf(i);
    if (!caption || !caption->Shows()) continue;
    // Already in world coordinates, as `placed` was transformed above.
    Point3 at = placed.points[static_cast<size_t>(i)].position;
    // Below the point on the screen: the plan's top is +z.
    at.z -= 2.0f * kIconHalfSize * u;
    QueueIcon(*pass, at, 3, 0.0f);
  }
}

Box2 TervaloCam::GetPlanBounds(RenderPass& pass) {
  // Without a model the result is a default box and the stored `planBounds` keeps its last value.
  if (!model_) return Box2{};
  planBounds = model_->GetPlanBounds(pass);
  return planBounds;
}

// Only the views' picks find a tour (this program's click selection picks with mode 2); the
// camera is never a surface that points or objects are placed on.
bool TervaloCam::AcceptsPick(PickRecord& pick) { return pick.mode == 1 || pick.mode == 2; }

void TervaloCam::Pick(PickRecord& pick) {
  if (!model_) return;
  // Both calls work on the same record, so the second starts from whatever the first has found.
  model_->Pick(pick, this, true);
  model_->Pick(pick, this, false);
}

}  // namespace caldrix
