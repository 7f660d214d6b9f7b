/*
 * Walks the scene's render order once per pass and has each visible object queue its drawing, then
 * adds the extras that the pass's kind and mask call for. RenderScenePass sets the order: the
 * selection count and layer states come first because the walk depends on them, then the terrain
 * at index 0, then QueueSceneObjects for the rest. The walk may leave boxes in the debug lists,
 * which the end of an interactive pass turns into lines and draws in chunks. Work outside the
 * object list goes through the host.
 */
#include "render/scenerender.h"

#include <algorithm>

#include "foundation/log.h"
#include "objects/object.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/planlinedrawing.h"

namespace caldrix {

// The cap is checked before the pair goes in, so a segment is stored whole or not at all and the
// vertex count stays even.
void SceneDebugLists::AddLine(const Point3& start, const Point3& end, uint32_t colour) {
  if (lines.size() >= kDebugListCap) return;
  lines.push_back({start, colour});
  lines.push_back({end, colour});
}

void SceneDebugLists::AddBox(const Box3& box, uint32_t colour) {
  if (boxes.size() >= kDebugListCap) return;
  boxes.push_back({box, colour});
}

void SceneDebugLists::AppendBoxLines() {
  static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                        {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const DebugBox& entry : boxes) {
    // Checked once per box, so the last box may overshoot the cap: from 9,999,998 vertices one
    // more box gives 10,000,022.
    if (lines.size() >= kDebugListCap) break;
    const Box3& b = entry.box;
    // Corners 0 to 3 go round the minY face and 4 to 7 round the maxY face in the same order, so
    // corner i + 4 lies opposite corner i. The edge table relies on this.
    const Point3 c[8] = {{b.minX, b.minY, b.minZ}, {b.minX, b.minY, b.maxZ},
                         {b.maxX, b.minY, b.maxZ}, {b.maxX, b.minY, b.minZ},
                         {b.minX, b.maxY, b.minZ}, {b.minX, b.maxY, b.maxZ},
                         {b.maxX, b.maxY, b.maxZ}, {b.maxX, b.maxY, b.minZ}};
    for (const auto& edge : kEdges) {
      lines.push_back({c[edge[0]], entry.colour});
      lines.push_back({c[edge[1]], entry.colour});
    }
  }
}

void SceneDebugLists::Clear() {
  lines.clear();
  boxes.clear();
}

// 25,000 vertices give {0, 10000}, {10000, 10000} and {20000, 5000}; none give an empty list. The
// chunk size must stay even, or a line's two vertices would land in different draws.
std::vector<std::pair<size_t, size_t>> DebugLineChunks(size_t vertexCount) {
  std::vector<std::pair<size_t, size_t>> chunks;
  for (size_t first = 0; first < vertexCount; first += kDebugLineChunk)
    chunks.emplace_back(first, std::min(kDebugLineChunk, vertexCount - first));
  return chunks;
}

bool DrawsSelectionGlow(const SceneRenderSettings& settings, const RenderPass& pass,
                        bool anyHighlightOrSelection) {
  // The mask is compared for equality, so a pass with further bits set beside the interactive one
  // gets no glow.
  return settings.selGlowEnabled && pass.mask == kRenderInteractive && anyHighlightOrSelection &&
         !settings.subObjectMode && !settings.walkthrough;
}

// Goes by selection alone: the entry at index 0, hidden objects and objects outside the view count
// too.
int CountSelectedObjects(std::span<const SceneRenderEntry> renderOrder) {
  int count = 0;
  for (const SceneRenderEntry& entry : renderOrder)
    if (entry.object && entry.object->IsSelected() &&
        (entry.object->flags & Object::kSystemObject) == 0)
      ++count;
  return count;
}

SceneWalkCounts QueueSceneObjects(std::span<const SceneRenderEntry> renderOrder,
                                  const SceneRenderSettings& settings, RenderPass& pass,
                                  bool drawGlow, SceneDebugLists* debug) {
  SceneWalkCounts counts;
  const bool mainPass = pass.mask == kRenderInteractive;
  const bool debugBoxes = settings.testMode && mainPass && debug;
  RenderDevice* device = Device();
  // An empty list or one holding only the terrain runs no iteration.
  for (size_t i = 1; i < renderOrder.size(); ++i) {
    const SceneRenderEntry& entry = renderOrder[i];
    Object* object = entry.object;
    if (!object || (object->flags & Object::kHidden) || !object->IsVisibleInPass(pass.mask))
      continue;
    const Box3 box = object->GetRenderBox();
    if (!pass.frustum.IntersectsBox(box)) {
      // Only objects rejected by the frustum count as culled; those skipped above as hidden or not
      // shown in the pass appear in no count.
      ++counts.culled;
      if (debugBoxes && (settings.displayFlags & 0x80)) debug->AddBox(box, kDebugBoxCulled);
      continue;
    }
    const uint32_t flags = object->flags;
    // System objects, single-instance objects and those not saved with the design keep their full
    // look whatever layer they are on.
    const bool subdued = settings.disableInactiveLayers && !(flags & Object::kSystemObject) &&
                         (flags & Object::kSavedWithDesign) && !(flags & Object::kSingleInstance) &&
                         !entry.onCurrentLayer && mainPass && !settings.walkthrough;
    // The depth is raised for this one Draw call and lowered straight after, so neither the glow
    // outline below nor the next object is dimmed by it. The two lines must stay paired.
    if (subdued && device) ++device->dimDepth;
    object->Draw();
    if (subdued && device) --device->dimDepth;
    ++counts.drawn;
    if (subdued) ++counts.subdued;
    if (debugBoxes && (settings.displayFlags & 0x4)) debug->AddBox(box, kDebugBoxDrawn);
    if (drawGlow && ((flags & Object::kHighlighted) || object->IsSelected())) {
      object->DrawSelectionGlow();
      ++counts.glowOutlines;
    }
  }
  return counts;
}

ScenePassHost::~ScenePassHost() = default;

SceneWalkCounts RenderScenePass(ScenePassHost& host, std::span<const SceneRenderEntry> renderOrder,
                                const ScenePassSettings& settings, RenderPass& pass,
                                SceneDebugLists& debug, FrameRateCounter& frameRate,
                                int* selectedCount) {
  const int selected = CountSelectedObjects(renderOrder);
  if (selectedCount) *selectedCount = selected;
  // The selection frames of this walk's objects go by the count taken before it.
  SetDrawSelectionCount(selected);
  if (pass.mask & (kRenderInteractive | kRenderFinal)) host.PlaceBackgroundQuad();
  // Has to run before the walk, which skips objects by the hidden flag that this call
  // re-evaluates.
  host.UpdateAllLayerStates(pass.kind);
  // The terrain is tested only for visibility in the pass, not for the hidden flag or the frustum,
  // and is missing from the returned counts.
  if (!renderOrder.empty() && renderOrder[0].object &&
      renderOrder[0].object->IsVisibleInPass(pass.mask))
    renderOrder[0].object->Draw();
  if (pass.kind == kPassPlan && settings.planShadowsEnabled) host.DrawPlanShadows();

  const bool glow = DrawsSelectionGlow(settings.walk, pass, host.HasHighlightOrSelection());
  const SceneWalkCounts counts = QueueSceneObjects(renderOrder, settings.walk, pass, glow, &debug);

  if (pass.kind == kPassPlan) {
    // Real printed output needs both grid switches; a print preview or an image export follows
    // showGrid alone, as the screen does.
    const bool printPass = pass.mask == kRenderFinal && settings.printing &&
                           !settings.printPreview && !settings.imageExport;
    if (printPass ? settings.showGrid && settings.printGrid : settings.showGrid) host.DrawGrid();
  }
  if ((pass.kind == kPassPerspective || pass.kind == kPassDepthOnly) && (pass.mask & 0x20B)) {
    host.DrawEffects();
    host.DrawLensFlare();
    if (settings.walk.walkthrough) host.DrawBirds();
  }
  if (pass.mask == kRenderLogoStamp) host.DrawLogo();
  // The overlays below belong to passes whose mask is exactly the interactive one; others return
  // here, leaving the debug lists and the frame rate counter as they are.
  if (pass.mask != kRenderInteractive) return counts;

  const float s = settings.dpiScale;
  const float bottom = static_cast<float>(pass.viewportRect.bottom);
  if (settings.showFrameRate) {
    frameRate.Tick(settings.frameTime, settings.frameClock);
    const std::string text = std::to_string(frameRate.Displayed());
    const float x = static_cast<float>(pass.viewportRect.right) - 60.0f * s;
    // Wheel position 6 moves the number from the top to the bottom edge: at scale 1 and a viewport
    // bottom of 1080, y is 1080 - 18 - 20 = 1042.
    const float y = settings.navWheelPos == 6 ? bottom - 18.0f * s - 20.0f * s : 20.0f * s;
    // Black text first, then white one pixel up and to the left, so the number stays readable on
    // light and dark scenes.
    host.DrawText(text, {}, 18.0f * s, x, y, 0xFF000000);
    host.DrawText(text, {}, 18.0f * s, x - 1.0f, y - 1.0f, 0xFFFFFFFF);
  }
  debug.AppendBoxLines();
  for (const auto& [first, count] : DebugLineChunks(debug.lines.size()))
    host.DrawDebugLines(debug.lines.data() + first, count);
  if (settings.walk.displayFlags & 0x400) {
    // An empty name selects the UI font, so the text still appears when Arial is not installed.
    std::string font = "Arial";
    if (!host.HasFont(font)) {
      LogMessage("Arial font not found");
      font.clear();
    }
    host.DrawText("Bump Green Inverted", font, 30.0f, 11.0f, 11.0f, 0xFF000000);
    host.DrawText("Bump Green Inverted", font, 30.0f, 10.0f, 10.0f, 0xFFFFFFFF);
  }
  if (settings.recorderState == 1 || settings.recorderState == 2) {
    const float y = settings.navWheelPos == 5 ? bottom - 26.0f * s - 20.0f * s : 20.0f * s;
    host.DrawText(settings.recorderState == 1 ? "Playing..." : "Recording...", {}, 26.0f * s,
                  20.0f * s, y, 0xFF00FFFF);
  }
  return counts;
}

void FrameRateCounter::Tick(double frameTime, double clock) {
  // The floor keeps a zero frame time from dividing by zero; such a frame counts as 10,000 per
  // second. The mean is taken over rates, not times: frames of 0.01 s and 0.03 s give (100 + 33.3)
  // / 2, shown as 66.
  sum_ += 1.0 / std::max(frameTime, 0.0001);
  ++count_;
  if (clock - lastUpdate_ >= 0.5) {
    displayed_ = static_cast<int>(sum_ / count_);
    sum_ = 0.0;
    count_ = 0;
    lastUpdate_ = clock;
  }
}

}  // namespace caldrix
