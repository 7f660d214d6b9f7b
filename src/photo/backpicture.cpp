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
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/terrain/tileshaders.h"
#include "render/textures/texture.h"
#include "terrain/terrain.h"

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
  auto material = std::make_shared<Material>(
      Material::FromColor(ShaderColour(colour), texture_.get(), 0, kPlanPhotoBackShader, false));
  material->cull = false;
  material->clamp = true;
  planMesh_ = Mesh::Create(std::move(material), indices, vertices);
  builtWidth_ = w;
  builtColour_ = colour;
  builtTexture_ = texture_.get();
}

void BackPicture::LayOnGround(const RenderPass& pass, uint32_t colour) {
  // A depth-only pass, or one without the ground, has nothing for the picture to lie on.
  if (pass.kind == kPassDepthOnly || (pass.mask & kRenderNoGround)) return;
  Terrain* terrain = Terrain::Current();
  TileRegionShader* layers = TileRegionShaderOfPass();
  if (!terrain || !layers || !texture_->view) return;
  const TerrainGrid& grid = terrain->Grid();
  if (!grid.IsBuilt() || grid.TileSizeX() <= 0.0f || grid.TileSizeZ() <= 0.0f) return;
  // Which tiles the pass shows, and at which level of detail, the terrain settles when it draws
  // its own tiles, after this; the picture must lie on exactly those tiles: the ground's tiles
  // and the areas over them test their depth against the picture's.
  terrain->UpdateTileLevels(pass.frustum);
  TileRegionLayer layer;
  StoreUvRows(GroundUvMatrix(), layer.textureRows);
  const Float4 tint = ShaderColour(colour);
  layer.tint[0] = LinearChannel(tint.x);
  layer.tint[1] = LinearChannel(tint.y);
  layer.tint[2] = LinearChannel(tint.z);
  layer.colour = texture_->view;
  // A picture that fills its canvas edge to edge has no padding between its opposite edges: a
  // wrapping sampler would blend them along the lot's sides.
  layer.clampColour = true;
  // The tiles the frame reaches (the lot is the frame; a picture just swapped may be smaller
  // for a frame until the lot follows it).
  terrain->QueueLayerOnTiles(*layers, layer, 0, 0,
                             static_cast<int32_t>(std::ceil(FrameWidth() / grid.TileSizeX())) - 1,
                             static_cast<int32_t>(std::ceil(kFrameDepth / grid.TileSizeZ())) - 1);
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
    // Queued first in each tile, the picture stands in for the tile's base (which then finds
    // its depth taken) and the ground areas queued after it are blended over it.
    LayOnGround(*pass, colour);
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
