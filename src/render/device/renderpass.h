#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "foundation/math/screenrect.h"
#include "render/device/frustum.h"

namespace caldrix {

class RenderPass;
class RenderTargetSet;
class MeshItem;
class CubeTexture;

// Kinds of pass.
inline constexpr int kPassPlan = 0;
inline constexpr int kPassTopDown = 1;
inline constexpr int kPassPerspective = 2;
inline constexpr int kPassDepthOnly = -1;

// Render-mode mask bits; a shader draws in a pass when their masks share a bit.
inline constexpr uint32_t kRenderInteractive = 0x1;
inline constexpr uint32_t kRenderFinal = 0x2;
// The global illumination's voxelisation of the scene into its volume.
inline constexpr uint32_t kRenderLitVolume = 0x4;
inline constexpr uint32_t kRenderMirror = 0x8;
inline constexpr uint32_t kRenderProbe = 0x10;
inline constexpr uint32_t kRenderPreviewFirst = 0x20;
inline constexpr uint32_t kRenderCapture = 0x200;
inline constexpr uint32_t kRenderPlantPicture = 0x400;
inline constexpr uint32_t kRenderPlanShadowBlend = 0x800;
inline constexpr uint32_t kRenderGrassMap = 0x1000;
inline constexpr uint32_t kRenderLogoStamp = 0x8000;
// Passes that leave the ground out.
inline constexpr uint32_t kRenderNoGround = 0x10000;
inline constexpr uint32_t kRenderSunShadow = 0x1000000;
inline constexpr uint32_t kRenderSpotShadow = 0x2000000;
inline constexpr uint32_t kRenderSnowDepth = 0x4000000;
inline constexpr uint32_t kRenderPlanShadowMap = 0x8000000;
// Any of these bits makes a sub-pass, linked to the pass current when it was set up.
inline constexpr uint32_t kRenderSubPassMask = 0xFF000000;

// What a pass is rendered for (`RenderPass::renderPurpose`): the design's view, the
// walkthrough, a frame of a movie being recorded, a picture saved to a file, the preview shown
// while a movie records.
inline constexpr int kPurposeDesignView = 0;
inline constexpr int kPurposeWalkthrough = 1;
inline constexpr int kPurposeMovieFrame = 2;
inline constexpr int kPurposePicture = 3;
inline constexpr int kPurposeMoviePreview = 4;

// Lighting and image values a view supplies (160 bytes, copied as they are).
// Effect switches of a pass (`RenderPassOptions::passSwitches`).
inline constexpr uint32_t kEffectGrass = 0x1;
inline constexpr uint32_t kEffectMirrors = 0x2;
inline constexpr uint32_t kEffectBloom = 0x8;
// Environment probes captured around the eye (else the default environment maps).
inline constexpr uint32_t kEffectProbes = 0x20;
inline constexpr uint32_t kEffectGlobalIllumination = 0x80;
inline constexpr uint32_t kEffectSunShadows = 0x100;
inline constexpr uint32_t kEffectLensFlare = 0x200;
inline constexpr uint32_t kEffectSunRays = 0x400;

struct RenderPassOptions {
  float hourOfDay = 9.0f;
  float colour1[3] = {1.0f, 1.0f, 1.0f};
  float colour2[3] = {1.0f, 1.0f, 1.0f};
  float value28 = 1.0f;
  float toneMapValue = 0.0f;  // read by the tone mapping
  float sunAngleX = 0.0f;
  float sunAngleY = 0.0f;
  float secondLightAngleX = 0.0f;
  float secondLightAngleY = 0.0f;
  float atmosphere[15] = {};           // bytes 52-111, filled by the view
  int32_t viewMode = 0;                // 1 disables accumulation
  uint32_t passSwitches = 0xFFFFFFFF;  // kEffect* bits
  int32_t exposure = 0;
  int32_t contrast = 0;
  int32_t saturation = -20;
  int32_t bloom = 0;
  int32_t shadows = 0;
  int32_t toneMapStrength = 0;
  int32_t balance[3] = {0, 0, 0};
  int32_t whiteBalance = 6500;  // kelvin
};
static_assert(sizeof(RenderPassOptions) == 160);
static_assert(offsetof(RenderPassOptions, atmosphere) == 52);
static_assert(offsetof(RenderPassOptions, viewMode) == 112);
static_assert(offsetof(RenderPassOptions, whiteBalance) == 156);

// The constant block every shader reads at uniform-block binding 0, byte for byte as the GLSL
// block `PassBlock` of data/shaders/pass.glsl lays it out (std140). Matrices are stored
// transposed, so each group of four floats is a column of the program's row-vector matrix and
// GLSL's column-major mat4 holds that matrix unchanged (shaders multiply `p * m`).
struct PassConstants {
  float view[16];
  float projection[16];
  float viewProjection[16];
  float inverseProjection[16];
  float world[16];
  float lightMatrix[16];
  float size[4];  // width, height, 1/width, 1/height
  float eye[3];
  float sunAngleX;
  float terrainWallColor[3];
  float sunAngleY;
  float sunDirection[3];  // negated
  float zero444;
  float colour1[3];
  float sunFactor;
  float colour2[3];
  float zero476;
  float colourSum[3];
  float ambientScale;  // 0.4, or 0.2 inside a preview pass
  float mirrorPass;
  float probePass;
  float frameTimeStep;
  float zero508;
  float options52[7];
  float windStrength;
  float options80[2];
  float finalRender;
  float designFlag400;
  float options88[2];
  float options96;
  float animationClock;
  float secondLightDirection[3];  // negated
  float applicationTime;
  float lightColour[3];
  float zero604;
  float previousEye[3];
  float zero620;
};
static_assert(sizeof(PassConstants) == 624);
static_assert(offsetof(PassConstants, size) == 384);
static_assert(offsetof(PassConstants, terrainWallColor) == 416);
static_assert(offsetof(PassConstants, mirrorPass) == 496);
static_assert(offsetof(PassConstants, options52) == 512);
static_assert(offsetof(PassConstants, windStrength) == 540);
static_assert(offsetof(PassConstants, finalRender) == 552);
static_assert(offsetof(PassConstants, options96) == 568);
static_assert(offsetof(PassConstants, secondLightDirection) == 576);
static_assert(offsetof(PassConstants, previousEye) == 608);

// A pixel rectangle {left, top, right, bottom}; the empty one has min above max.
struct PassRect {
  int left = 2147483647;
  int top = 2147483647;
  int right = -2147483647;
  int bottom = -2147483647;
  bool IsEmpty() const { return left > right || top > bottom; }
  // Grows this rectangle to hold `other` too.
  void Include(const PassRect& other) {
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
  }
  // This rectangle grown by `margin` pixels on every side.
  PassRect GrownBy(int margin) const {
    return {left - margin, top - margin, right + margin, bottom + margin};
  }
};

// `rect` within a `width` x `height` picture (right and bottom past the last pixel); the
// empty rectangle when nothing of it is inside.
PassRect ClampedToPicture(PassRect rect, int width, int height);

// A point in the pixels of a pass, x right, y down from the top-left, unrounded.
struct PassPoint {
  double x = 0.0;
  double y = 0.0;
};

// Where the world's origin lands in the pixels of `pass`; false when its projection is not
// orthographic (w varies over the picture: a camera that slides does not slide it whole).
bool PanOriginOf(const RenderPass& pass, PassPoint& origin);

// The viewport of a pass: pixels from the top-left, depth range 0..1.
struct PassViewport {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float minDepth = 0.0f;
  float maxDepth = 1.0f;
};

// The camera a pass is made for: its view matrix and its world matrix (the inverse).
struct RenderCamera {
  Matrix view;
  Matrix world;
};

// Everything a pass is set up from.
struct RenderPassParams {
  int kind = kPassPerspective;
  uint32_t mask = kRenderInteractive;
  RenderTargetSet* targetSet = nullptr;
  const PassRect* rect = nullptr;  // none: the whole target set
  RenderCamera camera;
  Matrix projection;
  float fieldOfView = 1.5707963f;  // vertical, radians
  float nearPlane = 6.0f;
  float farPlane = 48000.0f;
  uint32_t passNumber = 0;  // 0: the next number of the pass counter
  const RenderPassOptions* options = nullptr;
  bool headset = false;
};

// One rendering of the scene: kind, mask, target set, camera, everything derived from them and
// the constant block. Exactly one pass is current; applying a pass does not copy it, so it must
// outlive its time as current (RenderPassScope and RenderPassHolder see to that). UI thread.
class RenderPass {
 public:
  RenderPass();
  explicit RenderPass(const RenderPassParams& params);

  // May be called again on a made pass (views reuse theirs).
  void Setup(const RenderPassParams& params);
  // A pass of mask 1 over the rectangle {0, 0, width, height} with identity matrices.
  static void InitDefault(RenderPass& pass, int kind, int width, int height);
  // Makes the pass current: viewport, constant block uploaded and bound to slot 0.
  static void Apply(RenderPass* pass);
  // The first pass up the previous-pass links that is not a sub-pass.
  RenderPass* GetRoot();

  int kind = kPassPerspective;
  uint32_t mask = kRenderInteractive;
  RenderTargetSet* targetSet = nullptr;
  Point3 eye;
  Point3 forward;
  Matrix view;
  Matrix projection;
  Matrix world;
  Matrix inverseProjection;
  Matrix viewProjection;
  Matrix inverseViewProjection;
  PassViewport viewport;
  PassRect viewportRect;
  float fieldOfView = 0.0f;
  float aspect = 1.0f;
  float nearPlane = 0.0f;
  float farPlane = 0.0f;
  int width = 0;
  int height = 0;
  std::array<MeshItem*, 64> instanceBuckets{};
  int instanceBucketCount = 0;
  // Each bucket's last head, and the heads of one bucket and mesh geometry in the order they
  // were made: only a head of the item's own geometry can take it, so a new item is offered
  // to those alone instead of to every head of its bucket (distinct meshes made that search
  // quadratic in the number of objects).
  struct InstanceHeadKey {
    const void* geometry = nullptr;
    size_t bucket = 0;
    bool operator==(const InstanceHeadKey&) const = default;
  };
  struct InstanceHeadHash {
    size_t operator()(const InstanceHeadKey& key) const {
      return std::hash<const void*>()(key.geometry) * 31u + key.bucket;
    }
  };
  std::array<MeshItem*, 64> instanceBucketTails{};
  std::unordered_map<InstanceHeadKey, std::vector<MeshItem*>, InstanceHeadHash> instanceHeads;
  Frustum frustum;
  uint32_t passNumber = 0;
  float pixelSize = 1.0f;
  bool mirrored = false;
  float northAngle = 0.0f;
  std::string skyStyle;
  int moonStyle = 0;
  // The design's hour of day, also in a plan pass, whose lighting (`options.hourOfDay`) stays
  // at nine: the environment map a pass reflects is chosen by it.
  float timeOfDay = 9.0f;
  // What the pass is rendered for (`kPurpose...`). A probe capture belongs to one purpose.
  int renderPurpose = kPurposeDesignView;
  // The environment cube the pass reflects (chosen by the probe manager at set-up); none
  // before the environment is ready.
  const CubeTexture* probe = nullptr;
  RenderPassOptions options;
  RenderPass* previousPass = nullptr;
  PassConstants constants{};
  bool headset = false;
  bool horizon = true;  // the horizon wall may draw; every new pass starts with it on
  int accumulationSample = 0;
  bool ready = false;
  bool constantsBuilt = false;

 private:
  void BuildConstants(bool hasOptions);
};

// A matrix as constant blocks hold it: transposed, so each group of four floats is a column.
void StoreTransposed(float out[16], const Matrix& matrix);

// The view matrix of a 90-degree camera at `eye` looking through cube face `face` (0..5 in the
// cube's order +X, -X, +Y, -Y, +Z, -Z, +Y up on the side faces, the up face with -Z at its top
// and the down face with +Z), so that its picture is that face as the cube stores it.
Matrix CubeFaceView(const Point3& eye, int face);

// The current pass (none before the device makes its default pass).
RenderPass* CurrentPass();

// The pass's viewport (pixels) and, with its view-projection, its screen view: what the
// projections to its picture and the screen bounds of what it draws take.
ViewRect ViewRectOf(const RenderPass& pass);
ScreenView ScreenViewOf(const RenderPass& pass);

// Puts the pass current at its construction back when it ends, on every way out.
class RenderPassScope {
 public:
  RenderPassScope();
  ~RenderPassScope();
  RenderPassScope(const RenderPassScope&) = delete;
  RenderPassScope& operator=(const RenderPassScope&) = delete;

 private:
  RenderPass* saved_;
};

// Makes a pass current for reading alone, with no device call (no viewport, no constant
// upload), and puts the pass current before back the same way on every way out. Work between
// frames that measures on the screen through the current pass, such as picking, sees the view's
// camera this way; nothing may draw inside it.
class CurrentPassForReading {
 public:
  explicit CurrentPassForReading(RenderPass* pass);
  ~CurrentPassForReading();
  CurrentPassForReading(const CurrentPassForReading&) = delete;
  CurrentPassForReading& operator=(const CurrentPassForReading&) = delete;

 private:
  RenderPass* saved_;
};

// Owns a pass made for a nested render; when it ends it applies the pass that was current
// before (unless that is the owned one) and deletes the owned pass.
class RenderPassHolder {
 public:
  explicit RenderPassHolder(RenderPass* owned);
  ~RenderPassHolder();
  RenderPassHolder(const RenderPassHolder&) = delete;
  RenderPassHolder& operator=(const RenderPassHolder&) = delete;
  RenderPass* Get() const { return owned_; }

 private:
  RenderPass* owned_;
  RenderPass* previous_;
};

// The shader-table index an item of a material's shader index uses in a pass of that kind and
// mask, or -1 when it draws nothing there.
int MapMaterialTypeToShader(int materialShader, int kind, uint32_t mask);

}  // namespace caldrix
