#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"

namespace caldrix {

class FrameRateCounter;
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

// What the render pass needs of the scene and the application beyond the object list. The
// scene implements it; each call queues items for the current pass.
class ScenePassHost {
 public:
  virtual ~ScenePassHost();
  // The background picture places its quad for the pass.
  virtual void PlaceBackgroundQuad() = 0;
  // Every object re-evaluates its hidden and locked flags for the view kind.
  virtual void UpdateAllLayerStates(int viewKind) = 0;
  virtual void DrawPlanShadows() = 0;
  virtual bool HasHighlightOrSelection() = 0;
  virtual void DrawGrid() = 0;
  // Enabled effects of the scene, the sky's lens flare, and (only while the walkthrough runs)
  // the birds.
  virtual void DrawEffects() = 0;
  virtual void DrawLensFlare() = 0;
  virtual void DrawBirds() = 0;
  // The logo stamp's picture; false when no logo is set.
  virtual bool DrawLogo() = 0;
  virtual void DrawDebugLines(const DebugLineVertex* vertices, size_t count) = 0;
  // Text at a pixel position of the viewport; `font` empty for the UI font.
  virtual void DrawText(const std::string& text, const std::string& font, float size, float x,
                        float y, uint32_t colour) = 0;
  // "Arial" among the installed fonts.
  virtual bool HasFont(const std::string& font) = 0;
};

// The scene and program values the render pass reads besides the walk's.
struct ScenePassSettings {
  SceneRenderSettings walk;
  bool planShadowsEnabled = false;  // "PlanShadowsEnabled"
  bool showGrid = false;            // "ShowGrid"
  bool printGrid = false;           // "PrintGrid"
  bool printing = false;            // the device produces printed output
  bool printPreview = false;
  bool imageExport = false;    // the device renders a non-perspective view into a picture
  bool showFrameRate = false;  // the "fps" switch
  double frameTime = 0.0;
  double frameClock = 0.0;
  int navWheelPos = 0;    // "NavWheelPos"
  int recorderState = 0;  // 1 playing, 2 recording
  float dpiScale = 1.0f;
};

// The scene's render pass over its render order (the terrain first): background quad, layer
// states, terrain, plan shadows, the object walk with the glow decision, the plan grid,
// effects, logo stamp and, in the main pass, the frame rate, debug lines and recorder text.
// Returns the walk's counts; `selectedCount` receives the selected objects.
SceneWalkCounts RenderScenePass(ScenePassHost& host, std::span<const SceneRenderEntry> renderOrder,
                                const ScenePassSettings& settings, RenderPass& pass,
                                SceneDebugLists& debug, FrameRateCounter& frameRate,
                                int* selectedCount);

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
