#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "watersurfaces/water.h"
#include "watersurfaces/waterframequeue.h"
#include "watersurfaces/watertrianglegrid.h"
#include "watersurfaces/watervertex.h"

namespace caldrix {

class WaterSim;

// The flowing surface of a stream: a strip of triangles following the bed, with its own ripple
// simulation and no reflection. Its owner hands position and texture coordinates (20 bytes a
// vertex) and a flow rate; the GPU vertices (36 bytes: the given colour, normal up) are made
// here.
class WaterStream : public Water {
 public:
  // `flowRate` 1..3 takes the place of a water effect index (values outside are clamped).
  WaterStream(const WaterPoolVertex* vertices, int32_t vertexCount, const uint32_t* indices,
              int32_t indexCount, const Box3& box, int32_t flowRate, uint32_t colour);
  ~WaterStream() override;

  void Draw() override;
  void DrawSnowDepth() override;
  int32_t GetKind() const override { return kWaterStream; }
  uint32_t AddRipple(Object* owner, const Point3& point, int32_t kind, float start, float span,
                     float offset, bool repeat) override;
  void RemoveRipple(uint32_t id) override;
  void HitTest(PickRecord& pick, Object* owner) override;

  float flowFactor() const { return flowFactor_; }
  float waveHeight() const { return waveHeight_; }
  WaterSim* simulation() const { return simulation_.get(); }

 private:
  WaterRenderGeom geometry_;
  std::vector<WaterPoolVertex> vertices_;
  std::vector<uint32_t> indices_;
  WaterTriangleGrid triangleGrid_;
  float flowFactor_ = 0.5f;
  float waveHeight_ = 0.0f;
  WaterColour colour_;
  std::unique_ptr<WaterSim> simulation_;
};

}  // namespace caldrix
