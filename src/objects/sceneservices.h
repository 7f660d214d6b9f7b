#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/math/point3.h"
#include "objects/layertable.h"
#include "persist/objectref.h"

namespace caldrix {

class Control;
class Object;

// What the object model's base behaviour asks of the open design, the program settings and
// the current render pass. The scene and the application sit above the object model, so
// they implement this interface and install it; until they do (and in tests) the basic
// implementation below stands in: one layer table, no scene and settings held in fields.
// UI thread only.
class SceneServices {
 public:
  virtual ~SceneServices() = default;

  // The open design's layer table (a stand-in while pasted objects are read).
  virtual LayerTable& GetLayerTable() = 0;
  // The "FileVersion" of the design being read; what object loaders consult.
  virtual uint32_t GetLoadFileVersion() const = 0;
  // Design setting: every layer but the current one counts as locked.
  virtual bool GetDisableInactiveLayers() const = 0;
  // Design setting "PlanShadowOffset": plan-shadow size of objects without their own.
  virtual float GetDesignPlanShadowOffset() const = 0;
  // The per-kind show/hide entry of `typeId` (low 16 bits the id, 0x10000 hidden, 0x20000
  // locked); 0 when the kind has none.
  virtual uint32_t GetTypeFilterEntry(int32_t typeId) const = 0;
  // Program setting "SnapEnabled".
  virtual bool GetSnapEnabled() const = 0;
  virtual void SetSnapEnabled(bool enabled) = 0;

  // Records the object's current box in the scene's dirty regions (before it first turns
  // dirty, so what lay under its old geometry is rebuilt too).
  virtual void AccumulateDirtyRegions(Object& object) = 0;
  virtual void MarkSelectionChanged() = 0;
  virtual void RequestRedraw() = 0;

  // The render mode of the current render pass (1: the normal views) and whether the
  // walkthrough runs.
  virtual uint32_t GetRenderMode() const = 0;
  virtual bool IsWalkthrough() const = 0;

  // Point-edit mode (the scene's sub-object mode): outline operations then act on the
  // selected points only. Tangent handles of selected points are shown and picked unless a
  // tool that works on whole corners hides them.
  virtual bool GetSubObjectMode() const = 0;
  virtual bool GetShowTangentHandles() const = 0;

  // The scene's effect handles and the owner of a live effect.
  virtual std::vector<ObjectRef> GetEffectHandles() const = 0;
  virtual ObjectRef GetEffectOwner(const Control& effect) const = 0;
  // Files a new effect in the scene's effect list.
  virtual void AddEffect(const Control& effect) = 0;
  // During the walkthrough: a water sound at `position` for `owner`, unless one plays near
  // it already; the new sound's handle, or none.
  virtual ObjectRef AddWaterSoundEffect(const Point3& /*position*/, const ObjectRef& /*owner*/) {
    return {};
  }

  // The grass map must be rebuilt (the current layer changed while inactive layers are
  // blocked).
  virtual void InvalidateGrassMap() = 0;
};

// The stand-in: every answer comes from a public field, every request is counted.
class BasicSceneServices : public SceneServices {
 public:
  BasicSceneServices() { layers.Reset(); }

  LayerTable& GetLayerTable() override { return layers; }
  uint32_t GetLoadFileVersion() const override { return loadFileVersion; }
  bool GetDisableInactiveLayers() const override { return disableInactiveLayers; }
  float GetDesignPlanShadowOffset() const override { return designPlanShadowOffset; }
  uint32_t GetTypeFilterEntry(int32_t typeId) const override;
  bool GetSnapEnabled() const override { return snapEnabled; }
  void SetSnapEnabled(bool enabled) override { snapEnabled = enabled; }
  void AccumulateDirtyRegions(Object&) override { ++dirtyRegionCount; }
  void MarkSelectionChanged() override { ++selectionChangedCount; }
  void RequestRedraw() override { ++redrawCount; }
  uint32_t GetRenderMode() const override { return renderMode; }
  bool IsWalkthrough() const override { return walkthrough; }
  bool GetSubObjectMode() const override { return subObjectMode; }
  bool GetShowTangentHandles() const override { return showTangentHandles; }
  std::vector<ObjectRef> GetEffectHandles() const override;
  ObjectRef GetEffectOwner(const Control& effect) const override;
  void AddEffect(const Control& effect) override;
  void InvalidateGrassMap() override { ++grassMapInvalidations; }

  LayerTable layers;
  uint32_t loadFileVersion = 416;
  bool disableInactiveLayers = false;
  float designPlanShadowOffset = 5.0f;
  std::vector<uint32_t> typeFilter;
  // The scene's effects: each effect's handle with its owner's handle.
  std::vector<std::pair<ObjectRef, ObjectRef>> effects;
  bool snapEnabled = false;
  uint32_t renderMode = 1;
  bool walkthrough = false;
  bool subObjectMode = false;
  bool showTangentHandles = true;
  int dirtyRegionCount = 0;
  int selectionChangedCount = 0;
  int redrawCount = 0;
  int grassMapInvalidations = 0;
};

// The installed services; the built-in BasicSceneServices while none is installed.
SceneServices& GetSceneServices();
// Not owned; null returns to the built-in stand-in.
void SetSceneServices(SceneServices* services);

}  // namespace caldrix
