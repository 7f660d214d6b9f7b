#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "foundation/box3.h"
#include "foundation/point3.h"

namespace caldrix {

class Object;
class RenderPass;

// One object of the scene's render order as the render pass walks it.
struct SceneRenderEntry {
  Object* object = nullptr;
  bool onCurrentLayer = true;  // the object lies on the design's current layer
};

// What the object walk reads of the settings and the application.
struct SceneRenderSettings {
  bool selGlowEnabled = true;          // "SelGlowEnabled"
  bool disableInactiveLayers = false;  // "DisableInactiveLayers"
  bool walkthrough = false;
  bool subObjectMode = false;
  bool testMode = false;      // the developer test mode
  uint32_t displayFlags = 0;  // developer display flags: 0x4 drawn boxes, 0x80 culled boxes
};

inline constexpr uint32_t kDebugBoxDrawn = 0xFFFFFFFF;
inline constexpr uint32_t kDebugBoxCulled = 0xFF0000FF;
inline constexpr size_t kDebugListCap = 10000000;
inline constexpr size_t kDebugLineChunk = 10000;

struct DebugLineVertex {
  Point3 position;
  uint32_t colour = 0;
};
struct DebugBox {
  Box3 box;
  uint32_t colour = 0;
};

// The scene's debug drawing lists. Lines and boxes are kept until the scene empties them
// (selection change, design closed); each list stops growing at 10,000,000 entries.
class SceneDebugLists {
 public:
  void AddLine(const Point3& start, const Point3& end, uint32_t colour);
  void AddBox(const Box3& box, uint32_t colour);
  // Each box becomes its twelve edges (24 vertices) appended to the lines, skipped once the
  // line list holds the cap. The boxes stay, so every main pass appends them again.
  void AppendBoxLines();
  void Clear();

  std::vector<DebugLineVertex> lines;
  std::vector<DebugBox> boxes;
};

// {first, count} ranges of at most 10,000 vertices, so that one temporary buffer suffices for
// each line draw.
std::vector<std::pair<size_t, size_t>> DebugLineChunks(size_t vertexCount);

// Whether this pass draws the selection glow: enabled, a main pass (mask exactly 1), something
// highlighted or selected outside sub-object mode, and no walkthrough.
bool DrawsSelectionGlow(const SceneRenderSettings& settings, const RenderPass& pass,
                        bool anyHighlightOrSelection);

// Selected objects that are not system objects.
int CountSelectedObjects(std::span<const SceneRenderEntry> renderOrder);

struct SceneWalkCounts {
  int drawn = 0;
  int subdued = 0;
  int culled = 0;
  int glowOutlines = 0;
};

// The object walk of the scene's render pass: every object of the render order from the second
// on (the first is the terrain, drawn on its own), in order, unless hidden or not shown in the
// pass. Objects whose render box meets the pass frustum draw; an object on another layer while
// "DisableInactiveLayers" is on draws subdued (the device's dim depth raised) in a main pass
// outside the walkthrough. With `drawGlow`, highlighted and selected objects also queue their
// glow outline. In the developer test mode, main passes add drawn and culled boxes to `debug`
// as the display flags ask.
SceneWalkCounts QueueSceneObjects(std::span<const SceneRenderEntry> renderOrder,
                                  const SceneRenderSettings& settings, RenderPass& pass,
                                  bool drawGlow, SceneDebugLists* debug);

// The frame-rate display: each frame adds 1/frame time; every half second of the frame clock
// the shown value becomes the mean and the sums restart.
class FrameRateCounter {
 public:
  void Tick(double frameTime, double clock);
  int Displayed() const { return displayed_; }

 private:
  double sum_ = 0.0;
  int count_ = 0;
  double lastUpdate_ = 0.0;
  int displayed_ = 0;
};

}  // namespace caldrix
