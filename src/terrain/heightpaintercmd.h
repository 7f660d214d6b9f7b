#pragma once

#include <cstdint>
#include <vector>

#include "objects/cmd.h"
#include "persist/compresseddata.h"
#include "persist/objectref.h"

namespace caldrix {

class HeightPainter;

// One stroke of the height painter, or its clear-all: the painter's heights and paint amounts
// inside a rectangle of grid vertices before and after, kept compressed. Empty "after" blocks
// stand for clear-all. UI thread only.
class HeightPainterCmd : public Cmd {
 public:
  // The index of the painting tool, restarted when a stroke is undone or redone under it.
  static constexpr int kPaintToolIndex = 84;

  // `rect` {x0, z0, x1, z1} in grid vertices, end exclusive, inside the painter's grid. Null
  // new blocks give clear-all (the whole grid is then the rectangle kept for undo).
  HeightPainterCmd(HeightPainter& painter, const float* newHeights, const uint8_t* newMask,
                   const int32_t rect[4], int32_t nameId);

  void Do() override;
  void Undo() override;

  const int32_t* rect() const { return rect_; }

 private:
  // Writes the blocks into the painter's grids. Without an "after" block both grids are
  // emptied (clear-all). A block that does not decompress is logged and the grids are left
  // as they are.
  void WriteBlocks(const CompressedData& heights, const CompressedData& mask, bool clearAll);

  ObjectRef painter_;
  int32_t rect_[4] = {0, 0, 0, 0};
  CompressedData oldHeights_;
  CompressedData oldMask_;
  CompressedData newHeights_;
  CompressedData newMask_;
  bool clearAll_ = false;
};

}  // namespace caldrix
