#include "photo/backpicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/log.h"
#include "foundation/math/matrix.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "persist/settings.h"
#include "render/device/renderpass.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/plan/planshader.h"
#include "render/textures/texture.h"
#include "terrain/terrain.h"

namespace caldrix {

namespace {

// Texture flags of the photograph: fitted into a power-of-two canvas (shrunk to 8192 pixels
// when larger) and never block-compressed, so the photo keeps its detail.
constexpr uint32_t kBackPictureLoadFlags = kTexFitPow2 | kTexUncompressed;
// The shader-table entry of the plan view's photo (opaque, under everything).
constexpr int32_t kPlanPhotoBackShader = 98;
// The ground quad of the 3D views floats this far above the flat ground so that the terrain
// does not cover it.
constexpr float kGroundLift = 0.05f;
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
BackPicture::~BackPicture() = default;

uint32_t BackPicture::LightingColour() { return PhotoColourOf(Settings::Global()); }

Float4 BackPicture::ShaderColour(uint32_t packed) {
  return {static_cast<float>(packed & 0xFF) / 255.0f,
          static_cast<float>((packed >> 8) & 0xFF) / 255.0f,
          static_cast<float>((packed >> 16) & 0xFF) / 255.0f, 1.0f};
}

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

void BackPicture::BuildMeshes(uint32_t colour) {
  const float w = FrameWidth();
  const float d = kFrameDepth;
  float u0, v0, u1, v1;
  ContentUv(u0, v0, u1, v1);
  const Point3 up{0.0f, 1.0f, 0.0f};
  // The picture's top edge lies along the far side of the lot (z = depth).
  for (int index = 0; index < 2; ++index) {
    const float y = index == 0 ? 0.0f : kGroundLift;
    const std::vector<MeshVertex> vertices = {
        {{0.0f, y, d}, up, u0, v0},
        {{w, y, d}, up, u1, v0},
        {{w, y, 0.0f}, up, u1, v1},
        {{0.0f, y, 0.0f}, up, u0, v1},
    };
    const std::vector<int32_t> indices = {0, 2, 1, 0, 3, 2};
    const int32_t shader = index == 0 ? kPlanPhotoBackShader : kMeshShader;
    auto material = std::make_shared<Material>(
        Material::FromColor(ShaderColour(colour), texture_.get(), 0, shader, false));
    material->cull = false;
    material->clamp = true;
    meshes_[index] = Mesh::Create(std::move(material), indices, vertices);
  }
  builtWidth_ = w;
  builtColour_ = colour;
  builtTexture_ = texture_.get();
}

const Mesh* BackPicture::QuadMesh(int index) const {
  return index == 0 || index == 1 ? meshes_[index].get() : nullptr;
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
  if (!meshes_[0] || builtTexture_ != texture_.get() || builtWidth_ != FrameWidth() ||
      builtColour_ != colour || hadView != (texture_->view != nullptr))
    BuildMeshes(colour);
  RenderPass* pass = CurrentPass();
  if (!pass) return;
  const int index = pass->kind == kPassPlan ? 0 : 1;
  // The plan's photograph is drawn without a depth test over whatever came before it, so it
  // goes in the list drawn before all others. Left unsorted it would share its list with the
  // opaque models, which are filed there by their materials' batch keys rather than in the
  // order they were queued, and would cover every model filed before it.
  if (meshes_[index])
    DrawMesh(*meshes_[index], nullptr, nullptr, nullptr, Matrix::Identity,
             index == 0 ? kPlanFirst : kUnsortedInstanceable);
}

}  // namespace caldrix
