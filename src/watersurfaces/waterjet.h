#pragma once

#include <cstdint>
#include <vector>

#include "watersurfaces/water.h"
#include "watersurfaces/waterframequeue.h"
#include "watersurfaces/watervertex.h"

namespace caldrix {

// The arcs of a jumping jet, whose vertices the jet rewrites every frame. Two vertex buffers
// alternate so that the frame being drawn never waits for the upload into the buffer the GPU
// may still read. The owner keeps its vertex array alive and at the same length while the jet
// exists (it rebuilds the jet when it rebuilds itself).
class WaterJet : public Water {
 public:
  WaterJet(const WaterVertex* vertices, int32_t vertexCount, const uint32_t* indices,
           int32_t indexCount);

  // Switches to the other buffer and uploads the owner's vertices into it.
  void Update() override;
  void Draw() override;
  int32_t GetKind() const override { return kWaterJet; }
  // Only a cursor pick: the jet's box as the owner's, naming no water surface.
  void HitTest(PickRecord& pick, Object* owner) override;
  void SetLightColor(float r, float g, float b) override;

  // 0 or 1: the buffer last uploaded and drawn.
  int32_t current() const { return current_; }
  int32_t uploads() const { return uploads_; }
  const WaterRenderGeom& geometry(int32_t which) const { return geometry_[which]; }

 private:
  const WaterVertex* vertices_;
  WaterRenderGeom geometry_[2];
  int32_t current_ = 0;
  int32_t uploads_ = 0;
  float lightColour_[3] = {0.0f, 0.0f, 0.0f};
};

}  // namespace caldrix
