#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "foundation/surfaceheight.h"
#include "objects/control.h"
#include "objects/effecthandlelist.h"
#include "objects/layertable.h"
#include "objects/object.h"
#include "objects/sceneservices.h"
#include "objects/updatelist.h"
#include "scene/sceneflock.h"
#include "scene/scenehost.h"
#include "scene/sceneobjectlist.h"

namespace caldrix {

class DataStream;
class PickRecord;
class PlanShadows;
class SceneRenderHost;
class ScenePathTrace;
class SceneSubPasses;
class SceneBackground;
class SceneTerrain;
class SpatialGrid;
class Walkthrough;

// The open design: its objects in update and render order, the spatial grid, the layers and
// selection. Every frame `Tick` runs the update pass, which rebuilds exactly the objects that
// changed and those standing on what changed, found through four dirty rectangles in the
// ground plane: A (terrain changes), B (structures others stand on), C (objects that carry
// others) and D (hosts of accents). It implements the object model's SceneServices and the
// geometry's SurfaceHeightSource (vertical picks); the application installs it with
// SetSceneServices and SetSurfaceHeightSource. One instance; UI thread only.
class Scene : public Control, public SceneServices, public SurfaceHeightSource {
 public:
  // Rectangle nesting and update classes.
  static constexpr uint32_t kHighUpdateClass = 0x08000000;
  // Dirty bits the pass adds when what an object stands on changed.
  static constexpr uint32_t kDirtyGround = 0x70000;
  static constexpr uint32_t kDirtyStructure = 0x60000;
  static constexpr uint32_t kDirtyCarrier = 0x40000;
  static constexpr uint32_t kDesignVersion = 416;

  // `host` (not owned) may be null: a neutral host stands in.
  explicit Scene(const ObjectRef& handle, SceneHost* host = nullptr);
  ~Scene() override;

  // ---- Control ----------------------------------------------------------------------------
  // The update pass.
  void Tick() override;
  // Queues the design for the current render pass.
  void Draw() override;
  bool OnMouseWheel(WindowPoint point, int8_t direction) override;
  // 1: the view kind changed (layer states, plan shadows, panel); 2..9 go to every object.
  void OnNotify(uint32_t code) override;
  int32_t GetTypeId() const override;
  const char* GetTypeName() const override { return "Scene"; }
  bool IsKindOf(int32_t typeId) const override;

  // ---- Objects ----------------------------------------------------------------------------
  // Adds `object` (queued for a full rebuild); a terrain object (one that implements
  // SceneTerrain) becomes the design's terrain, used once BuildGrid runs.
  void AddObject(Object* object);
  // Takes `object` out: flagged as being removed, its box recorded as dirty, out of the lists
  // (queued inside a batch) and the grid, OnRemovedFromScene called. Null is ignored.
  void RemoveObject(Object* object);
  // For the deletion command: RemoveObject, and AddObject back on undo.
  void RemoveObjects(const std::vector<Object*>& objects);
  void AddObjects(const std::vector<Object*>& objects);
  // Rebuilds one object now, as the update pass would.
  void UpdateObjectNow(Object* object);
  // Lays the grid over the terrain and files every clean object (design reset and load).
  void BuildGrid();
  // The update-priority change commands ask for a re-sort at the next pass.
  void RequestUpdateResort() { resortUpdate_ = true; }
  void RequestRenderResort() { resortRender_ = true; }

  SceneObjectList& Objects() { return objects_; }
  // The drop shadows of the plan view.
  PlanShadows& GetPlanShadows() { return *planShadows_; }
  // The design's objects that the next pass must look at (dirty or in a live change).
  const UpdateList& PendingUpdates() const { return updates_; }
  SpatialGrid& Grid() { return *grid_; }
  Object* TerrainObject() const { return terrainObject_; }
  // The design's one compass (the north arrow that edits the compass settings), or null.
  Object* CompassObject() const { return compass_; }
  const std::vector<Object*>& Pools() const { return pools_; }
  SceneHost& Host() { return *host_; }

  // ---- Selection --------------------------------------------------------------------------
  // Every selected object in update order; objects excluded from selection lists (flag 0x08)
  // only with `includeExcluded`.
  void GetSelectedObjects(std::vector<Object*>& out, bool includeExcluded);
  void SelectObjects(const std::vector<Object*>& objects);
  void ClearSelection();
  // After a caller changed the selection directly: when it differs from `previous`, records
  // the change as one undo step (through the host) and returns true.
  bool RecordSelectionChange(const std::vector<Object*>& previous);
  // The command's Do (forward) or Undo.
  void ApplySelectionStep(const SelectionStep& step, bool forward);
  bool HasHighlightOrSelection();
  // Union of the selected objects' boxes; the terrain's box when that is empty.
  Box3 GetSelectionBounds();
  // The selection's own help text for a tool, when all selected objects share one kind.
  int32_t GetToolHelpId(int32_t toolId, int32_t helpId);

  // ---- Sub-objects ------------------------------------------------------------------------
  void SetSubObjectMode(bool on);
  bool SubObjectMode() const { return subObjectMode_; }
  void SetSubObjectLatch() { subObjectLatch_ = true; }
  // The insert-points switch of point editing: a click on an outline away from its points
  // inserts a point there. Switching it marks the selection changed and, outside developer
  // mode, drops the highlighted sub-object.
  bool InsertPointsMode() const { return insertPoints_; }
  void SetInsertPointsMode(bool on);
  void GetSelectedSubObjects(std::vector<SubObjectEntry>& out);
  void AddSubSelection(const std::vector<SubObjectEntry>& entries);
  // Deselects the entries; with null, every sub-object of every visible, unlocked selected
  // object.
  void ClearSubSelection(const std::vector<SubObjectEntry>* entries);
  bool RecordSubSelectionChange(const std::vector<SubObjectEntry>& previous);
  void ApplySubSelectionStep(const SubSelectionStep& step, bool forward);

  // ---- Highlight, panel refresh, deletion -------------------------------------------------
  void ClearHighlight();
  // With highlighting on: the outermost group of each listed object is highlighted alone.
  void HighlightObjects(const std::vector<Object*>& objects);
  // Run at the end of every update pass: after a selection change the panel and the tool
  // follow the selection.
  void RefreshAfterSelectionChange();
  // Deletes the selected points in sub-object mode, else the selected objects with the
  // objects that depend on them (one command through the host).
  void DeleteSelection();
  // Command "Editovat body": presses the panel's point-editing button when something is
  // selected.
  void EditPoints();
  // F1: the current tool's help, else the property panel's; nothing during the walkthrough.
  void ShowContextHelp();

  // ---- Selection files and the clipboard --------------------------------------------------
  // The clipboard formats the scene registers: "<kind> <short program name> 416", where the
  // kind is one of "Scene", "Material", "LineStyle", "Brightness", "Shape", "Seed", "Foliage".
  // Objects travel under "Scene" as selection files, outlines under "Shape".
  static std::string ClipboardFormat(std::string_view kind);
  static constexpr std::string_view kObjectsClipboardKind = "Scene";
  static constexpr std::string_view kOutlineClipboardKind = "Shape";
  // Clipboard blocks larger than this are refused: no selection comes near it.
  static constexpr size_t kMaxClipboardBytes = size_t{256} << 20;

  // Writes the selection file of the selected objects (system objects left out) with the
  // objects attached to them to data path `path`: UTF-16LE with FF FE, "FileVersion" 416,
  // the layer table, "Pos" (the centre of the objects whose host is not copied too) and the
  // objects block. False when nothing is selected or the file could not be written whole.
  bool SaveSelection(std::string_view path);
  // The same into `out`, for the clipboard.
  bool WriteSelection(DataStream& out);
  // Inserts the objects of a selection file (or of any design file of version 416) as one
  // paste command. `moveIntoView`: moved by at least one grid step and into the active view
  // (Ctrl+V); otherwise they keep their place (paste in place). `transform` (may be null) is
  // applied by the paste command. A file of another version shows message 6167 and one that
  // cannot be opened is logged; both change nothing. Objects of kinds this build cannot make
  // are skipped with one message. True when objects were pasted.
  bool InsertObjectsFile(std::string_view path, bool moveIntoView, const Matrix* transform);
  // The same from an open stream; `shownName` names the source in messages.
  bool InsertObjects(DataStream& in, std::string_view shownName, bool moveIntoView,
                     const Matrix* transform);
  // Copy: the selection file on the clipboard under the "Scene" format. False in sub-object
  // mode, with nothing selected or when the clipboard refused it (it keeps its content then).
  bool CopySelection();

  // The enable tests of the outline commands: load and paste need selected objects with
  // editable outlines all of one kind (or, with nothing selected, a tool that makes objects
  // from outlines); save and copy need exactly one selected object with an editable outline
  // (in sub-object mode, selected points that make curves).
  bool CanLoadOutline();
  bool CanSaveOutline();

  // ---- Picking ----------------------------------------------------------------------------
  // The design-wide ray pick: pool tops first (when the filter asks for them), then the
  // ground and the objects along the ray. The pick keeps the nearest hit.
  void RayTest(PickRecord& pick) const;

  // ---- SurfaceHeightSource ----------------------------------------------------------------
  // A vertical pick through RayTest from (x, 7200, z) down to (x, -7200, z) with the filter
  // `mask`: the height of the nearest hit.
  bool PickSurfaceHeight(float x, float z, uint32_t mask, float* height) const override;

  // ---- SceneServices ----------------------------------------------------------------------
  LayerTable& GetLayerTable() override { return layers; }
  uint32_t GetLoadFileVersion() const override { return loadFileVersion; }
  bool GetDisableInactiveLayers() const override { return disableInactiveLayers; }
  // The design setting "PlanShadowOffset" while settings are installed.
  float GetDesignPlanShadowOffset() const override;
  uint32_t GetTypeFilterEntry(int32_t typeId) const override;
  // The program setting "SnapEnabled", which the snap engine reads too; `snapEnabled` stands
  // in while no settings are installed.
  bool GetSnapEnabled() const override;
  void SetSnapEnabled(bool enabled) override;
  // Records the object's box in the dirty rectangles by its update class and flags, and in
  // the changed extents; asks for a plan-shadow refresh.
  void AccumulateDirtyRegions(Object& object) override;
  void MarkSelectionChanged() override;
  void RequestRedraw() override { host_->RequestRedraw(); }
  uint32_t GetRenderMode() const override { return renderMode; }
  bool IsWalkthrough() const override { return walkthrough; }
  bool GetSubObjectMode() const override { return subObjectMode_; }
  bool GetShowTangentHandles() const override { return showTangentHandles_; }
  // Tools that work on whole corners (fillet, point rotation) hide the tangent handles.
  void SetShowTangentHandles(bool show) { showTangentHandles_ = show; }
  std::vector<ObjectRef> GetEffectHandles() const override { return effects; }
  ObjectRef GetEffectOwner(const Control& effect) const override;
  void AddEffect(const Control& effect) override { effects.push_back(effect.handle); }
  ObjectRef AddWaterSoundEffect(const Point3& position, const ObjectRef& owner) override;
  // The walkthrough that runs over this design (it registers itself); null for none.
  void SetWalkthroughDriver(Walkthrough* walkthrough) { walkthroughDriver_ = walkthrough; }
  Walkthrough* walkthroughDriver() const { return walkthroughDriver_; }
  // Steps every live, enabled effect once at the frame clock; a finished effect is deleted
  // and leaves the list, stale handles are dropped.
  void StepEffects();
  void InvalidateGrassMap() override { host_->InvalidateGrassMap(); }

  // ---- State read by tests and the layers above -------------------------------------------
  const Box2& DirtyRect(int index) const { return dirty_[index]; }
  const Box3& Extents() const { return extents_; }
  uint32_t LastChangeFrame() const { return lastChangeFrame_; }
  bool SelectionChanged() const { return selectionChanged_; }
  bool LiveChange() const { return liveChange_; }
  int32_t TypeChangeFrame(int32_t typeId) const;

  // ---- Design and program settings the scene reads ----------------------------------------
  LayerTable layers;
  uint32_t loadFileVersion = kDesignVersion;
  uint32_t designVersion = kDesignVersion;
  bool disableInactiveLayers = false;
  float designPlanShadowOffset = 5.0f;
  // "SnapEnabled" while no program settings are installed (GetSnapEnabled).
  bool snapEnabled = false;
  // "TerrainResIndex": 1 is flat ground without heights.
  int32_t terrainResIndex = 0;
  // Program setting "Highlighting".
  bool highlighting = true;
  uint32_t renderMode = 1;
  bool walkthrough = false;
  bool modified = false;
  EffectHandleList effects;
  // The walkthrough's birds (installed by the application; may be null).
  std::unique_ptr<SceneFlock> flock;
  // The photograph behind the design, drawn first in the interactive and final passes; null
  // when none is installed. Not owned.
  SceneBackground* background = nullptr;
  // Plan shadows are redrawn at `planShadowRefreshTime` when requested.
  bool planShadowRefresh = false;
  float planShadowRefreshTime = 0.0f;
  // Debug drawing, emptied on selection changes except on developer machines.
  struct DebugLine {
    Point3 point;
    uint32_t colour = 0;
  };
  struct DebugBox {
    Box3 box;
    uint32_t colour = 0;
  };
  std::vector<DebugLine> debugLines;
  std::vector<DebugBox> debugBoxes;

 private:
  // The frame clock of the last effect step (below 0: none yet).
  float effectClock_ = -1.0f;
  void RebuildDirty(Object& object, bool& waitCursor);
  // Whether the rebuild walk of the pass has anything to do: a dirty object (other than the
  // terrain, which rebuilds itself), a dirty rectangle or a change not yet reported.
  bool RebuildWalkNeeded(size_t first) const;
  // The state of one pass's rebuild walk: whether the pools were linked and the wait cursor
  // was made.
  struct RebuildWalkState {
    bool poolsLinked = false;
    bool waitCursor = false;
  };
  // Step by step through the update order from `first`: the dependants of what changed get
  // their bits, dirty objects are rebuilt, pools are linked once. Numbers the objects it passes
  // (Object::updateIndex).
  void RebuildWalk(size_t first, RebuildWalkState& walk);
  // The same walk visiting only the listed dirty objects, in order, while no dirty rectangle
  // is set: what the full walk does at every other object is then nothing but looking for the
  // place to link the pools. Needs the order numbered; hands over to the full walk at the
  // first dirty rectangle or when too many objects are listed.
  void RebuildListedWalk(size_t first, RebuildWalkState& walk);
  // One object of the walk, at `index` of the update order.
  void RebuildStep(size_t index, RebuildWalkState& walk);
  // Whether the walk links the pools right after the object at `index`: the first object
  // still in the design at the end of the pool class, once something changed.
  bool PoolLinkDue(size_t index, const RebuildWalkState& walk);
  bool AnyDirtyRect() const;
  // Whether Object::updateIndex holds every object's place in the current update order.
  bool UpdateOrderNumbered() const { return numberedVersion_ == objects_.UpdateOrderVersion(); }
  // Rebuilds the objects in a live change, in update order; true when there was one.
  bool UpdateLiveChanges();
  // PostUpdate, then LateUpdate, on every object from `first` that uses them.
  void RunFrameHooks(size_t first);
  void LinkPools();
  void RequestPlanShadowRefresh();

  SceneHost defaultHost_;
  SceneHost* host_;
  SceneObjectList objects_;
  UpdateList updates_;
  // The objects from the pass's first one on that use the frame hooks, in update order, as
  // of update-order version `frameHooksVersion_` and first index `frameHooksFirst_`.
  std::vector<Object*> frameHookObjects_;
  uint64_t frameHooksVersion_ = ~uint64_t{0};
  size_t frameHooksFirst_ = 0;
  // The update-order version that Object::updateIndex was last numbered for.
  uint64_t numberedVersion_ = ~uint64_t{0};
  std::unique_ptr<SpatialGrid> grid_;
  Walkthrough* walkthroughDriver_ = nullptr;
  std::unique_ptr<SceneSubPasses> subPasses_;
  std::unique_ptr<ScenePathTrace> pathTrace_;
  std::unique_ptr<SceneRenderHost> renderHost_;
  std::unique_ptr<PlanShadows> planShadows_;
  Object* terrainObject_ = nullptr;
  SceneTerrain* terrain_ = nullptr;
  Object* compass_ = nullptr;
  std::vector<Object*> pools_;
  std::vector<int32_t> typeChangeFrames_;
  Box2 dirty_[4];
  Box3 extents_;
  uint32_t lastChangeFrame_ = 0;
  int32_t updateNesting_ = 0;
  bool liveChange_ = false;
  bool selectionChanged_ = true;
  float lastRefreshTime_ = 0.0f;
  bool resortUpdate_ = false;
  bool resortRender_ = false;
  bool subObjectMode_ = false;
  bool showTangentHandles_ = true;
  bool subObjectLatch_ = false;
  bool insertPoints_ = false;
};

}  // namespace caldrix
