/*
 * Draws the nested passes that a frame needs beside its main picture: the four sun shadow
 * cascades, single shadow depth views, the snow depth map and mirror images. Each one describes a
 * pass in RenderPassParams, applies it inside a RenderPassScope and then draws, the depth maps
 * through the shared DrawDepthMap and the mirror through a nested RenderFrame. The sun and mirror
 * passes derive their cameras from the current pass, so one must be applied before they are
 * called. Casters and snow come from the scene registered with SetSubPassScene. Which cascades are
 * redrawn depends on the eye and sun angles remembered from earlier calls.
 */
#include "render/subpasses.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/projection.h"
#include "foundation/math/screenrect.h"
#include "objects/object.h"
#include "persist/settings.h"
#include "render/coarsepicture.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/framerender.h"
#include "render/renderinputs.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/snow/snowshader.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

SubPassScene*& SceneHook() {
  static SubPassScene* scene = nullptr;
  return scene;
}

constexpr float kHalfPi = 1.5707963f;
// Depth shaders of shadow maps and of the snow cover.
constexpr int kFirstDepthShader = 75;
constexpr int kLastDepthShader = 80;
constexpr int kFirstSnowShader = 81;
constexpr int kLastSnowShader = 84;
// A cascade eye x that no camera has: the next interactive frame updates every cascade.
constexpr float kForceFullUpdate = 9999999.0f;
// A cascade eye x that no camera has either: coarse frames of a moving camera updated the maps
// in part. The next full frame updates every cascade; further coarse frames may go on in part.
constexpr float kCoarseUpdate = 9999998.0f;
constexpr float kStillCamera = 10.0f;  // inches per axis

// The range includes `last`, and an index with no shader behind it is skipped.
void ForShaders(int first, int last, void (*step)(Shader&)) {
  for (int index = first; index <= last; ++index)
    if (Shader* shader = GetShader(index)) step(*shader);
}
void BeginShaders(int first, int last) {
  ForShaders(first, last, [](Shader& shader) { shader.BeginFrame(); });
}
void DrawShaders(int first, int last) {
  ForShaders(first, last, [](Shader& shader) { shader.Draw(); });
}
void EndShaders(int first, int last) {
  ForShaders(first, last, [](Shader& shader) { shader.EndFrame(); });
}

// A map sampled by an earlier draw may still be bound as a texture, and the graphics API does not
// let a texture be read while it is the depth target.
void UnbindResources() {
  for (uint32_t unit = 0; unit < 8; ++unit) gpu::BindTexture(unit, nullptr);
}

// A depth-only pass of its own rectangle with no target set.
RenderPassParams DepthPassParams(uint32_t mask, const PassRect& rect, const Matrix& view,
                                 const Matrix& projection, float fieldOfView, float nearPlane,
                                 float farPlane) {
  RenderPassParams params;
  params.kind = kPassDepthOnly;
  params.mask = mask;
  // Only the address is stored, so the rectangle must outlive the params; callers pass a named
  // local.
  params.rect = &rect;
  params.camera = {view, MatrixInverse(view)};
  params.projection = projection;
  params.fieldOfView = fieldOfView;
  params.nearPlane = nearPlane;
  params.farPlane = farPlane;
  return params;
}

// Draws the casters (or whatever `queue` puts in) with shaders first..last into `depthView`
// alone, in the current pass.
template <class QueueFn>
void DrawDepthMap(const gpu::View& depthView, int first, int last, QueueFn queue) {
  // The clear to 1, the far depth, makes texels that no caster covers count as unobstructed. A map
  // with nothing queued is therefore still valid.
  gpu::ClearDepthStencil(depthView, 1.0f, 0);
  UnbindResources();
  BeginShaders(first, last);
  CheckGpuResult(gpu::SetRenderTargets({}, &depthView), "subpasses", __LINE__);
  queue();
  // This has to stand between queueing and drawing: the instance buffers can only cover what is
  // already queued, and the shaders draw with them.
  if (RenderPass* pass = CurrentPass()) BuildMeshInstanceBuffers(*pass);
  DrawShaders(first, last);
  // The map is detached here so that later passes can bind it as a texture.
  gpu::SetRenderTargets({}, nullptr);
  EndShaders(first, last);
}

// Without settings the quality is 1, which CascadeMapEdge turns into 2048 texels.
int ShadowQuality() {
  const Settings* settings = Settings::Global();
  return settings ? settings->ShadowQual : 1;
}

// Halves move away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3.
float RoundHalfAway(float value) { return std::round(value); }

}  // namespace

SubPassScene::~SubPassScene() = default;
MirrorRenderer::~MirrorRenderer() = default;

// The pointer is kept as it is and not owned. Null is allowed: the passes below then find no
// casters and queue no snow.
void SetSubPassScene(SubPassScene* scene) { SceneHook() = scene; }
SubPassScene* GetSubPassScene() { return SceneHook(); }

// Each quality step doubles the edge and so takes four times the memory. A value outside 0 to 3
// gets the edge of quality 1.
int CascadeMapEdge(int shadowQuality) {
  switch (shadowQuality) {
    case 0:
      return 1024;
    case 1:
      return 2048;
    case 2:
      return 4096;
    case 3:
      return 8192;
    default:
      return 2048;
  }
}

// Over eight frames cascade 1 has four turns, cascade 2 has two, and cascades 3 and 0 have one
// each.
constexpr int kRoundRobin[8] = {3, 1, 2, 1, 0, 1, 2, 1};

// Cascade 0 is redrawn on every call and one other joins it by turn. Frame 10 has slot 2 and
// updates cascades 0 and 2; frame 12 has slot 4, whose turn is 0, and updates cascade 0 alone.
std::array<bool, 4> CascadesToUpdate(bool full, uint32_t frameCounter) {
  std::array<bool, 4> update{};
  const int turn = kRoundRobin[frameCounter % 8];
  for (int i = 0; i < 4; ++i) update[static_cast<size_t>(i)] = i == 0 || full || turn == i;
  return update;
}

// Even frames draw no map and odd frames draw exactly one, so the whole table takes sixteen
// frames. Frame 5 has slot 2 and draws cascade 2; cascade 0 gets no special treatment and comes up
// at frame 9.
std::array<bool, 4> CascadesToUpdateWhileMoving(uint32_t frameCounter) {
  std::array<bool, 4> update{};
  if (frameCounter % 2 == 1) update[static_cast<size_t>(kRoundRobin[frameCounter / 2 % 8])] = true;
  return update;
}

// A box whose minimum exceeds its maximum gives a default PassRect, which RenderMirror catches
// with IsEmpty. Edges round to the nearest pixel: 10.4 to 20.5 becomes 10 to 21.
PassRect ToRect(const Box2& box) {
  if (box.minX > box.maxX || box.minY > box.maxY) return PassRect{};
  const int x0 = static_cast<int>(RoundHalfAway(box.minX));
  const int y0 = static_cast<int>(RoundHalfAway(box.minY));
  const int x1 = static_cast<int>(RoundHalfAway(box.maxX));
  const int y1 = static_cast<int>(RoundHalfAway(box.maxY));
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// Fits a sphere around the slice of the view between the two planes and centres the light's view
// on it. The radius depends on the slice's shape and not on where the camera looks, so turning the
// camera does not change the size of a texel.
CascadeFrame ComputeCascadeFrame(const RenderPass& pass, float nearPlane, float farPlane,
                                 int edge) {
  Matrix inverseProjection;
  inverseProjection.SetPerspective(pass.fieldOfView, pass.aspect, nearPlane, farPlane);
  inverseProjection.Invert();
  Point3 corners[8];
  Point3 centre{};
  for (int i = 0; i < 8; ++i) {
    // The bits of i select the corner: 5 is binary 101, giving x = 1, y = -1, z = 1. Clip depth
    // runs from 0 to 1, unlike x and y.
    const Point3 clip{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : 0.0f};
    inverseProjection.TransformCoord(corners[i], clip);
    centre = centre + corners[i];
  }
  centre = centre * (1.0f / 8.0f);
  float radius = 0.0f;
  for (const Point3& corner : corners) {
    const Point3 d = corner - centre;
    radius = std::max(radius, std::sqrt(Dot(d, d)));
  }

  Point3 worldCentre;
  pass.world.TransformCoord(worldCentre, centre);
  CascadeFrame frame;
  frame.radius = radius;
  frame.lightView.Translate(-worldCentre);
  // Angles that are not numbers (a damaged design) cast from the zenith, as the lighting
  // then lights.
  float angleX = pass.constants.sunAngleX;
  float angleY = pass.constants.sunAngleY;
  if (!std::isfinite(angleX) || !std::isfinite(angleY)) {
    angleX = kHalfPi;
    angleY = 0.0f;
  }
  frame.lightView.RotateY(-angleY);
  frame.lightView.RotateX(-angleX);
  // Whole texels, so that the shadows stand still while the camera moves.
  const float texel = 2.0f * radius / static_cast<float>(edge);
  // A zero radius would divide by zero below, and a radius that is not a number fails this test
  // too.
  if (texel > 0.0f) {
    // With radius 512 and edge 2048 a texel is 0.5 units, so an offset of 10.3 becomes 20 whole
    // texels, or 10.0. The view shifts by less than one texel per axis.
    frame.lightView.m[3][0] = std::trunc(frame.lightView.m[3][0] / texel) * texel;
    frame.lightView.m[3][1] = std::trunc(frame.lightView.m[3][1] / texel) * texel;
  }
  return frame;
}

Matrix CascadeProjection(float radius, float nearDepth, float farDepth) {
  Matrix projection;
  // A radius of zero, or one that is not a number, would give an unusable projection, so 1 stands
  // in for it.
  const float half = radius > 0.0f ? radius : 1.0f;
  projection.SetOrthographic(half, half, nearDepth, farDepth);
  return projection;
}

// Redraws the cascades that are due and writes their entries in `matrices`. Entries of skipped
// cascades are left untouched, so the caller must pass the same array each time for matrices and
// maps to stay in step.
void RenderDevice::RenderSunShadows(RenderItems* items, std::array<Matrix, 4>& matrices) {
  RenderPass* pass = CurrentPass();
  if (!pass) return;
  const int edge = CascadeMapEdge(ShadowQuality());
  if (!cascades[0].texture || cascadeSize != edge) {
    for (ShadowTarget& target : cascades) {
      target = ShadowTarget();
      target.size = edge;
      // The typeless format lets one texture have both a depth view for drawing and a shader
      // resource view for sampling.
      CheckGpuResult(CreateTextureWithViews(gpu::Format::kR16Typeless, static_cast<uint32_t>(edge),
                                            static_cast<uint32_t>(edge), &target.texture, nullptr,
                                            &target.shaderResourceView, &target.depthView, false, 0,
                                            nullptr, 0, 0),
                     "subpasses", __LINE__);
    }
    cascadeSize = edge;
    // New maps hold nothing yet: every cascade is drawn before one is read.
    cascadeEye.x = kForceFullUpdate;
  }

  SubPassScene* scene = GetSubPassScene();
  const Point3 eye = pass->eye;
  // cascadeEye is the eye of the last full interactive update, not of the previous frame, so slow
  // movement adds up. At 4 inches a frame along one axis, the third frame is 12 away and no longer
  // still.
  const bool still = std::fabs(eye.x - cascadeEye.x) < kStillCamera &&
                     std::fabs(eye.y - cascadeEye.y) < kStillCamera &&
                     std::fabs(eye.z - cascadeEye.z) < kStillCamera;
  // Written so that angles that are not numbers never count as the same sun.
  const bool sameSun = pass->constants.sunAngleX == cascadeSunAngles[0] &&
                       pass->constants.sunAngleY == cascadeSunAngles[1];
  // A coarse frame of a moving camera redraws at most one map (CascadesToUpdateWhileMoving);
  // the others keep the matrices they were drawn with, so their shadows stay where they fall
  // and a point no map holds any longer takes the next cascade. Maps that hold nothing yet are
  // drawn whole.
  const bool coarse = DrawingCoarsePicture() && cascadeEye.x != kForceFullUpdate;
  // Partial updates need all of these: an interactive pass, a scene not just rebuilt, an unchanged
  // sun, and a camera that is still or a coarse frame. Otherwise all four maps are redrawn.
  const bool full = !(pass->mask == kRenderInteractive &&
                      !(scene && scene->RebuiltInLastUpdate()) && (still || coarse) && sameSun);
  cascadeSunAngles = {pass->constants.sunAngleX, pass->constants.sunAngleY};
  if (full) {
    if (pass->mask == kRenderInteractive) {
      cascadeEye = eye;
    } else {
      // The maps now hold another kind of pass's view, so the next interactive frame must not
      // build on them.
      cascadeEye.x = kForceFullUpdate;
    }
  } else if (!still) {
    // Only a coarse frame gets here, since a moving camera in any other frame makes the update
    // full.
    cascadeEye.x = kCoarseUpdate;
  }
  const uint32_t frameCounter = GetRenderInputs().frameCounter;
  // A full update takes all four cascades even on a coarse frame. The sparse schedule is used only
  // when a coarse frame may be partial.
  const std::array<bool, 4> update = full || !coarse ? CascadesToUpdate(full, frameCounter)
                                                     : CascadesToUpdateWhileMoving(frameCounter);
  const bool ownItems = items && items->castsShadows;

  for (int i = 0; i < 4; ++i) {
    if (!update[static_cast<size_t>(i)]) continue;
    const CascadeFrame frame = ComputeCascadeFrame(*pass, kCascadePlanes[static_cast<size_t>(i)][0],
                                                   kCascadePlanes[static_cast<size_t>(i)][1], edge);
    const float r = frame.radius;
    // The range starts inverted, so that without a scene it stays so and the fallback below
    // replaces it.
    float zMin = 9999999.0f;
    float zMax = -9999999.0f;
    std::vector<Object*> casters;
    if (ownItems) {
      Box3 box = items->GetBox();
      box.Transform(frame.lightView);
      zMin = box.minZ;
      zMax = box.maxZ;
    } else if (scene) {
      // The cascade's centre lies at the origin of the light's view, up to the texel snapping, so
      // a cube of half-size r encloses its sphere.
      Box3 lightBox;
      lightBox.AddPoint({-r, -r, -r});
      lightBox.AddPoint({r, r, r});
      scene->QueryShadowCasters(casters, frame.lightView, lightBox, zMin, zMax, false);
    }
    // Written so that a NaN range also falls back.
    if (!(zMax - 1.0f >= zMin)) {
      zMin = 0.0f;
      zMax = 1.0f;
    }
    const PassRect rect{0, 0, edge, edge};
    RenderPassParams params =
        DepthPassParams(kRenderSunShadow, rect, frame.lightView, CascadeProjection(r, zMin, zMax),
                        kHalfPi, zMin, zMax);
    RenderPassScope restore;
    RenderPass cascadePass(params);
    // Recorded together with the map drawn below: lookups into this map are only right with this
    // matrix.
    matrices[static_cast<size_t>(i)] = cascadePass.viewProjection;
    RenderPass::Apply(&cascadePass);
    RenderShadowCascade(ownItems ? items : nullptr, i, casters);
  }
}

// Expects the cascade's pass to be current already. An index outside 0 to 3 or a map without a
// depth view draws nothing.
void RenderDevice::RenderShadowCascade(RenderItems* items, int cascade,
                                       const std::vector<Object*>& casters) {
  if (cascade < 0 || cascade > 3) return;
  const ShadowTarget& target = cascades[static_cast<size_t>(cascade)];
  if (!target.depthView) return;
  DrawDepthMap(target.depthView, kFirstDepthShader, kLastDepthShader, [&] {
    if (items && items->castsShadows) {
      items->QueueDepth();
    } else {
      for (Object* caster : casters) caster->Draw();
    }
  });
}

const gpu::RasterState& RenderDevice::GetDepthRasterState(int cullType) const {
  const RenderPass* pass = CurrentPass();
  // A reflection reverses the winding of triangles, so types 1 and 2 trade places (3 - 1 = 2)
  // while 0 stays.
  if (pass && pass->mirrored && (cullType == 1 || cullType == 2)) cullType = 3 - cullType;
  if (cullType < 0 || cullType > 2) return GetRasterState(7);
  const uint32_t mask = pass ? pass->mask : 0;
  // The three groups share one order: types 1, 2 and 0 take the first, second and third state from
  // 7, 10 or 13. For example, type 0 gives (0 + 2) % 3 = 2, so state 12 in a spot shadow or snow
  // pass.
  if (mask == kRenderSunShadow) return GetRasterState(cullType == 0 ? 9 : cullType == 2 ? 8 : 7);
  if (mask == kRenderSpotShadow || mask == kRenderSnowDepth)
    return GetRasterState(10 + (cullType + 2) % 3);
  return GetRasterState(13 + (cullType + 2) % 3);
}

const gpu::RasterState& RenderDevice::GetCullState(int cullType) const {
  const RenderPass* pass = CurrentPass();
  if (pass && pass->mirrored && (cullType == 1 || cullType == 2)) cullType = 3 - cullType;
  switch (cullType) {
    case 0:
      return GetRasterState(1);
    case 2:
      return GetRasterState(2);
    default:
      return GetRasterState(0);
  }
}

// Draws the casters of one light into the given map. The projection is the caller's, so the depth
// range that the query reports is not used. Without a scene the map is just cleared.
void RenderShadowDepthView(const gpu::View& depthView, const Matrix& lightView,
                           const Matrix& lightProjection, int edge, float fieldOfView,
                           float farDistance, float nearDistance) {
  // Half the width of the view at its far end: a right angle and a distance of 100 give 100. The
  // query box has this width along its whole length, so it encloses the view and may also take in
  // casters beside it.
  const float w = std::tan(fieldOfView / 2.0f) * farDistance;
  Box3 frustum;
  frustum.AddPoint({-w, -w, 0.0f});
  frustum.AddPoint({w, w, farDistance});
  std::vector<Object*> casters;
  float zMin = 9999999.0f;
  float zMax = -9999999.0f;
  if (SubPassScene* scene = GetSubPassScene())
    scene->QueryShadowCasters(casters, lightView, frustum, zMin, zMax, true);
  const PassRect rect{0, 0, edge, edge};
  RenderPassScope restore;
  RenderPass pass(DepthPassParams(kRenderSpotShadow, rect, lightView, lightProjection, fieldOfView,
                                  nearDistance, farDistance));
  RenderPass::Apply(&pass);
  DrawDepthMap(depthView, kFirstDepthShader, kLastDepthShader, [&] {
    for (Object* caster : casters) caster->Draw();
  });
}

// The scene queues its own snow depth, so there is no caster query here. Without a scene the map
// keeps its cleared far depth.
void RenderSnowDepth(const gpu::View& depthView, const Matrix& view, const Matrix& projection,
                     float nearPlane, float farPlane) {
  const PassRect rect{0, 0, kSnowMapEdge, kSnowMapEdge};
  RenderPassScope restore;
  RenderPass pass(
      DepthPassParams(kRenderSnowDepth, rect, view, projection, kHalfPi, nearPlane, farPlane));
  RenderPass::Apply(&pass);
  DrawDepthMap(depthView, kFirstSnowShader, kLastSnowShader, [] {
    if (SubPassScene* scene = GetSubPassScene()) scene->QueueSnowDepth();
  });
}

// Builds the camera for a mirror image that fills just `rect`. The rectangle must have width and
// height, since both are divided by; RenderMirror turns empty ones away first.
MirrorView ComputeMirrorView(const RenderPass& pass, const PassRect& rect, const Plane& plane) {
  const float n = pass.nearPlane;
  const float f = pass.farPlane;
  const float width = static_cast<float>(std::max(pass.width, 1));
  const float height = static_cast<float>(std::max(pass.height, 1));
  const float h = 2.0f * n * std::tan(pass.fieldOfView / 2.0f);
  const float w = pass.aspect * h;
  // Pixels become positions on the near plane with the view's centre at 0. In a view 1000 pixels
  // wide, a left edge at 250 gives -w/4 and a right edge at 500 gives 0.
  const float left = static_cast<float>(rect.left) / width * w - w / 2.0f;
  const float right = static_cast<float>(rect.right) / width * w - w / 2.0f;
  // Pixel rows count downwards and the view's y points up, hence the subtraction: row 0 gives
  // +h/2.
  const float top = (height - static_cast<float>(rect.top)) / height * h - h / 2.0f;
  const float bottom = (height - static_cast<float>(rect.bottom)) / height * h - h / 2.0f;
  Matrix projection;
  projection.m[0][0] = 2.0f * n / (right - left);
  projection.m[1][1] = 2.0f * n / (top - bottom);
  // The off-centre terms vanish when the rectangle covers the whole view, because right then
  // equals -left.
  projection.m[2][0] = (right + left) / (left - right);
  projection.m[2][1] = (bottom + top) / (bottom - top);
  projection.m[2][2] = f / (f - n);
  projection.m[2][3] = 1.0f;
  // Together with the 1 in m[2][3], which carries view depth into w, this maps the near plane to
  // depth 0 and the far plane to 1.
  projection.m[3][2] = n * f / (n - f);
  projection.m[3][3] = 0.0f;

  const Point3 normal{plane.a, plane.b, plane.c};
  Plane clip = plane;
  if (normal.y < 0.9f) clip.d += 0.5f;  // half an inch behind a vertical mirror
  // The point of the plane nearest the world origin, provided that the normal has unit length.
  Point3 origin = normal * -plane.d;
  if (normal.y > 0.9f) origin.y += 0.1f;  // horizontal mirrors reflect just above themselves
  Matrix frame;
  frame.SetLookAt(origin, origin + normal, {0.0f, 1.0f, 0.0f});
  MirrorView result;
  result.view = frame;
  // The steps go into the mirror's frame, flip the axis along its normal, return to the world and
  // then apply the camera's view. A point 3 units in front of the mirror is thus seen 3 units
  // behind it.
  result.view.ScaleXYZ(1.0f, 1.0f, -1.0f);
  result.view.Multiply(MatrixInverse(frame));
  result.view.Multiply(pass.view);
  // The near plane is tilted onto the mirror, so that things behind it do not appear in the
  // reflection.
  BuildObliqueClipProjection(result.projection, result.view, projection, clip);
  return result;
}

// Returns true only when an image was drawn, into `target` or, when that is null, into the target
// set's reflection texture. Each false return comes before any state is changed.
bool RenderMirror(const Box3& box, const Plane& plane, const gpu::View* target) {
  RenderPass* pass = CurrentPass();
  RenderDevice* device = Device();
  if (!pass || !device || !pass->targetSet) return false;
  // Seen from behind the reflection camera would stand in front of the mirror, where the
  // clipped projection turns depth around: nothing to show.
  if (plane.Distance(pass->eye) <= 0.0f) return false;
  const ScreenView screen = ScreenViewOf(*pass);
  Box2 bounds;
  GetScreenBoundsOfBox(bounds, box, screen);
  PassRect rect = ToRect(bounds);
  if (rect.IsEmpty()) return false;
  // The clamped rectangle also shapes the projection, so only the visible part of the mirror is
  // rendered.
  rect.left = std::clamp(rect.left, 0, pass->width);
  rect.right = std::clamp(rect.right, 0, pass->width);
  rect.top = std::clamp(rect.top, 0, pass->height);
  rect.bottom = std::clamp(rect.bottom, 0, pass->height);
  // A rectangle clamped to nothing lies wholly off screen.
  if (rect.left >= rect.right || rect.top >= rect.bottom) return false;

  const MirrorView mirror = ComputeMirrorView(*pass, rect, plane);
  RenderTargetSet* set = pass->targetSet;
  // Puts the output view back however the function is left; otherwise later drawing through this
  // target set would land in the mirror texture.
  struct OutputScope {
    RenderTargetSet* set;
    const gpu::View* saved;
    ~OutputScope() { set->outputView = saved; }
  } output{set, set->outputView};
  set->outputView = target ? target : &set->Reflection().renderTargetView;

  RenderPassParams params;
  params.kind = pass->kind;
  params.mask = kRenderMirror;
  params.targetSet = set;
  params.rect = &rect;
  params.camera = {mirror.view, MatrixInverse(mirror.view)};
  params.projection = mirror.projection;
  params.fieldOfView = pass->fieldOfView;
  params.nearPlane = pass->nearPlane;
  params.farPlane = pass->farPlane;
  // Points at the outer pass's options, which stay alive throughout the nested frame.
  params.options = &pass->options;
  RenderPassScope restore;
  RenderPass mirrorPass(params);
  RenderPass::Apply(&mirrorPass);
  // Runs a whole frame within the current one; the kRenderMirror mask set above tells it apart
  // from the outer pass.
  device->RenderFrame(nullptr, 0, nullptr);
  return true;
}

}  // namespace caldrix
