#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gpu.h"

namespace caldrix {

class PlanShapeItem;

// The per-vertex values of a plan shape, wide line or gradient: the item's texture-coordinate
// rows, linear colour, dim value and whether it is a gradient (1) or not (0). 56 bytes, stream 1
// of the plan geometry programs.
inline constexpr uint32_t kPlanGeomValueFloats = 14;

// Shapes, wide lines and gradients the plan holds back to draw in one go. The software device
// pays for every change of a program's per-draw values about as much as for a whole draw, so
// consecutive items of one texture go into one indexed triangle list: their vertices are merged
// into one streamed upload and each vertex carries its item's values instead of a uniform block.
// Triangles keep their order and winding (a strip's odd triangles are listed as a strip draws
// them), so the pixels are those of drawing the items one by one. UI thread.
class PlanGeomRun {
 public:
  // Vertices one run holds at most; a fuller run is drawn first.
  static constexpr size_t kVertexLimit = 16384;

  // Adds the item's triangles: an indexed triangle list, or a triangle strip when `strip`.
  // False when the item cannot join a run (its geometry keeps no host copy); nothing is added.
  bool Add(const PlanShapeItem& item, bool strip, bool gradient);
  // Draws the items held (if any) with the bound program through `layout` (stream 0: position
  // and uv, stream 1: the values), texture unit 0 as it is bound, and forgets them.
  void Draw(const platform::gpu::VertexLayout& layout);
  // Draws one item's own buffers, its values streamed (in white when `white`): for geometry
  // without a host copy.
  static void DrawAlone(const platform::gpu::VertexLayout& layout, const PlanShapeItem& item,
                        bool strip, bool gradient, bool white);
  // Sets the colour of every vertex held to white (a wireframe pass shows lines that way).
  void Whiten();
  void Clear();

  bool Empty() const { return indices_.empty(); }
  bool HasGradients() const { return gradients_ > 0; }
  // Whether the run holds gradients and other items together.
  bool Mixed() const { return gradients_ > 0 && others_ > 0; }
  size_t Vertices() const { return positions_.size() / 5; }
  // The texture the run's items share.
  const platform::gpu::View* texture = nullptr;
  // Draw calls made by runs (for statistics and tests).
  uint64_t draws = 0;

 private:
  std::vector<float> positions_;  // 5 floats a vertex
  std::vector<float> values_;     // kPlanGeomValueFloats a vertex
  std::vector<uint32_t> indices_;
  std::vector<std::byte> upload_;
  size_t gradients_ = 0;
  size_t others_ = 0;
};

// Writes the values of `item` for one vertex.
void StorePlanGeomValues(const PlanShapeItem& item, bool gradient, float out[]);

}  // namespace caldrix
