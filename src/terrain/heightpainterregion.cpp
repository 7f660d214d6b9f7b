#include "terrain/heightpainterregion.h"

#include <algorithm>
#include <cmath>

#include "objects/controlcreator.h"
#include "terrain/heightpainter.h"

namespace caldrix {

namespace {

class CreatorHeightPainterRegion : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new HeightPainterRegion(handle); }
  int32_t GetTypeId() const override { return HeightPainterRegion::TypeId; }
  const char* GetTypeName() const override { return "HeightPainterRegion"; }
  void BuildPropTemplate() override {}
};

}  // namespace

ControlCreator& GetCreatorHeightPainterRegion() {
  static CreatorHeightPainterRegion creator;
  return creator;
}

HeightPainterRegion::HeightPainterRegion(const ObjectRef& handle) : Object(handle) {
  // A scratch object of the painting tool: never saved, picked or listed.
  flags = kObjectFlags;
}

HeightPainterRegion::~HeightPainterRegion() = default;

void HeightPainterRegion::GetDisplayName(std::string& name, int32_t& textId,
                                         int32_t /*argument*/) {
  name = GetTypeName();
  textId = 0;
}

void HeightPainterRegion::InitFromPainter(const HeightPainter& painter) {
  width = painter.gridWidth;
  height = painter.gridHeight;
  pixels.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), kColour);
  const Point2 origin = painter.WorldToGrid({0.0f, 0.0f, 0.0f});
  const Point2 unit = painter.WorldToGrid({1.0f, 0.0f, 1.0f});
  invSpanX_ = unit.x - origin.x;
  invSpanZ_ = unit.y - origin.y;
  originX_ = origin.x;
  originZ_ = origin.y;
}

void HeightPainterRegion::ResetMask(const HeightPainter* painter) {
  if (painter) eraseMode = painter->brushMode == HeightPainter::kModeErase;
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
  int32_t left = static_cast<int32_t>(fx) - brush.width / 2;
  int32_t top = static_cast<int32_t>(fz) - brush.height / 2;
  int32_t startCol = 0;
  int32_t startRow = 0;
  if (left < 0) startCol = -left;
  if (top < 0) startRow = -top;
  if (left >= width || top >= height || startCol >= brush.width || startRow >= brush.height) return;
  const int32_t stamp[4] = {left, top, left + brush.width, top + brush.height};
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
  for (int32_t row = startRow; row < brush.height && top + row < height; ++row) {
    for (int32_t col = startCol; col < brush.width && left + col < width; ++col) {
      const int32_t s = brush.alpha[static_cast<size_t>(row) * brush.width + col];
      uint32_t& texel = pixels[static_cast<size_t>(top + row) * width + left + col];
      const int32_t a = static_cast<int32_t>(texel >> 24);
      const int32_t next = eraseMode ? std::max(a - s, 0) : std::min(a + s, 255);
      texel = (static_cast<uint32_t>(next) << 24) | (texel & 0x00FFFFFFu);
    }
  }
  if (eraseMode) return;
  // The painting never reaches the grid's border, so the painter meets the ground there.
  for (int32_t x = 0; x < width; ++x) {
    pixels[static_cast<size_t>(x)] = 0;
    pixels[static_cast<size_t>(height - 1) * width + x] = 0;
  }
  for (int32_t z = 0; z < height; ++z) {
    pixels[static_cast<size_t>(z) * width] = 0;
    pixels[static_cast<size_t>(z) * width + width - 1] = 0;
  }
}

}  // namespace caldrix
