/*
 * Prepares everything one rendering pass needs and tracks which pass is current. Setup derives
 * matrices, frustum, viewport, pixel size and shader constants from the parameters; Apply then
 * makes the pass current and uploads its viewport and constants. A sub-pass links to the pass that
 * is current during its Setup, so the parent must be applied first and stay alive. The scope
 * classes put the former pass back afterwards, and the last function picks a shader for a material
 * by pass kind and mask.
 */
#include "render/device/renderpass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "objects/programconstants.h"
#include "render/device/device.h"
#include "render/device/rendertarget.h"
#include "render/probemgr.h"
#include "render/renderinputs.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Not owned here. Setup reads it to link a sub-pass to its parent, and the scope classes below
// save and restore it.
RenderPass* currentPass = nullptr;
constexpr float kHalfTurn = 3.14159265358979f;

void Store3(float out[3], const Point3& p) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

// Takes the first three columns. In the camera's world matrix, row 3 is the eye and row 2 the
// forward axis.
Point3 MatrixRow(const Matrix& matrix, int row) {
  return {matrix.m[row][0], matrix.m[row][1], matrix.m[row][2]};
}

// Picks one 8-bit channel and undoes a 2.2 display gamma: 255 gives 1 and 128 about 0.22.
float Linear(uint32_t colour, int shift) {
  return std::pow(static_cast<float>((colour >> shift) & 0xFF) / 255.0f, 2.2f);
}

// The rotation that turns the axis (0, 0, 1) by `angleX` about x, then by `angleY` about y.
Matrix SunRotation(float angleX, float angleY) {
  Matrix rotation;
  rotation.RotateX(angleX);
  rotation.RotateY(angleY);
  return rotation;
}

Point3 SunDirection(const Matrix& rotation) {
  Point3 direction{0.0f, 0.0f, 1.0f};
  rotation.TransformNormal(direction, false);
  direction.Normalize();
  return direction;
}

}  // namespace

// Element m[3][0], the x translation of a row-vector matrix, lands in out[3].
void StoreTransposed(float out[16], const Matrix& matrix) {
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) out[row * 4 + column] = matrix.m[column][row];
}

// World points are first moved so that the eye is the origin, then turned about y and x; turning
// first would swing the eye's offset as well. A face outside 0..5 is clamped to the nearest valid
// one.
Matrix CubeFaceView(const Point3& eye, int face) {
  const std::array<float, 2>& turn = kCubeFaceAngles[static_cast<size_t>(std::clamp(face, 0, 5))];
  Matrix view;
  if (eye.x != 0.0f || eye.y != 0.0f || eye.z != 0.0f) view.TranslateXYZ(-eye.x, -eye.y, -eye.z);
  view.RotateY(turn[1]);
  view.RotateX(turn[0]);
  return view;
}

RenderPass* CurrentPass() { return currentPass; }

PassRect ClampedToPicture(PassRect rect, int width, int height) {
  // An empty rectangle comes back unchanged, before clamping could alter its edges.
  if (rect.IsEmpty()) return rect;
  rect.left = std::clamp(rect.left, 0, width);
  rect.right = std::clamp(rect.right, 0, width);
  rect.top = std::clamp(rect.top, 0, height);
  rect.bottom = std::clamp(rect.bottom, 0, height);
  // In a picture 40 wide, -20..50 becomes 0..40, while 50..60 collapses to 40..40 and is returned
  // as an empty rectangle.
  if (rect.left >= rect.right || rect.top >= rect.bottom) return PassRect{};
  return rect;
}

// Finds the pixel position of the world origin, which is row 3 of the matrix divided by its w.
// This suits only projections whose w is the same for every point, so a perspective one returns
// false and leaves `origin` untouched.
bool PanOriginOf(const RenderPass& pass, PassPoint& origin) {
  const Matrix& m = pass.viewProjection;
  if (m.m[0][3] != 0.0f || m.m[1][3] != 0.0f || m.m[2][3] != 0.0f || !(m.m[3][3] > 0.0f))
    return false;
  // Device y is up, pixel rows go down.
  const PassViewport& view = pass.viewport;
  // An offset of 0.5 with w = 1 in a viewport 800 wide at x = 0 gives 1.5 * 0.5 * 800 = 600. The
  // division is done in double to keep fractions of a pixel.
  origin.x = view.x + (m.m[3][0] / double{m.m[3][3]} + 1.0) * 0.5 * view.width;
  origin.y = view.y + (1.0 - m.m[3][1] / double{m.m[3][3]}) * 0.5 * view.height;
  return true;
}

ViewRect ViewRectOf(const RenderPass& pass) {
  return {pass.viewport.x, pass.viewport.y, pass.viewport.width, pass.viewport.height};
}

ScreenView ScreenViewOf(const RenderPass& pass) { return {ViewRectOf(pass), pass.viewProjection}; }

RenderPass::RenderPass() = default;

RenderPass::RenderPass(const RenderPassParams& params) { Setup(params); }

// Can be called again on a used pass, so instance lists and options from the earlier use are
// cleared first. Later steps read fields set by earlier ones, so the order matters.
void RenderPass::Setup(const RenderPassParams& params) {
  instanceBuckets.fill(nullptr);
  instanceBucketCount = 0;
  instanceBucketTails.fill(nullptr);
  instanceHeads.clear();
  skyStyle.clear();
  options = RenderPassOptions();

  kind = params.kind;
  mask = params.mask;
  targetSet = params.targetSet;
  projection = params.projection;
  view = params.camera.view;
  world = params.camera.world;
  passNumber = params.passNumber;
  fieldOfView = params.fieldOfView;
  nearPlane = params.nearPlane;
  farPlane = params.farPlane;
  headset = params.headset;
  horizon = true;

  // With row vectors the view comes first: a point is multiplied by the view, then by the
  // projection.
  viewProjection = view;
  viewProjection.Multiply(projection);
  // The eye comes from the given world matrix and not from inverting the view, so the caller's two
  // camera matrices must agree.
  eye = MatrixRow(world, 3);
  forward = MatrixRow(world, 2);
  inverseProjection = projection;
  inverseProjection.Invert();
  inverseViewProjection = viewProjection;
  inverseViewProjection.Invert();
  frustum.FromMatrices(eye, viewProjection, inverseViewProjection);
  mirrored = view.IsMirrored();

  // Only a sub-pass gets a parent. This must read currentPass before Apply replaces it with the
  // new pass.
  previousPass = (mask & kRenderSubPassMask) != 0 ? currentPass : nullptr;
  // A number of 0 asks for a fresh one; a caller can pass its own to share a number between
  // passes.
  if (passNumber == 0) passNumber = NextPassNumber();

  if (params.rect) {
    viewportRect = *params.rect;
  } else {
    viewportRect = {0, 0, targetSet ? targetSet->width : 0, targetSet ? targetSet->height : 0};
  }
  // The size is that of the whole target even if the rectangle covers part of it. Without a target
  // the rectangle supplies it.
  if (targetSet) {
    width = targetSet->width;
    height = targetSet->height;
  } else {
    width = viewportRect.right - viewportRect.left;
    height = viewportRect.bottom - viewportRect.top;
  }
  aspect = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  viewport = {static_cast<float>(viewportRect.left),
              static_cast<float>(viewportRect.top),
              static_cast<float>(viewportRect.right - viewportRect.left),
              static_cast<float>(viewportRect.bottom - viewportRect.top),
              0.0f,
              1.0f};

  // Perspective passes keep this value, since their world size per pixel varies with depth.
  pixelSize = 1.0f;
  const Matrix& toWorldMatrix = inverseViewProjection;
  // The last column shows whether w is constant. If it is, a step can be transformed without its
  // starting point.
  const bool affine = toWorldMatrix.m[0][3] == 0.0f && toWorldMatrix.m[1][3] == 0.0f &&
                      toWorldMatrix.m[2][3] == 0.0f && toWorldMatrix.m[3][3] != 0.0f;
  if (kind != kPassPerspective && affine) {
    // A hundred pixels across, taken back into the world as a step, without the camera's
    // place: the difference of two points far out would carry a rounding of the place, and
    // the size would change by it as the camera slides.
    const float rectWidth = viewport.width != 0.0f ? viewport.width : 1.0f;
    // Clip space is 2 wide, so 100 pixels are 200 / width. At 800 pixels showing 40 world units
    // the step is 0.25, which becomes 5 units, or 0.05 per pixel.
    Point3 step{200.0f / rectWidth, 0.0f, 0.0f};
    toWorldMatrix.TransformNormal(step, false);
    pixelSize = std::fabs(step.x / toWorldMatrix.m[3][3]) / 100.0f;
  } else if (kind != kPassPerspective) {
    // Two screen points 100 pixels apart, taken back into the world at mid depth.
    const float rectWidth = viewport.width != 0.0f ? viewport.width : 1.0f;
    const float rectHeight = viewport.height != 0.0f ? viewport.height : 1.0f;
    auto toWorld = [&](float x, float y) {
      const Point3 clip{2.0f * (x - viewport.x) / rectWidth - 1.0f,
                        1.0f - 2.0f * (y - viewport.y) / rectHeight, 0.5f};
      Point3 out;
      inverseViewProjection.TransformCoord(out, clip);
      return out;
    };
    pixelSize = std::fabs(toWorld(100.0f, 0.0f).x - toWorld(0.0f, 0.0f).x) / 100.0f;
  }

  const RenderInputs& inputs = GetRenderInputs();
  // Stays false unless BuildConstants reaches its end, which it does only when options were given.
  constantsBuilt = false;
  if (Device() && inputs.environmentReady) {
    // Degrees to radians with the sign reversed: a compass angle of 90 becomes minus a quarter
    // turn.
    northAngle = -inputs.compassAngle * kHalfTurn / 180.0f;
    skyStyle = inputs.skyStyle;
    moonStyle = inputs.moonStyle;
    // Must precede BuildConstants, which reads the light angles and colours from this copy.
    if (params.options) options = *params.options;
    BuildConstants(params.options != nullptr);
  } else {
    northAngle = 0.0f;
    moonStyle = 0;
    probe = nullptr;
  }
  // A view that lights its pass at another hour than the design's says so afterwards.
  timeOfDay = options.hourOfDay;
  // The probe manager receives the whole pass, so it is asked after the other fields are filled.
  if (Device() && inputs.environmentReady && Device()->probeMgr)
    probe = Device()->probeMgr->GetEnvironment(*this);
  ready = true;
}

// Fills the camera part for any pass, and the light part only when options were given; otherwise
// the light fields keep the zeros or defaults set here.
void RenderPass::BuildConstants(bool hasOptions) {
  const RenderInputs& inputs = GetRenderInputs();
  PassConstants& c = constants;
  std::memset(c.lightMatrix, 0, sizeof(c.lightMatrix));
  // Clears from sunAngleX to the end of the struct, so this relies on the field order: a field
  // placed before sunAngleX keeps its old value unless it is assigned below.
  std::memset(reinterpret_cast<char*>(&c) + offsetof(PassConstants, sunAngleX), 0,
              sizeof(PassConstants) - offsetof(PassConstants, sunAngleX));
  StoreTransposed(c.view, view);
  StoreTransposed(c.projection, projection);
  StoreTransposed(c.viewProjection, viewProjection);
  StoreTransposed(c.inverseProjection, inverseProjection);
  StoreTransposed(c.world, world);
  // At least 1, so that an empty target does not divide by zero in the reciprocals.
  const float w = static_cast<float>(std::max(width, 1));
  const float h = static_cast<float>(std::max(height, 1));
  c.size[0] = w;
  c.size[1] = h;
  c.size[2] = 1.0f / w;
  c.size[3] = 1.0f / h;
  Store3(c.eye, eye);

  c.terrainWallColor[0] = Linear(inputs.terrainWallColor, 0);
  c.terrainWallColor[1] = Linear(inputs.terrainWallColor, 8);
  c.terrainWallColor[2] = Linear(inputs.terrainWallColor, 16);
  c.frameTimeStep = inputs.frameTimeStep;
  c.animationClock = inputs.animationClock;
  c.applicationTime = inputs.applicationTime;
  c.lightColour[0] = c.lightColour[1] = c.lightColour[2] = 1.0f;
  // Without a parent the pass's own eye is used, which makes the distance between the two zero.
  Store3(c.previousEye, previousPass ? previousPass->eye : eye);
  c.ambientScale = previousPass && previousPass->mask == kRenderPreviewFirst ? 0.2f : 0.4f;
  c.mirrorPass = mask == kRenderMirror ? 1.0f : 0.0f;
  c.probePass = mask == kRenderProbe ? 1.0f : 0.0f;
  c.finalRender = mask == kRenderFinal ? 1.0f : 0.0f;
  c.windStrength = WindModeStrength(WindModeOfAmount(inputs.windAmount));
  if (!hasOptions) return;

  // The array is cut at elements 0, 7, 9 and 11. Each copy is as long as its constant, so the cuts
  // must move if those sizes change.
  std::memcpy(c.options52, &options.atmosphere[0], sizeof(c.options52));
  std::memcpy(c.options80, &options.atmosphere[7], sizeof(c.options80));
  std::memcpy(c.options88, &options.atmosphere[9], sizeof(c.options88));
  c.options96 = options.atmosphere[11];
  std::memcpy(c.colour1, options.colour1, sizeof(c.colour1));
  std::memcpy(c.colour2, options.colour2, sizeof(c.colour2));
  c.sunFactor = headset ? 0.1f : 1.0f;
  c.designFlag400 = (inputs.flags & 0x400) != 0 ? 1.0f : 0.0f;

  float sunAngleX = options.sunAngleX;
  float sunAngleY = options.sunAngleY;
  Matrix rotation = SunRotation(sunAngleX, sunAngleY);
  // An index outside the preset list, such as -1, keeps the light from the options.
  const bool photoLight = (kind == kPassPlan || kind == kPassTopDown) &&
                          inputs.photoTimeOfDay >= 0 &&
                          inputs.photoTimeOfDay < static_cast<int>(inputs.photoLightPresets.size());
  if (photoLight) {
    // Plan and top-down views are lit by the design's photo light preset instead.
    const PhotoLightPreset& preset =
        inputs.photoLightPresets[static_cast<size_t>(inputs.photoTimeOfDay)];
    c.colour1[0] = c.colour1[1] = c.colour1[2] = kHalfTurn;
    c.colour2[0] = c.colour2[1] = c.colour2[2] = kHalfTurn / 10.0f;
    const float red = static_cast<float>(preset.colour & 0xFF) / 255.0f;
    const float green = static_cast<float>((preset.colour >> 8) & 0xFF) / 255.0f;
    const float blue = static_cast<float>((preset.colour >> 16) & 0xFF) / 255.0f;
    c.lightColour[0] = red;
    c.lightColour[1] = green;
    c.lightColour[2] = blue;
    sunAngleX = preset.sunAngleX;
    sunAngleY = preset.sunAngleY;
    rotation = Matrix();
    // A quarter turn about x first brings the axis (0, 0, 1) onto the y axis, so the preset's
    // angles start from there.
    rotation.RotateX(kHalfTurn / 2.0f);
    rotation.Multiply(SunRotation(sunAngleX, sunAngleY));
    const float luminance =
        std::clamp(0.212656f * red + 0.715158f * green + 0.072186f * blue, 0.0f, 1.0f);
    // Replaces the headset factor above. The weights add up to 1, so white gives 1, while a grey
    // of 0.5 gives 0.25.
    c.sunFactor = luminance * luminance;
  }
  c.sunAngleX = sunAngleX;
  c.sunAngleY = sunAngleY;
  // Comes after the preset may have replaced both colours.
  for (int i = 0; i < 3; ++i) c.colourSum[i] = c.colour1[i] + c.colour2[i];

  const Point3 sun = SunDirection(rotation);
  Store3(c.sunDirection, -sun);
  Point3 up{0.0f, 1.0f, 0.0f};
  // Turned along with the sun, so it stays perpendicular to it. A fixed up vector would break the
  // look-at matrix when the sun stands along it.
  rotation.TransformNormal(up, true);
  Matrix lookAt;
  lookAt.SetLookAt(Point3{}, sun, up);
  // Takes camera-space points to the world and then onto the light's axes. The look-at starts at
  // the origin, so it adds only a rotation.
  Matrix light = world;
  light.Multiply(lookAt);
  StoreTransposed(c.lightMatrix, light);

  const Point3 second =
      SunDirection(SunRotation(options.secondLightAngleX, options.secondLightAngleY));
  Store3(c.secondLightDirection, -second);
  constantsBuilt = true;
}

void RenderPass::InitDefault(RenderPass& pass, int kind, int width, int height) {
  // May be a local, because Setup copies the rectangle. With no target set, it also supplies the
  // width and height.
  const PassRect rect{0, 0, width, height};
  RenderPassParams params;
  params.kind = kind;
  params.mask = kRenderInteractive;
  params.rect = &rect;
  pass.Setup(params);
}

void RenderPass::Apply(RenderPass* pass) {
  // Happens before the checks, so the pass becomes current even without a device, and null simply
  // clears it.
  currentPass = pass;
  RenderDevice* device = Device();
  if (!pass || !device || !device->passConstantBuffer) return;
  const PassViewport& v = pass->viewport;
  gpu::SetViewport(v.x, v.y, v.width, v.height, v.minDepth, v.maxDepth);
  {
    const gpu::UncountedWrites uncounted;
    // Passes share this one buffer, so going back to an earlier pass must upload its constants
    // again.
    gpu::UpdateBuffer(device->passConstantBuffer, 0, &pass->constants, sizeof(PassConstants));
  }
  gpu::BindUniformBuffer(0, device->passConstantBuffer, 0, sizeof(PassConstants));
}

// Climbs from sub-pass to parent and stops at the first pass that is no sub-pass, or at one
// without a parent.
RenderPass* RenderPass::GetRoot() {
  RenderPass* pass = this;
  while ((pass->mask & kRenderSubPassMask) != 0 && pass->previousPass) pass = pass->previousPass;
  return pass;
}

RenderPassScope::RenderPassScope() : saved_(currentPass) {}
// Restores through Apply, so the viewport and uploaded constants return along with the pointer.
RenderPassScope::~RenderPassScope() { RenderPass::Apply(saved_); }

CurrentPassForReading::CurrentPassForReading(RenderPass* pass) : saved_(currentPass) {
  // Swaps only the pointer; the GPU keeps the viewport and constants of the pass last applied.
  currentPass = pass;
}
CurrentPassForReading::~CurrentPassForReading() { currentPass = saved_; }

RenderPassHolder::RenderPassHolder(RenderPass* owned) : owned_(owned), previous_(currentPass) {}
RenderPassHolder::~RenderPassHolder() {
  if (previous_ != owned_) RenderPass::Apply(previous_);
  // Reached with the owned pass still current when it was already current at construction. The
  // pointer must be cleared before the delete, or it would dangle.
  if (currentPass == owned_) currentPass = nullptr;
  delete owned_;
}

// Returns the shader number for material type `t`, or -1 when this pass does not draw it. A kind
// not handled below keeps `t`.
int MapMaterialTypeToShader(int t, int kind, uint32_t mask) {
  int result = t;
  if (kind == kPassDepthOnly) {
    if (mask == kRenderSnowDepth) {
      result = (t == 8 || t == 9 || t == 125) ? 81 : -1;
    } else if (t == 8 || t == 9 || t == 23) {
      result = 75;
    } else if (t == 14) {
      result = 76;
    } else if (t == 15) {
      result = 78;
    } else if (t == 18 || t == 25) {
      result = 77;
    } else if (t == 24) {
      result = 79;
    } else {
      result = -1;
    }
  } else if (kind == kPassPlan) {
    if (t == 8 || t == 9 || t == 15 || t == 23 || t == 24) {
      result = 104;
    } else if (t == 10) {
      result = 110;
    } else if (t == 11) {
      result = 111;
    } else if (t == 18 || t == 25) {
      result = 105;
    } else if (t == 26) {
      result = 106;
    } else if (t == 28) {
      result = 107;
    } else if (t == 125) {
      result = 108;
    } else if (t == 128) {
      result = 109;
    } else if (t == 27 || (t >= 98 && t <= 104) || (t >= 108 && t <= 113)) {
      result = t;
    } else {
      result = -1;
    }
  } else if (kind == kPassTopDown || kind == kPassPerspective) {
    // These kinds keep the material's own number apart from the exceptions here. Masks are
    // compared for equality, so at most one of the three applies.
    if (mask == kRenderMirror && (t == 7 || t == 125 || t == 128)) result = -1;
    if (mask == kRenderProbe && (t == 7 || t == 56 || (t >= 125 && t <= 128))) result = -1;
    // The global illumination's voxelisation: opaque meshes (those that cast sun shadows as
    // plain meshes) fill its volume; nothing else is drawn there.
    if (mask == kRenderLitVolume) result = (t == 8 || t == 9 || t == 23) ? 135 : -1;
  }
  const RenderDevice* device = Device();
  if (device && device->dimDepth > 0) {
    // Tests the mapped number and not the material type, so the depth-only results 75 to 81 pass
    // through unchanged.
    const int r = result;
    if (r == 7 || (r >= 48 && r <= 55) || r == 126 || r == 127 || r == 129 ||
        (r >= 131 && r <= 133))
      result = -1;
  }
  return result;
}

}  // namespace caldrix
