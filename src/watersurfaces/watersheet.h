#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "watersurfaces/water.h"
#include "watersurfaces/waterframequeue.h"
#include "watersurfaces/watervertex.h"

namespace caldrix {

class Bsp2D;

// Falling or sloping water that is not simulated: the sheet over a waterfall lip, a fountain's
// streams, a water curtain, the overflow over a pool's edge. Immutable after construction but
// for the colour of the owner's light.
class WaterSheet : public Water {
 public:
  // The colour's alpha is scaled by the effect's sheet alpha, so effects 0 and 5 (no water, spa)
  // make the sheet fully transparent.
  WaterSheet(const WaterVertex* vertices, int32_t vertexCount, const uint32_t* indices,
             int32_t indexCount, const Box3& box, int32_t effect, uint32_t colour);

  void Draw() override;
  void DrawSnowDepth() override;
  int32_t GetKind() const override { return kWaterSheet; }
  // Only a cursor pick with the water bit: where the ray enters the sheet's box, when that
  // point shows inside the owner's screen rectangle; the hit names the owner and this sheet.
  void HitTest(PickRecord& pick, Object* owner) override;
  void SetLightColor(float r, float g, float b) override;

  const WaterColour& colour() const { return colour_; }
  float waveFactor() const { return waveFactor_; }
  float waveHeight() const { return waveHeight_; }
  const float* lightColour() const { return lightColour_; }
  const std::vector<WaterVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  int32_t vertexCount() const { return geometry_.vertexCount; }

 private:
  WaterRenderGeom geometry_;
  std::vector<WaterVertex> vertices_;
  std::vector<uint32_t> indices_;
  float waveFactor_ = 0.0f;
  float waveHeight_ = 0.0f;
  WaterColour colour_;
  float lightColour_[3] = {0.0f, 0.0f, 0.0f};
};

// The size of a rectangular vertex grid; vertex (x, y) is element x + y * columns.
struct WaterGridSize {
  int32_t columns = 0;
  int32_t rows = 0;
};

// Turns a grid of vertices into a sheet: two triangles a cell, cells walked column by column
// (x-major). `flipWinding` turns every triangle over; `computeNormals` first writes the smooth
// normals of the grid's triangles into `vertices`. None for a grid under 2 x 2.
std::unique_ptr<WaterSheet> BuildWaterSheetGrid(std::vector<WaterVertex>& vertices,
                                                WaterGridSize size, int32_t effect,
                                                uint32_t colour, bool flipWinding,
                                                bool computeNormals);
// The same, the triangles then clipped by each ground outline of `clips` in turn (each tree
// keeps its own side); null entries are skipped, and a null or empty list clips nothing. The
// pieces are welded back into one vertex list (the box stays the grid's). None when nothing is
// left.
std::unique_ptr<WaterSheet> BuildWaterSheetGrid(std::vector<WaterVertex>& vertices,
                                                WaterGridSize size, int32_t effect,
                                                uint32_t colour, bool flipWinding,
                                                const std::vector<const Bsp2D*>* clips,
                                                bool computeNormals);

// The index list BuildWaterSheetGrid makes for a grid of `size`.
std::vector<uint32_t> WaterSheetGridIndices(WaterGridSize size, bool flipWinding);

// How often SmoothSheetColors blurs a grid: one pass per 8 vertices of its shorter side, 1..8.
int32_t SheetSmoothingPasses(WaterGridSize size);
// Softens the colour (alpha) edges of a grid in place before it becomes a sheet; channels that
// are zero stay zero, and the grid's border is kept.
void SmoothSheetColors(std::vector<WaterVertex>& vertices, WaterGridSize size);

}  // namespace caldrix
