#include "photo/photocamerapicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "foundation/math/angles.h"
#include "foundation/math/colorbytes.h"
#include "library/offscreenrender.h"
#include "persist/settings.h"
#include "photo/backpicture.h"
#include "photo/photolight.h"
#include "photo/photoobject.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/framerender.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// The plan's shape shader, which pictures over the photograph share.
constexpr int kCameraPicturePlanShader = 95;
// The photograph's resolution is matched, within these limits (pixels per frame inch).
constexpr float kMinPixelsPerInch = 1.0f;
constexpr float kMaxPixelsPerInch = 16.0f;
constexpr float kDefaultPixelsPerInch = 4.0f;
// Each picture pixel is the average of this many rendered pixels across and down: the
// transparent pass has no anti-aliasing of its own.
constexpr int kSupersample = 2;
// A pass of the lit drawing alone, without sky or ground, on a transparent background; its
// colours are linear.
constexpr uint32_t kCameraPictureMask = 0x400;
constexpr float kCameraPictureNear = 6.0f;
constexpr float kCameraPictureFar = 48000.0f;
// The hour whose sun and sky light the photograph's models, and the hour the night's lights
// (those switched by the hour, of an embedded design) take.
constexpr float kDayHour = 12.0f;
constexpr float kNightHour = 23.0f;

// The drawing alone, lit by the photo lights and shading itself in the sun: its own shadow
// casters, so that nothing else of the design (standing elsewhere) shades it.
class CameraPictureItems : public RenderItems {
 public:
  CameraPictureItems(const Object* self, const std::function<void()>& queue, const Box3& box)
      : self_(self), queue_(queue), box_(box) {
    castsShadows = true;
  }
  void Queue() override {
    queue_();
    PhotoLight::QueuePhotoLightSources(self_);
  }
  void QueueDepth() override { queue_(); }
  Box3 GetBox() const override { return box_; }

 private:
  const Object* self_;
  const std::function<void()>& queue_;
  Box3 box_;
};

// A linear channel as the sRGB byte pictures hold.
uint8_t EncodeSrgb(float linear) {
  static const std::array<uint8_t, 4096> table = [] {
    std::array<uint8_t, 4096> t{};
    for (size_t i = 0; i < t.size(); ++i) {
      const double c = static_cast<double>(i) / static_cast<double>(t.size() - 1);
      const double s = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
      t[i] = static_cast<uint8_t>(std::lround(std::clamp(s, 0.0, 1.0) * 255.0));
    }
    return t;
  }();
  const float c = std::clamp(linear, 0.0f, 1.0f);
  return table[static_cast<size_t>(c * static_cast<float>(table.size() - 1) + 0.5f)];
}

// The rendered picture shrunk by the supersampling, colours averaged by their coverage and
// encoded as sRGB.
ScratchImage Downsample(const ScratchImage& rendered, int width, int height) {
  ScratchImage out;
  if (!out.Initialize(pixelformat::kR8G8B8A8Unorm, static_cast<uint32_t>(width),
                      static_cast<uint32_t>(height)))
    return out;
  const std::span<const uint8_t> in = rendered.Level(0);
  const size_t inWidth = rendered.width();
  std::span<uint8_t> pixels = out.Level(0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float sum[3] = {0.0f, 0.0f, 0.0f};
      float coverage = 0.0f;
      for (int sy = 0; sy < kSupersample; ++sy) {
        for (int sx = 0; sx < kSupersample; ++sx) {
          const size_t at = ((static_cast<size_t>(y * kSupersample + sy)) * inWidth +
                             static_cast<size_t>(x * kSupersample + sx)) *
                            4;
          const float a = static_cast<float>(in[at + 3]) / 255.0f;
          for (int c = 0; c < 3; ++c) sum[c] += static_cast<float>(in[at + c]) / 255.0f * a;
          coverage += a;
        }
      }
      uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4];
      const float samples = static_cast<float>(kSupersample * kSupersample);
      for (int c = 0; c < 3; ++c) p[c] = coverage > 0.0f ? EncodeSrgb(sum[c] / coverage) : 0;
      p[3] = static_cast<uint8_t>(std::lround(std::clamp(coverage / samples, 0.0f, 1.0f) * 255.0f));
    }
  }
  return out;
}

float PhotoPixelsPerInch() {
  const BackPicture* photo = PhotoObject::Photo();
  const Texture* texture = photo ? photo->GetTexture() : nullptr;
  if (!texture || texture->logicalHeight == 0) return kDefaultPixelsPerInch;
  return std::clamp(static_cast<float>(texture->logicalHeight) / BackPicture::kFrameDepth,
                    kMinPixelsPerInch, kMaxPixelsPerInch);
}

}  // namespace

PhotoCameraPicture::PhotoCameraPicture() = default;
PhotoCameraPicture::~PhotoCameraPicture() = default;

void PhotoCameraPicture::Reset() {
  texture_.Reset();
  geom_.reset();
  rect_ = drawn_ = Box3{};
  alpha_.clear();
  width_ = height_ = 0;
  brightness_ = 0.0f;
  made_ = false;
}

bool PhotoCameraPicture::Refresh(const PhotoCamera& camera, const Box3& worldBox, uint64_t revision,
                                 const Object* self, const std::function<void()>& queue) {
  const Settings* settings = Settings::Global();
  Inputs inputs;
  inputs.revision = revision;
  inputs.camera = camera.values();
  inputs.frameWidth = camera.frameWidth();
  inputs.pixelsPerInch = PhotoPixelsPerInch();
  inputs.rect = camera.FrameBoxOf(worldBox);
  inputs.timeOfDay = settings && settings->PhotoTimeOfDay == 1 ? 1 : 0;
  inputs.ambient = BackPicture::LightingColour();
  inputs.lightsOn = PhotoLight::LightsOn();
  inputs.lightsRevision = PhotoLight::LightsRevision();
  if (settings) {
    const std::array<float, 2>& angles =
        inputs.timeOfDay == 1 ? settings->PhotoShadowAngles1 : settings->PhotoShadowAngles0;
    inputs.sunAngles[0] = angles[0];
    inputs.sunAngles[1] = angles[1];
  }
  if (made_ && inputs == inputs_) return false;
  inputs_ = inputs;
  made_ = true;
  texture_.Reset();
  alpha_.clear();
  rect_ = drawn_ = Box3{};
  width_ = height_ = 0;
  if (inputs.rect.IsEmpty()) return false;

  // Square pixels of about the photograph's size; a large drawing is rendered coarser.
  Box3 rect = inputs.rect;
  float ppi = inputs.pixelsPerInch;
  const float largest = std::max(rect.maxX - rect.minX, rect.maxZ - rect.minZ);
  ppi = std::min(ppi, static_cast<float>(kMaxSide) / largest);
  const int width = std::max(2, static_cast<int>(std::ceil((rect.maxX - rect.minX) * ppi)));
  const int height = std::max(2, static_cast<int>(std::ceil((rect.maxZ - rect.minZ) * ppi)));
  rect.maxX = rect.minX + static_cast<float>(width) / ppi;
  rect.minZ = rect.maxZ - static_cast<float>(height) / ppi;

  RenderPassParams params;
  params.kind = kPassPerspective;
  params.mask = kCameraPictureMask;
  params.camera.view = camera.View();
  params.camera.world = MatrixInverse(params.camera.view);
  params.projection = camera.Projection(rect.minX, rect.minZ, rect.maxX, rect.maxZ,
                                        kCameraPictureNear, kCameraPictureFar);
  params.fieldOfView = 2.0f * std::atan2(0.5f * (rect.maxZ - rect.minZ), camera.FocalLength());
  params.nearPlane = kCameraPictureNear;
  params.farPlane = kCameraPictureFar;
  // Lit as the photograph is shown: the day's sun and sky in the photograph's lighting
  // colour (the night's is a dim one), and at night the photo lights on top.
  const float hour = inputs.timeOfDay == 1 ? kNightHour : kDayHour;
  // The shadow angles are kept as (about y, about x): the sun's heading and height.
  RenderPassOptions options = HourLitOptions(kDayHour, inputs.sunAngles[1], inputs.sunAngles[0]);
  const Float4 tint = ColourFloats(inputs.ambient, 1.0f);
  const float channels[3] = {LinearChannel(tint.x), LinearChannel(tint.y), LinearChannel(tint.z)};
  for (int c = 0; c < 3; ++c) {
    options.colour1[c] *= channels[c];
    options.colour2[c] *= channels[c];
  }
  // The sun's shadows are what lets the sun in at all (the lighting reads their mask).
  options.passSwitches = kEffectSunShadows;
  params.options = &options;

  ScratchImage rendered;
  {
    StillWind still;
    CameraPictureItems items(self, queue, worldBox);
    rendered = RenderOffscreen(params, width * kSupersample, height * kSupersample, &items, 0u,
                               [hour](RenderPass& pass) { pass.timeOfDay = hour; });
  }
  if (rendered.IsEmpty()) return false;
  ScratchImage picture = Downsample(rendered, width, height);
  if (picture.IsEmpty()) return false;

  const std::span<const uint8_t> pixels = picture.Level(0);
  alpha_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  double brightness = 0.0;
  size_t drawn = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      const uint8_t a = p[3];
      alpha_[static_cast<size_t>(y) * width + x] = a;
      if (a < kCoveredAlpha) continue;
      brightness += (p[0] + p[1] + p[2]) / (3.0 * 255.0);
      ++drawn;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  width_ = width;
  height_ = height;
  brightness_ = drawn > 0 ? static_cast<float>(brightness / static_cast<double>(drawn)) : 0.0f;
  rect_ = rect;
  if (x1 >= x0) {
    drawn_.AddPoint({rect.minX + static_cast<float>(x0) / ppi, 0.0f,
                     rect.maxZ - static_cast<float>(y1 + 1) / ppi});
    drawn_.AddPoint({rect.minX + static_cast<float>(x1 + 1) / ppi, 0.0f,
                     rect.maxZ - static_cast<float>(y0) / ppi});
  }
  texture_.Set(CreateTempTexture(std::move(picture), kTexUncompressed | kTexHasAlpha));
  return true;
}

bool PhotoCameraPicture::Covers(float x, float z) const {
  if (alpha_.empty() || rect_.IsEmpty()) return false;
  const float u = (x - rect_.minX) / (rect_.maxX - rect_.minX);
  const float v = (rect_.maxZ - z) / (rect_.maxZ - rect_.minZ);
  if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f)) return false;
  return AlphaAt(static_cast<int>(u * static_cast<float>(width_)),
                 static_cast<int>(v * static_cast<float>(height_))) >= kCoveredAlpha;
}

uint8_t PhotoCameraPicture::AlphaAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha_.empty()) return 0;
  return alpha_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void PhotoCameraPicture::Draw(const Box3& at, float planDepth) {
  RenderPass* pass = CurrentPass();
  if (!pass || pass->kind != kPassPlan || !texture_ || at.IsEmpty()) return;
  auto* shapes = dynamic_cast<PlanGeomShader*>(GetShader(kCameraPicturePlanShader));
  if (!shapes) return;
  if (!geom_ || !(geomRect_ == at)) {
    const PictureArea area = GetPictureArea(texture_.get());
    // The picture's top row along the rectangle's far side.
    const float vertices[4][5] = {{at.minX, 0.0f, at.maxZ, area.u0, area.v0},
                                  {at.maxX, 0.0f, at.maxZ, area.u1, area.v0},
                                  {at.maxX, 0.0f, at.minZ, area.u1, area.v1},
                                  {at.minX, 0.0f, at.minZ, area.u0, area.v1}};
    const uint32_t indices[6] = {0, 2, 1, 0, 3, 2};
    geom_ = std::make_shared<PlanShapeRenderGeom>(vertices, 4, indices, 6);
    geomRect_ = at;
  }
  shapes->AddItem(geom_, ReadyTextureView(texture_.get()), {1.0f, 1.0f, 1.0f, 1.0f},
                  Matrix::Identity, kPlanDepthOff, planDepth);
}

}  // namespace caldrix
