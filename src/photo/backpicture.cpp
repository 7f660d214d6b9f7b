#include "photo/backpicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/log.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/matrix.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "persist/settings.h"
#include "photo/photocamera.h"
#include "render/device/renderpass.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/terrain/tileshaders.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// Texture flags of the photograph: fitted into a power-of-two canvas (shrunk to 8192 pixels
// when larger) and never block-compressed, so the photo keeps its detail.
constexpr uint32_t kBackPictureLoadFlags = kTexFitPow2 | kTexUncompressed;
// The shader-table entry of the plan view's photo (opaque, under everything).
constexpr int32_t kPlanPhotoBackShader = 98;
// Lot limits of the terrain, in inches.
constexpr float kMinLotSide = 32.0f;
constexpr float kMaxLotSide = 36000.0f;

uint32_t PhotoColourOf(const Settings* settings) {
  if (!settings) return 0xFFFFFFFFu;
  return settings->PhotoTimeOfDay == 1 ? settings->PhotoAmbientColor1
                                       : settings->PhotoAmbientColor0;
}

}  // namespace

BackPicture::BackPicture() = default;

BackPicture::~BackPicture() {
  if (GetSkyInputs().picture == &backdrop_) GetSkyInputs().picture = nullptr;
}

uint32_t BackPicture::LightingColour() { return PhotoColourOf(Settings::Global()); }

float BackPicture::FrameWidthOf(float aspect) {
  if (!std::isfinite(aspect) || aspect <= 0.0f) aspect = 1.0f;
  return std::clamp(aspect * kFrameDepth, kMinLotSide, kMaxLotSide);
}

float BackPicture::FrameWidth() const { return FrameWidthOf(aspect_); }

BackPicture::LoadResult BackPicture::LoadCurrentPicture(const Settings& settings, bool reload) {
  return LoadPicture(settings.BackPicTex, reload);
}

BackPicture::LoadResult BackPicture::LoadPicture(std::string_view path, bool reload) {
  LoadResult result = LoadResult::kLoaded;
  Texture* texture = nullptr;
  if (!path.empty()) {
    texture = caldrix::GetTexture(path, kBackPictureLoadFlags | (reload ? kTexReload : 0u));
    if (!texture) return LoadResult::kNoRegistries;
    if (!(texture->loadFlags & kTexFromFile)) {
      LogMessage("Background picture %s could not be read; the default picture is shown",
                 std::string(path).c_str());
      result = LoadResult::kUnreadable;
      texture = nullptr;
    }
  }
  std::string loaded(path);
  if (!texture) {
    texture = caldrix::GetTexture(kDefaultPicturePath, kBackPictureLoadFlags);
    if (!texture) return LoadResult::kNoRegistries;
    loaded = std::string(kDefaultPicturePath);
    if (!(texture->loadFlags & kTexFromFile)) result = LoadResult::kNoDefault;
  }
  texture_ = ResRef<Texture>(texture);
  loadedPath_ = std::move(loaded);
  aspect_ = texture->logicalHeight > 0 ? static_cast<float>(texture->logicalWidth) /
                                             static_cast<float>(texture->logicalHeight)
                                       : 1.0f;
  if (!std::isfinite(aspect_) || aspect_ <= 0.0f) aspect_ = 1.0f;
  builtTexture_ = nullptr;
  return result;
}

void BackPicture::ContentUv(float& u0, float& v0, float& u1, float& v1) const {
  u0 = v0 = 0.0f;
  u1 = v1 = 1.0f;
  const Texture* texture = texture_.get();
  if (!texture || texture->width == 0 || texture->height == 0) return;
  // A picture padded to a power-of-two canvas sits in its centre.
  const uint32_t logicalW = std::min(texture->logicalWidth, texture->width);
  const uint32_t logicalH = std::min(texture->logicalHeight, texture->height);
  if (logicalW == 0 || logicalH == 0) return;
  const float x0 = static_cast<float>(texture->width / 2 - logicalW / 2);
  const float y0 = static_cast<float>(texture->height / 2 - logicalH / 2);
  u0 = x0 / static_cast<float>(texture->width);
  v0 = y0 / static_cast<float>(texture->height);
  u1 = (x0 + static_cast<float>(logicalW)) / static_cast<float>(texture->width);
  v1 = (y0 + static_cast<float>(logicalH)) / static_cast<float>(texture->height);
}

Matrix BackPicture::GroundUvMatrix() const {
  float u0, v0, u1, v1;
  ContentUv(u0, v0, u1, v1);
  Matrix m;
  m.m[0][0] = (u1 - u0) / FrameWidth();
  m.m[1][0] = 0.0f;
  m.m[2][0] = 0.0f;
  m.m[3][0] = u0;
  m.m[0][1] = 0.0f;
  m.m[1][1] = 0.0f;
  m.m[2][1] = -(v1 - v0) / kFrameDepth;
  m.m[3][1] = v1;
  return m;
}

void BackPicture::BuildPlanMesh(uint32_t colour) {
  const float w = FrameWidth();
  const float d = kFrameDepth;
  float u0, v0, u1, v1;
  ContentUv(u0, v0, u1, v1);
  const Point3 up{0.0f, 1.0f, 0.0f};
  // The picture's top edge lies along the far side of the lot (z = depth).
  const std::vector<MeshVertex> vertices = {
      {{0.0f, 0.0f, d}, up, u0, v0},
      {{w, 0.0f, d}, up, u1, v0},
      {{w, 0.0f, 0.0f}, up, u1, v1},
      {{0.0f, 0.0f, 0.0f}, up, u0, v1},
  };
  const std::vector<int32_t> indices = {0, 2, 1, 0, 3, 2};
  auto material = std::make_shared<Material>(Material::FromColor(
      ColourFloats(colour, 1.0f), texture_.get(), 0, kPlanPhotoBackShader, false));
  material->cull = false;
  material->clamp = true;
  planMesh_ = Mesh::Create(std::move(material), indices, vertices);
  builtWidth_ = w;
  builtColour_ = colour;
  builtTexture_ = texture_.get();
}

void BackPicture::StandUpright(RenderPass& pass, uint32_t colour) {
  const PhotoCamera camera(
      Settings::Global() ? PhotoCameraValues::Of(*Settings::Global()) : PhotoCameraValues{},
      FrameWidth(), kFrameDepth);
  // The unit square to the frame (x across, y up), then the frame stood up in front of the eye.
  Matrix square;
  square.m[0][0] = FrameWidth();
  square.m[1][1] = 0.0f;
  square.m[1][2] = kFrameDepth;
  square.m[2][1] = 1.0f;
  square.m[2][2] = 0.0f;
  backdrop_.placement = MatrixProduct(square, camera.BackdropMatrix(kBackdropDistance));
  backdrop_.texture = texture_->view;
  ContentUv(backdrop_.u0, backdrop_.v0, backdrop_.u1, backdrop_.v1);
  // Half a texel in from the content's edges: the padding around it never blends in.
  if (texture_->width > 0 && texture_->height > 0) {
    const float du = 0.5f / static_cast<float>(texture_->width);
    const float dv = 0.5f / static_cast<float>(texture_->height);
    backdrop_.u0 += du;
    backdrop_.u1 -= du;
    backdrop_.v0 += dv;
    backdrop_.v1 -= dv;
  }
  const Float4 tint = ColourFloats(colour, 1.0f);
  const auto channel = [](float c) {
    return static_cast<uint32_t>(std::lround(std::clamp(LinearChannel(c), 0.0f, 1.0f) * 255.0f));
  };
  backdrop_.colour = channel(tint.x) | channel(tint.y) << 8 | channel(tint.z) << 16 | 0xFF000000u;
  GetSkyInputs().picture = &backdrop_;
  // The photograph shows its own ground up to its horizon.
  pass.horizon = false;
}

void BackPicture::PlaceQuad() {
  if (!texture_) {
    if (LoadPicture({}) == LoadResult::kNoRegistries) return;
  }
  // A picture loaded before the render device existed gets its GPU texture (and with it its
  // final padded size) now.
  const bool hadView = texture_->view != nullptr;
  ReadyTextureView(texture_.get());
  const uint32_t colour = PhotoColourOf(Settings::Global());
  RenderPass* pass = CurrentPass();
  if (pass && pass->kind != kPassPlan) {
    if (pass->kind != kPassDepthOnly && texture_->view) StandUpright(*pass, colour);
    return;
  }
  if (!planMesh_ || builtTexture_ != texture_.get() || builtWidth_ != FrameWidth() ||
      builtColour_ != colour || hadView != (texture_->view != nullptr))
    BuildPlanMesh(colour);
  if (!pass) return;
  // The plan's photograph is drawn without a depth test over whatever came before it, so it
  // goes in the list drawn before all others. Left unsorted it would share its list with the
  // opaque models, which are filed there by their materials' batch keys rather than in the
  // order they were queued, and would cover every model filed before it.
  DrawMesh(*planMesh_, nullptr, nullptr, nullptr, Matrix::Identity, kPlanFirst);
}

}  // namespace caldrix
