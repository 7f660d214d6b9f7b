#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"

#include "objects/object.h"
#include "objects/typeids.h"

namespace caldrix {

namespace platform::gpu {
class View;
}

class ControlCreator;
class RenderGeom;
class HeightPainter;
struct HeightPainterBrush;

// The paint of the stroke under way: one texel per painter grid vertex, colour 0xFFA040 in
// the low 24 bits and the paint amount in the top byte. The painting tool makes it when it
// starts and takes it out of the design when it ends. UI thread only.
class HeightPainterRegion : public Object {
 public:
  static constexpr int32_t TypeId = kHeightPainterRegionTypeId;
  static constexpr uint32_t kColour = 0x00FFA040u;
  static constexpr uint32_t kObjectFlags = 0x10000;
  static constexpr uint32_t kRenderPriority = 0x10000000;
  static constexpr uint32_t kUpdatePriority = 0x17000000;

  explicit HeightPainterRegion(const ObjectRef& handle);
  ~HeightPainterRegion() override;

  // Takes the painter's grid size and placement; every texel unpainted.
  void InitFromPainter(const HeightPainter& painter);
  // The start of a stroke: unpainted, or in erase mode the painter's paint so that the
  // stroke wipes it away. Null: unpainted, the mode kept.
  void ResetMask(const HeightPainter* painter);
  // Adds (erase mode: takes away) the brush's alpha centred on world point `point` and widens
  // `dirty` {x0, z0, x1, z1} by the stamp, clamped to the grid. Outside erase mode the
  // border texels stay unpainted.
  void StampBrush(const HeightPainterBrush& brush, const Point3& point, int32_t dirty[4]);
  // The paint amount of grid vertex (x, z).
  uint8_t AlphaAt(int32_t x, int32_t z) const {
    return static_cast<uint8_t>(pixels[static_cast<size_t>(z) * width + x] >> 24);
  }

  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "HeightPainterRegion"; }
  uint32_t GetUpdatePriority() override { return kUpdatePriority; }
  uint32_t GetRenderPriority() override { return kRenderPriority; }
  int32_t GetSurfaceDepth() override { return 1; }
  void Update() override {}
  // The paint, translucent orange: over the ground's tiles in 3D, as a fill in plan.
  void Draw() override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  // The painter's rectangle at any ground height, so the paint is never culled.
  Box3 GetBox3() override;
  Matrix GetXform() override { return Matrix::Identity; }

  std::vector<uint32_t> pixels;
  int32_t width = 0;
  int32_t height = 0;
  bool eraseMode = false;

 private:
  // The painter's grid mapping, kept so that a stamp needs no painter.
  float originX_ = 0.0f;
  float originZ_ = 0.0f;
  float invSpanX_ = 0.0f;
  float invSpanZ_ = 0.0f;
  // The painter's rectangle (plan), for the tiles and the plan fill.
  float minX_ = 0.0f;
  float minZ_ = 0.0f;
  float maxX_ = 0.0f;
  float maxZ_ = 0.0f;
  // The paint on the GPU, refreshed at most once a frame after the pixels changed.
  std::shared_ptr<const platform::gpu::View> texture_;
  std::shared_ptr<const RenderGeom> planGeom_;
  bool textureStale_ = true;

  void UploadMask();
  void DrawPlanFill();
  void DrawAreaFill();
};

ControlCreator& GetCreatorHeightPainterRegion();

}  // namespace caldrix
