#include "app/appsky.h"

#include <array>
#include <vector>

#include "persist/superfilemgr.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace {

constexpr std::string_view kWhitePath = "data\\default\\default_white.dds";
// The dome: a sphere around the eye, well inside the far plane.
constexpr int kRings = 24;
constexpr int kSegments = 48;
constexpr float kDomeRadius = 30000.0f;

const platform::gpu::View* ViewOf(const ResRef<Texture>& texture) {
  return texture.get() ? texture.get()->view.get() : nullptr;
}

std::unique_ptr<MeshRenderGeom> MakeDome() {
  std::vector<GpuMeshVertex> vertices;
  std::vector<uint32_t> indices;
  BuildDomeSphere(kDomeRadius, kRings, kSegments, vertices, indices);
  return std::make_unique<MeshRenderGeom>(vertices.data(), static_cast<int>(vertices.size()),
                                          indices.data(), static_cast<int>(indices.size()), nullptr,
                                          nullptr, nullptr, false);
}

}  // namespace

AppSky::AppSky() = default;
AppSky::~AppSky() = default;

std::string AppSky::MoonPath(int moonStyle) {
  static constexpr std::array<const char*, 6> kFiles = {"moon_1_8.dds",  "moon_1_4.dds",
                                                        "moon_1_2.dds",  "moon_3_4.dds",
                                                        "moon_full.dds", "moon_harvest.dds"};
  if (moonStyle < 1 || moonStyle > 6) return {};
  return std::string("data\\sky\\") + kFiles[static_cast<size_t>(moonStyle - 1)];
}

float AppSky::GetDomeState(const std::string& style, float, SkyDomeState* state) {
  if (!white_.get()) white_.Set(GetTexture(kWhitePath, 0));
  if (style != style_) {
    style_ = style;
    picture_.Reset();
    SuperFileMgr* files = GetSuperFileMgr();
    if (!style.empty() && files && files->Exists(style)) picture_.Set(GetTexture(style, 0));
  }
  const platform::gpu::View* white = ViewOf(white_);
  const platform::gpu::View* picture = ViewOf(picture_);
  state->states = {Matrix(), Matrix()};
  state->blend = 0.0f;
  if (!picture) {
    // No style, or its picture is missing: the empty style.
    state->textures = {white, white, white, white};
    state->colours = {0u, 0u};
    return 0.0f;
  }
  state->textures = {picture, picture, white, white};
  state->colours = {0x00FFFFFFu, 0x00FFFFFFu};
  return 0.0f;
}

const platform::gpu::View* AppSky::GetMoonTexture(int moonStyle) {
  if (moonStyle != moonStyle_) {
    moonStyle_ = moonStyle;
    moon_.Reset();
    const std::string path = MoonPath(moonStyle);
    SuperFileMgr* files = GetSuperFileMgr();
    if (!path.empty() && files && files->Exists(path)) moon_.Set(GetTexture(path, 0));
  }
  return ViewOf(moon_);
}

const RenderGeom* AppSky::GetDomeGeometry() {
  if (!dome_) dome_ = MakeDome();
  return dome_.get();
}

void AppSky::DrawLensFlare() {
  auto* query = dynamic_cast<SunQueryShader*>(GetShader(kShaderSunQuery));
  const RenderPass* pass = CurrentPass();
  if (!query || !pass || !query->IsEnabled()) return;
  uint64_t samples = 0;
  if (sunQuery_.TryGetResult(&samples)) visibleSunSamples = samples;
  // The sun's disc far out along the light, a hundredth of its distance across.
  const float distance = 0.9f * pass->farPlane;
  query->AddQuery(&sunQuery_, distance, distance * 0.01f);
}

}  // namespace caldrix
