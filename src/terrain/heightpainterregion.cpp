/*
 * Holds the paint of a stroke as a pixel grid and shows it over the ground. InitFromPainter must
 * come first, as it sizes the pixels and stores the mapping from world to grid; ResetMask then
 * prepares a stroke and StampBrush adds to it. These three only mark the GPU picture stale. Draw
 * uploads it when next needed and picks the plan or the 3D fill by the kind of pass. The painter
 * itself is only read here.
 */
#include "terrain/heightpainterregion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "mesh/plangeometry.h"
#include "objects/controlcreator.h"
#include "platform/gpu.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/textureviews.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/terrain/tileshaders.h"
#include "terrain/heightpainter.h"
#include "terrain/terrain.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr int kShaderPlanShape = 95;
// The paint shows half covering what lies under it.
constexpr float kPaintOpacity = 0.5f;

// The paint picture on the GPU, kept alive by the view handed out.
struct PaintTexture {
  // Declared before the view so that the view is destroyed first, members being destroyed in
  // reverse order.
  gpu::Texture texture;
  gpu::View view;
};

class CreatorHeightPainterRegion : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new HeightPainterRegion(handle); }
  int32_t GetTypeId() const override { return HeightPainterRegion::TypeId; }
  const char* GetTypeName() const override { return "HeightPainterRegion"; }
  void BuildPropTemplate() override {}
};

}  // namespace

ControlCreator& GetCreatorHeightPainterRegion() {
  // Built on the first call; later calls return the same creator.
  static CreatorHeightPainterRegion creator;
  return creator;
}

HeightPainterRegion::HeightPainterRegion(const ObjectRef& handle) : Object(handle) {
  // A scratch object of the painting tool: never saved, picked or listed.
  flags = kObjectFlags;
}

HeightPainterRegion::~HeightPainterRegion() = default;

void HeightPainterRegion::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name = GetTypeName();
  textId = 0;
}

void HeightPainterRegion::InitFromPainter(const HeightPainter& painter) {
  width = painter.gridWidth;
  height = painter.gridHeight;
  // A negative grid size counts as zero, which leaves no pixels.
  pixels.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), kColour);
  // Two sample points give an offset and a scale for each axis. If world x 0 maps to -2 and x 1 to
  // -1.98, the scale is 0.02, and x 125 maps to -2 + 125 * 0.02 = 0.5, the middle of the grid.
  const Point2 origin = painter.WorldToGrid({0.0f, 0.0f, 0.0f});
  const Point2 unit = painter.WorldToGrid({1.0f, 0.0f, 1.0f});
  invSpanX_ = unit.x - origin.x;
  invSpanZ_ = unit.y - origin.y;
  originX_ = origin.x;
  originZ_ = origin.y;
  minX_ = painter.bounds.minX;
  minZ_ = painter.bounds.minZ;
  maxX_ = painter.bounds.maxX;
  maxZ_ = painter.bounds.maxZ;
  // Both are dropped because they were built for the former grid size and rectangle; Draw makes
  // them again.
  texture_.reset();
  planGeom_.reset();
  textureStale_ = true;
}

void HeightPainterRegion::ResetMask(const HeightPainter* painter) {
  if (painter) eraseMode = painter->brushMode == HeightPainter::kModeErase;
  textureStale_ = true;
  // Erasing starts from the existing paint: an amount of 128 gives the texel 0x80FFA040. If the
  // mask does not match the pixel count, the stroke starts unpainted even in erase mode.
  if (painter && eraseMode && painter->mask.size() == pixels.size()) {
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = (static_cast<uint32_t>(painter->mask[i]) << 24) | kColour;
    return;
  }
  std::fill(pixels.begin(), pixels.end(), kColour);
}

void HeightPainterRegion::StampBrush(const HeightPainterBrush& brush, const Point3& point,
                                     int32_t dirty[4]) {
  if (width <= 0 || height <= 0 || brush.width <= 0 || brush.height <= 0) return;
  const float u = originX_ + point.x * invSpanX_;
  const float v = originZ_ + point.z * invSpanZ_;
  const float fx = std::round(static_cast<float>(width) * u);
  const float fz = std::round(static_cast<float>(height) * v);
  // Far off the grid: nothing to stamp (and no integer overflow).
  if (!(std::fabs(fx) < 1e7f) || !(std::fabs(fz) < 1e7f)) return;
  // From here the stamp's top left corner may lie off the grid. A brush 9 wide centred on column 2
  // gets left = 2 - 4 = -2, so startCol becomes 2 and its columns 2 to 8 land on grid columns 0 to
  // 6.
  int32_t left = static_cast<int32_t>(fx) - brush.width / 2;
  int32_t top = static_cast<int32_t>(fz) - brush.height / 2;
  int32_t startCol = 0;
  int32_t startRow = 0;
  if (left < 0) startCol = -left;
  if (top < 0) startRow = -top;
  // Past this test at least one brush texel lies on the grid, so the clamped dirty rectangle
  // cannot come out empty.
  if (left >= width || top >= height || startCol >= brush.width || startRow >= brush.height) return;
  const int32_t stamp[4] = {left, top, left + brush.width, top + brush.height};
  // An empty rectangle is replaced, not widened: joining {0, 0, 0, 0} with a stamp at {40, 50, 49,
  // 59} would wrongly take in everything from the grid's corner.
  if (dirty[0] >= dirty[2] || dirty[1] >= dirty[3]) {
    std::copy(stamp, stamp + 4, dirty);
  } else {
    dirty[0] = std::min(dirty[0], stamp[0]);
    dirty[1] = std::min(dirty[1], stamp[1]);
    dirty[2] = std::max(dirty[2], stamp[2]);
    dirty[3] = std::max(dirty[3], stamp[3]);
  }
  dirty[0] = std::clamp(dirty[0], 0, width);
  dirty[2] = std::clamp(dirty[2], 0, width);
  dirty[1] = std::clamp(dirty[1], 0, height);
  dirty[3] = std::clamp(dirty[3], 0, height);
  textureStale_ = true;
  for (int32_t row = startRow; row < brush.height && top + row < height; ++row) {
    for (int32_t col = startCol; col < brush.width && left + col < width; ++col) {
      const int32_t s = brush.alpha[static_cast<size_t>(row) * brush.width + col];
      uint32_t& texel = pixels[static_cast<size_t>(top + row) * width + left + col];
      const int32_t a = static_cast<int32_t>(texel >> 24);
      // Worked out in signed integers so that the amount stops at its limits instead of wrapping:
      // 200 + 100 gives 255, and when erasing 30 - 50 gives 0.
      const int32_t next = eraseMode ? std::max(a - s, 0) : std::min(a + s, 255);
      texel = (static_cast<uint32_t>(next) << 24) | (texel & 0x00FFFFFFu);
    }
  }
  // Erasing can only lower the amounts, so it cannot bring paint to the border.
  if (eraseMode) return;
  // The painting never reaches the grid's border, so the painter meets the ground there.
  for (int32_t x = 0; x < width; ++x) {
    // The whole border is cleared after each stamp, since the loop above may just have painted on
    // it.
    pixels[static_cast<size_t>(x)] = 0;
    pixels[static_cast<size_t>(height - 1) * width + x] = 0;
  }
  for (int32_t z = 0; z < height; ++z) {
    pixels[static_cast<size_t>(z) * width] = 0;
    pixels[static_cast<size_t>(z) * width + width - 1] = 0;
  }
}

Box3 HeightPainterRegion::GetBox3() {
  if (width < 2 || height < 2) return Box3{};
  constexpr float kGroundReach = 100000.0f;
  return Box3{minX_, -kGroundReach, minZ_, maxX_, kGroundReach, maxZ_};
}

void HeightPainterRegion::UploadMask() {
  // Cleared before the attempt, so a failed upload is not repeated every frame but waits until the
  // pixels are marked stale again.
  textureStale_ = false;
  if (!Device() || width <= 0 || height <= 0) return;
  const auto w = static_cast<uint32_t>(width);
  const auto h = static_cast<uint32_t>(height);
  // Texels as bytes red, green, blue, paint: the colour reads 0xFFA040 as RGB.
  std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t texel = pixels[i];
    bytes[i * 4 + 0] = static_cast<uint8_t>(texel >> 16);
    bytes[i * 4 + 1] = static_cast<uint8_t>(texel >> 8);
    bytes[i * 4 + 2] = static_cast<uint8_t>(texel);
    bytes[i * 4 + 3] = static_cast<uint8_t>(texel >> 24);
  }
  auto holder = std::make_shared<PaintTexture>();
  if (CreateTextureWithViews(gpu::Format::kR8G8B8A8Unorm, w, h, &holder->texture, nullptr,
                             &holder->view, nullptr, false, 0, nullptr, 0, 0) != gpu::Status::kOk ||
      !gpu::WritePixels(holder->texture, 0, 0, w, h, std::as_bytes(std::span(bytes)))) {
    // Painting goes on without the picture; the next change tries again.
    texture_.reset();
    return;
  }
  // Points at the view but shares ownership of the holder, so any copy of this pointer keeps the
  // texture alive as well.
  texture_ = std::shared_ptr<const gpu::View>(holder, &holder->view);
}

void HeightPainterRegion::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass || width < 2 || height < 2) return;
  // Done before the kind of pass is looked at, so the first pass to draw refreshes the picture and
  // later ones reuse it.
  if (textureStale_) UploadMask();
  if (!texture_) return;
  if (pass->kind == kPassPlan)
    DrawPlanFill();
  else if (pass->kind != kPassDepthOnly)
    DrawAreaFill();
}

void HeightPainterRegion::DrawPlanFill() {
  auto* shapes = dynamic_cast<PlanGeomShader*>(GetShader(kShaderPlanShape));
  if (!shapes) return;
  // The rectangle is built once and kept until InitFromPainter drops it; new paint changes only
  // the texture.
  if (!planGeom_) {
    // Texel centres sit on the grid vertices: vertex i at u = (i + 0.5) / width.
    const float u0 = 0.5f / static_cast<float>(width);
    const float v0 = 0.5f / static_cast<float>(height);
    const float u1 = 1.0f - u0;
    const float v1 = 1.0f - v0;
    const PlanShapeVertex vertices[4] = {{minX_, 0.0f, minZ_, u0, v0},
                                         {maxX_, 0.0f, minZ_, u1, v0},
                                         {maxX_, 0.0f, maxZ_, u1, v1},
                                         {minX_, 0.0f, maxZ_, u0, v1}};
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    planGeom_ = std::make_shared<PlanShapeRenderGeom>(vertices, 4, indices, 6);
  }
  // Right after the ground's own plan picture, under everything standing on it.
  shapes->AddItem(planGeom_, texture_, {1.0f, 1.0f, 1.0f, kPaintOpacity}, Matrix::Identity,
                  kPlanDepthOff, kPlanSecond);
}

void HeightPainterRegion::DrawAreaFill() {
  TileRegionShader* area = TileRegionShaderOfPass();
  Terrain* terrain = Terrain::Current();
  if (!area || !terrain) return;
  const TerrainGrid& grid = terrain->Grid();
  // The tile sizes are divisors below; written this way, the test also turns away NaN.
  if (!grid.IsBuilt() || !(grid.TileSizeX() > 0.0f) || !(grid.TileSizeZ() > 0.0f)) return;
  TileRegionLayer layer;
  // World (x, y, z, 1) to the paint picture, texel centres on the grid vertices.
  const float rows[8] = {invSpanX_, 0.0f, 0.0f,      originX_ + 0.5f / static_cast<float>(width),
                         0.0f,      0.0f, invSpanZ_, originZ_ + 0.5f / static_cast<float>(height)};
  // The y column is zero, so the paint falls straight down whatever the ground's height. The added
  // half texel moves vertex 10 of a grid 100 wide from u = 0.10 to its texel's centre at 0.105.
  std::memcpy(layer.textureRows, rows, sizeof(rows));
  layer.colour = texture_;
  layer.opacity = kPaintOpacity;
  // The casts cut each corner down to a tile index: with tiles 50 wide, x 130 gives 2.6 and so
  // tile 2.
  terrain->QueueLayerOnTiles(*area, layer, static_cast<int32_t>(minX_ / grid.TileSizeX()),
                             static_cast<int32_t>(minZ_ / grid.TileSizeZ()),
                             static_cast<int32_t>(maxX_ / grid.TileSizeX()),
                             static_cast<int32_t>(maxZ_ / grid.TileSizeZ()));
}

}  // namespace caldrix
