#include "render/scenerender.h"

#include <algorithm>

#include "objects/object.h"
#include "render/device.h"
#include "render/renderpass.h"

namespace caldrix {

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
    if (lines.size() >= kDebugListCap) break;
    const Box3& b = entry.box;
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

std::vector<std::pair<size_t, size_t>> DebugLineChunks(size_t vertexCount) {
  std::vector<std::pair<size_t, size_t>> chunks;
  for (size_t first = 0; first < vertexCount; first += kDebugLineChunk)
    chunks.emplace_back(first, std::min(kDebugLineChunk, vertexCount - first));
  return chunks;
}

bool DrawsSelectionGlow(const SceneRenderSettings& settings, const RenderPass& pass,
                        bool anyHighlightOrSelection) {
  return settings.selGlowEnabled && pass.mask == kRenderInteractive && anyHighlightOrSelection &&
         !settings.subObjectMode && !settings.walkthrough;
}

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
  for (size_t i = 1; i < renderOrder.size(); ++i) {
    const SceneRenderEntry& entry = renderOrder[i];
    Object* object = entry.object;
    if (!object || (object->flags & Object::kHidden) || !object->IsVisibleInPass(pass.mask))
      continue;
    const Box3 box = object->GetRenderBox();
    if (!pass.frustum.IntersectsBox(box)) {
      ++counts.culled;
      if (debugBoxes && (settings.displayFlags & 0x80)) debug->AddBox(box, kDebugBoxCulled);
      continue;
    }
    const uint32_t flags = object->flags;
    const bool subdued = settings.disableInactiveLayers && !(flags & Object::kSystemObject) &&
                         (flags & Object::kSavedWithDesign) && !(flags & Object::kSingleInstance) &&
                         !entry.onCurrentLayer && mainPass && !settings.walkthrough;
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

void FrameRateCounter::Tick(double frameTime, double clock) {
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
