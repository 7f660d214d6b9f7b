/*
 * Makes a change to the painted grids undoable by keeping their values inside one rectangle from
 * before and after it. The constructor only reads the painter; the new values reach the grids when
 * Do runs. Do and Undo share WriteBlocks, which looks the painter up again through its reference
 * on every call and does nothing when it cannot be found.
 */
#include "terrain/heightpaintercmd.h"

#include <algorithm>
#include <cstring>

#include "foundation/log.h"
#include "objects/objecttable.h"
#include "terrain/heightpainter.h"
#include "view/tools/tool.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"

namespace caldrix {

namespace {

HeightPainter* ResolvePainter(const ObjectRef& ref) {
  ObjectTable* table = GetObjectTable();
  return table ? dynamic_cast<HeightPainter*>(table->ResolveObject(ref)) : nullptr;
}

}  // namespace

HeightPainterCmd::HeightPainterCmd(HeightPainter& painter, const float* newHeights,
                                   const uint8_t* newMask, const int32_t rect[4], int32_t nameId)
    : Cmd(nameId, kMergeNone), painter_(painter.handle) {
  // One missing block is enough to select clear-all; `rect` is then not read.
  clearAll_ = newHeights == nullptr || newMask == nullptr;
  if (clearAll_) {
    rect_[2] = painter.gridWidth;
    rect_[3] = painter.gridHeight;
  } else {
    rect_[0] = std::clamp(rect[0], 0, painter.gridWidth);
    rect_[1] = std::clamp(rect[1], 0, painter.gridHeight);
    // The end is clamped from the already clamped start, so the width cannot be negative. In a
    // grid 100 wide, columns 90 to 130 become 90 to 100, and 120 to 130 become the empty 100 to
    // 100.
    rect_[2] = std::clamp(rect[2], rect_[0], painter.gridWidth);
    rect_[3] = std::clamp(rect[3], rect_[1], painter.gridHeight);
  }
  const int32_t w = rect_[2] - rect_[0];
  const int32_t h = rect_[3] - rect_[1];
  const size_t count = static_cast<size_t>(w) * h;
  std::vector<float> heights(count);
  std::vector<uint8_t> mask(count);
  const size_t grid = static_cast<size_t>(painter.gridWidth) * painter.gridHeight;
  // If either grid does not match the painter's size, the old blocks stay all zero instead of
  // being read out of range.
  if (painter.heights.size() == grid && painter.mask.size() == grid)
    for (int32_t z = 0; z < h; ++z) {
      const size_t from = static_cast<size_t>(rect_[1] + z) * painter.gridWidth + rect_[0];
      std::copy_n(painter.heights.begin() + static_cast<ptrdiff_t>(from), w,
                  heights.begin() + static_cast<ptrdiff_t>(z) * w);
      std::copy_n(painter.mask.begin() + static_cast<ptrdiff_t>(from), w,
                  mask.begin() + static_cast<ptrdiff_t>(z) * w);
    }
  oldHeights_.Set(heights.data(), static_cast<uint32_t>(count * sizeof(float)));
  oldMask_.Set(mask.data(), static_cast<uint32_t>(count));
  if (clearAll_) return;
  // The caller's blocks cover the rectangle it asked for; keep the part inside the grid.
  const int32_t askedWidth = std::max(rect[2] - rect[0], 0);
  for (int32_t z = 0; z < h; ++z) {
    // Skips the rows and columns cut off by the clamping. With asked columns -2 to 6 the caller's
    // rows are 8 wide and the kept part starts at column 0, so row z is read from z * 8 + 2.
    const size_t from = static_cast<size_t>(rect_[1] - rect[1] + z) * askedWidth +
                        static_cast<size_t>(rect_[0] - rect[0]);
    std::copy_n(newHeights + from, w, heights.begin() + static_cast<ptrdiff_t>(z) * w);
    std::copy_n(newMask + from, w, mask.begin() + static_cast<ptrdiff_t>(z) * w);
  }
  newHeights_.Set(heights.data(), static_cast<uint32_t>(count * sizeof(float)));
  newMask_.Set(mask.data(), static_cast<uint32_t>(count));
}

void HeightPainterCmd::Do() {
  NoteDo();
  WriteBlocks(newHeights_, newMask_, clearAll_);
}

void HeightPainterCmd::Undo() {
  // Passes false even for a clear-all, whose old blocks hold the whole grid and are written back
  // like those of a stroke.
  WriteBlocks(oldHeights_, oldMask_, false);
  NoteUndo();
}

void HeightPainterCmd::WriteBlocks(const CompressedData& heightBlock,
                                   const CompressedData& maskBlock, bool clearAll) {
  HeightPainter* painter = ResolvePainter(painter_);
  if (!painter) return;
  const size_t grid = static_cast<size_t>(painter->gridWidth) * painter->gridHeight;
  if (clearAll) {
    painter->ClearGrids();
  } else {
    const int32_t w = rect_[2] - rect_[0];
    const int32_t h = rect_[3] - rect_[1];
    const size_t count = static_cast<size_t>(w) * h;
    const std::vector<uint8_t> heights = heightBlock.Get();
    const std::vector<uint8_t> mask = maskBlock.Get();
    // A block that does not come back whole, or no longer fits the grid, would leave the
    // painting half written or wiped: keep the grids as they are and say so.
    if (heights.size() != count * sizeof(float) || mask.size() != count ||
        painter->heights.size() != grid || painter->mask.size() != grid ||
        rect_[2] > painter->gridWidth || rect_[3] > painter->gridHeight) {
      // Returns before the tool restart and the dirty mark too, since nothing has changed.
      LogMessage(
          "HeightPainter: an undo block is damaged; the painted heights are left as they are");
      return;
    }
    for (int32_t z = 0; z < h; ++z) {
      const size_t to = static_cast<size_t>(rect_[1] + z) * painter->gridWidth + rect_[0];
      // The unpacked block is plain bytes, so offsets and lengths count 4 bytes per float; the
      // mask below needs 1 per vertex.
      std::memcpy(painter->heights.data() + to, heights.data() + static_cast<size_t>(z) * w * 4,
                  static_cast<size_t>(w) * 4);
      std::memcpy(painter->mask.data() + to, mask.data() + static_cast<size_t>(z) * w,
                  static_cast<size_t>(w));
    }
  }
  // No restart while the painter is in a change, and a current tool other than the painting tool
  // is left alone.
  if (!painter->IsInChange())
    if (ToolMgr* tools = FindViewToolMgr())
      if (tools->currentIndex() == kPaintToolIndex)
        if (Tool* tool = tools->currentTool()) {
          // The tool's overlay and brush follow the painter's new grids.
          tool->Deactivate();
          tool->Activate();
        }
  painter->MarkDirty(Object::kDirtyFull);
}

}  // namespace caldrix
