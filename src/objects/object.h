#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "objects/cellrect.h"
#include "objects/control.h"

namespace caldrix {

// Types of the subsystems above the object model; objects only pass them on.
struct AccentRef;
struct AccentSurfaceInfo;
class MaterialList;
class Mesh;
class Model;
class MeshCollector;
class PickRecord;
class PlanShadows;
class PropDlg;
class PropExtra;
class PtScene;
class RenderPass;
class Shape;
class ShapeSubObjectInfo;
class SnapEngine;
class WaterList;
struct ArcRecord;
struct MaterialEditList;
struct Prop;
struct ScreenView;
class TranslateObj;
class RotateObj;
class ScaleObj;
class Object;
class UpdateList;

// An object with one of its editable parts, as tools pass them in lists.
struct SubObjectEntry {
  Object* object = nullptr;
  int32_t id = 0;
};

// The loader's map from the handle an object had when it was saved to the object created
// for it.
using LoadedHandleMap = std::map<ObjectRef, Object*>;

// The one direct base of every design object. The fields are the object's state as the
// scene, the commands and the panels read and set it; the operations are how tools, commands,
// the scene and the renderer work on any object without knowing its kind. Operations marked
// hook do nothing (or answer a constant) here and exist to be overridden; every concrete
// kind provides Update, GetDisplayName, GetSurfaceDepth, GetBox3 and GetXform. UI thread only.
class Object : public Control {
 public:
  static constexpr int32_t TypeId = kObjectTypeId;

  // ---- flags: state bits -----------------------------------------------------------
  static constexpr uint32_t kSelected = 0x1;
  static constexpr uint32_t kSystemObject = 0x8;
  static constexpr uint32_t kSavedWithDesign = 0x10;
  static constexpr uint32_t kSingleInstance = 0x20;
  static constexpr uint32_t kHighlighted = 0x40;
  static constexpr uint32_t kHidden = 0x80;
  static constexpr uint32_t kLocked = 0x100;
  static constexpr uint32_t kQueuedForUpdate = 0x200;
  static constexpr uint32_t kAccentHost = 0x400;
  static constexpr uint32_t kGround = 0x800;
  static constexpr uint32_t kSurface = 0x1000;
  static constexpr uint32_t kRemovedFromScene = 0x2000;
  static constexpr uint32_t kInScene = 0x8000;
  // ---- flags: capability bits (which advFlags options apply) -----------------------
  static constexpr uint32_t kCapReceiveShadows = 0x2;
  static constexpr uint32_t kCapCastShadows = 0x4;
  static constexpr uint32_t kCapBlockGrass = 0x4000;
  static constexpr uint32_t kCapPerspective = 0x10000;
  static constexpr uint32_t kCapMaterialsList = 0x20000;
  static constexpr uint32_t kCapPlanShadow = 0x40000;
  static constexpr uint32_t kCapAnimation = 0x80000;
  static constexpr uint32_t kCapBlockSnow = 0x100000;
  static constexpr uint32_t kCapReceiveSnow = 0x200000;
  static constexpr uint32_t kCapNoReceiveSnow = 0x400000;
  static constexpr uint32_t kCapAbsoluteHeight = 0x800000;
  static constexpr uint32_t kCapNoBlockGrass = 0x2000000;
  static constexpr uint32_t kCapNoViewOptions = 0x1000000;
  static constexpr uint32_t kDefaultFlags = 0x270016;

  // ---- advFlags: user options (a set bit switches the option on) -------------------
  static constexpr uint32_t kAdvMaterialsList = 0x1;
  static constexpr uint32_t kAdvReceiveShadows = 0x2;
  static constexpr uint32_t kAdvCastShadows = 0x4;
  static constexpr uint32_t kAdvShowInPlan = 0x8;
  static constexpr uint32_t kAdvShowInPerspective = 0x10;
  static constexpr uint32_t kAdvPlanShadow = 0x20;
  static constexpr uint32_t kAdvOwnPlanShadowSize = 0x40;
  static constexpr uint32_t kAdvAnimation = 0x80;
  static constexpr uint32_t kAdvBlockSnow = 0x100;
  static constexpr uint32_t kAdvReceiveSnow = 0x200;
  static constexpr uint32_t kAdvAbsoluteHeight = 0x400;
  static constexpr uint32_t kAdvBlockGrass = 0x800;
  static constexpr uint32_t kDefaultAdvFlags = 0xFFFFFBBF;

  // ---- dirtyBits -------------------------------------------------------------------
  static constexpr uint32_t kDirtyFull = 0x1;

  static constexpr uint32_t kDefaultUpdatePriority = 0x17000000;
  static constexpr uint32_t kDefaultRenderPriority = 0x10000000;

  // Takes the layer table's current layer.
  explicit Object(const ObjectRef& handle);
  // Leaves the update list it is attached to.
  ~Object() override;

  // ---- Type ------------------------------------------------------------------------
  int32_t GetTypeId() const override;
  bool IsObject() const override { return true; }

  // ---- Persistence: the base keys every kind writes before its own -----------------
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  // Whether Save may run on another thread beside the saves of other objects: a large design
  // formats its objects side by side. True while Save only reads the object's own state and
  // writes to the stream it is given. A kind whose Save fills a shared cache or list on first
  // use, or asks anything bound to the interface thread, answers false: its objects are then
  // saved on the thread that saves the design, while no other object's save runs.
  virtual bool SavesBesideOthers() const { return true; }
  // Translates the saved group reference through the loader's map; an unknown one clears it.
  virtual void RemapRefsAfterLoad(const LoadedHandleMap& handles);
  // Whether the loader keeps the object once references are resolved.
  virtual bool IsValidAfterLoad() { return true; }

  // ---- Properties ------------------------------------------------------------------
  virtual void SetProp(int32_t /*id*/, const std::string& /*value*/, PropExtra* /*extra*/) {}
  virtual void GetProp(int32_t /*id*/, std::string& /*value*/, PropExtra* /*extra*/) {}
  virtual void GetProps(std::vector<Prop>& /*props*/) {}
  // A new plain property panel for `selection` (through the installed panel factory; null
  // while none is installed). The caller owns it.
  virtual PropDlg* CreatePropDlg(const std::vector<Object*>& selection);

  // ---- Rebuilding --------------------------------------------------------------------
  virtual void Update() = 0;
  // The two steps after every rebuild of an update pass, every frame. The pass calls them
  // only on objects whose UsesFrameHooks answers true: a kind that overrides either one
  // overrides UsesFrameHooks too. The answer must not change while the object is in a design.
  virtual void PostUpdate() {}
  virtual void LateUpdate() {}
  virtual bool UsesFrameHooks() { return false; }
  // ---- Ground modifiers: what the terrain asks of objects that change the ground ----------
  // True exactly for objects that change the ground; the others are never asked below.
  virtual bool AffectsTerrain() { return false; }
  // Recomputes the outline, the bounds and the cells the object covers: GetBox3 is current
  // afterwards and bounds everything the object writes into the ground.
  virtual void ComputeCellRect() {}
  // Called on every modifier of one kind before the first of them is applied.
  virtual void PrepareGradingRun() {}
  // Rebuilds the object's own grids (mask, target, weights) for the cells of `work`.
  virtual void PrepareGrading(const CellRect& /*work*/) {}
  // Writes the object's effect into the ground inside `work`.
  virtual void ApplyGrading(const CellRect& /*work*/) {}
  // Adds rebuild requests; the first request records the current box as a dirty region and
  // files the object in its design's update list. An override calls this one: the dirty bits
  // change only here, in ClearDirtyBits and in the update pass (through UpdateList).
  virtual void MarkDirty(uint32_t bits);
  uint32_t GetDirtyBits() const { return dirtyBits_; }
  // Takes rebuild requests back without a rebuild by the update pass: for a kind that
  // rebuilds another object itself (a builder that updates its attached parts).
  void ClearDirtyBits(uint32_t bits) { dirtyBits_ &= ~bits; }
  // Clears kInScene and hands every effect the object owns to deferred deletion.
  virtual void OnRemovedFromScene();
  // Hands every effect of the scene that this object owns to deferred deletion.
  void RemoveOwnEffects();
  // 0 none, 1 flat (plan drawing), 2 follows the ground, 3 stands on surfaces: how many
  // passes after a terrain change the object is rebuilt in.
  virtual int32_t GetSurfaceDepth() = 0;
  virtual bool IsTerrain() { return false; }
  virtual void Refresh(int32_t /*what*/) {}

  // ---- Drawing -----------------------------------------------------------------------
  virtual bool IsVisibleInPass(uint32_t renderMode) { return (renderMode & viewMask) != 0; }
  virtual void DrawSorted() {}
  virtual void DrawDetailItems() {}
  // Hands the object's meshes to the plan shadows. The plan-shadow renderer takes every mesh
  // the object's own drawing queues while this runs, so most kinds need nothing of their own.
  virtual void QueuePlanShadows(PlanShadows& /*shadows*/) { Draw(); }
  virtual void DrawSubObjectMarkers(const std::vector<SubObjectEntry>& entries);
  virtual void QueueGrassBlocker() {}
  virtual void QueueSnowBlocker() {}
  virtual void DrawSelectionGlow() {}
  virtual bool ShowsEditMarkers();
  virtual bool HasDetailItems() { return false; }
  virtual WaterList* GetWaterList() { return nullptr; }
  // True when the object carries a reflecting water plane; then the scene's mirror pass has it
  // queue the planes' masks.
  virtual bool HasWaterReflection() { return false; }
  virtual void DrawReflectionMasks() {}
  virtual void AddPathTracerLights(PtScene& scene, int32_t a, int32_t b);
  virtual Box2 GetPlanBounds(RenderPass& /*pass*/) { return Box2{}; }
  virtual bool IsSmallInView(RenderPass& pass);
  virtual void GetMeshes(std::vector<Mesh*>& /*meshes*/, int32_t /*a*/, int32_t /*b*/) {}
  virtual void CollectMeshes(MeshCollector& collector, int32_t a, int32_t b);
  // Appends the 3D models the object shows (each placed where the object stands); none by
  // default.
  virtual void CollectModels(std::vector<Model*>& /*models*/) {}
  // The model file at data path `path` was written anew: an object showing it loads it again.
  virtual void OnModelFileChanged(const std::string& /*path*/) {}
  virtual void OnWalkthroughStart() {}
  virtual void OnWalkthroughStop() {}
  virtual float GetPlanShadowOffset();

  // ---- Priorities (top byte: the group) ----------------------------------------------
  virtual uint32_t GetUpdatePriority() { return kDefaultUpdatePriority; }
  virtual uint32_t GetRenderPriority() { return kDefaultRenderPriority; }
  virtual void SetUpdatePriority(uint32_t) {}
  virtual void SetRenderPriority(uint32_t) {}
  virtual uint32_t GetUpdateGroup() { return GetUpdatePriority() & 0xFF000000u; }
  virtual uint32_t GetRenderGroup() { return GetRenderPriority() & 0xFF000000u; }

  // ---- Selection and change brackets -------------------------------------------------
  virtual void SetSelected(bool selected);
  virtual bool IsSelected() { return (flags & kSelected) != 0; }
  // The tool a request for `toolId` really selects while this object is one of
  // `selectedCount` selected objects (the base keeps `toolId`). The tool manager takes the
  // answer when every selected object gives the same one.
  virtual int32_t GetToolOverride(int32_t toolId, int32_t /*selectedCount*/) { return toolId; }
  virtual void SetHighlighted(bool highlighted);
  // True inside an open change bracket (a live edit: a drag, a slider).
  bool IsInChange() const { return changeDepth_ > 0; }
  // The first open marks the object dirty; opening and closing the outermost bracket tell the
  // design's update list. An override calls these.
  virtual void BeginChange();
  // Returns the remaining depth; never goes below 0.
  virtual int32_t EndChange();

  // ---- Names and texts ---------------------------------------------------------------
  virtual std::string GetSourcePath() { return {}; }
  virtual void SetSourcePath(const std::string& /*path*/) {}
  // Fills the string-table id of the kind's text and may fill `name`.
  virtual void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) = 0;
  virtual void GetListName(std::string& name, int32_t& textId, int32_t argument);
  virtual int32_t MapToolTextId(int32_t /*unused*/, int32_t textId) { return textId; }
  virtual int32_t GetObjectCount() { return 0; }

  // ---- Layers ------------------------------------------------------------------------
  virtual void SetLayer(int32_t index) { layer = index; }
  virtual bool IsShownInView(int32_t viewKind);
  // Sets kHidden and kLocked from the per-kind filter, the layer and the view.
  virtual void UpdateLayerState(int32_t viewKind);

  // ---- Outline and sub-objects -------------------------------------------------------
  virtual Shape* GetShape() { return nullptr; }
  // The outline sub-object `id` belongs to: the editable outline unless a kind keeps several
  // (its shape slot tells them apart), so an undo reaches the outline it was made on.
  virtual Shape* GetShapeOf(int32_t /*id*/) { return GetShape(); }
  virtual ShapeSubObjectInfo* NewSubObjectInfo(int32_t id);
  virtual int32_t SelectSubObject(int32_t id, bool select);
  virtual bool RestoreSubObject(ShapeSubObjectInfo& info);
  virtual Point3 GetSubObjectPosition(int32_t id, int32_t argument);
  virtual bool CanSplitAt(int32_t id);
  virtual bool CanJoinWith(int32_t id, const SubObjectEntry& other);
  virtual bool IsSubObjectSelected(int32_t id);
  virtual void ClearSubSelection();
  virtual bool CanEditPoints();
  virtual bool HasEditableOutline();
  virtual int32_t GetPointCount();
  virtual void ListSubObjects(std::vector<int32_t>& ids);
  virtual int32_t GetMinPointCount();
  virtual void ListPointsAfter(int32_t id, std::vector<int32_t>& ids, int32_t argument);
  virtual bool CanDeletePoints(const std::vector<SubObjectEntry>& entries);
  // Inserts a point into the outline segment nearest to `position`; `id` names the picked
  // outline (its shape slot) and `undo` receives the record UndoInsertShapePoint takes back.
  virtual int32_t InsertShapePoint(const Point3& position, int32_t id, PropExtra& undo);
  virtual void UndoInsertShapePoint(const PropExtra& undo);
  // `entries` in descending id order, one undo list per entry; undo takes the lists back in
  // ascending id order.
  virtual void DeleteShapePoints(const std::vector<SubObjectEntry>& entries,
                                 std::vector<PropExtra>& undo);
  virtual void UndoDeleteShapePoints(const std::vector<PropExtra>& undo);
  virtual bool GetPointBetween(int32_t a, int32_t b, Point3& out);
  virtual bool AllowsPointDrag() { return true; }
  virtual bool HasPointHeights() { return false; }
  // Drags a point or handle from its saved state `start` by the world transform `move`.
  virtual void ApplyShapeEdit(const Matrix& move, const ShapeSubObjectInfo& start,
                              ShapeSubObjectInfo& result, bool rotateHandles);
  virtual void OnSubObjectMoved(const SubObjectEntry& /*entry*/, SnapEngine* /*snap*/) {}
  virtual void StepSubObjectData(int32_t id, int32_t dataSlot);
  virtual bool CanRoundCorners() { return GetShape() != nullptr; }
  virtual bool CanBevelCorners() { return GetShape() != nullptr; }
  virtual bool CanOffset() { return GetShape() != nullptr; }
  // The outline becomes a copy of `start` with its selected corners rounded by `size` inches,
  // or cut back with `bevel`. With `drag` the size is a step of a drag: it is added to the
  // radius of corners that are already rounded, and a step of 0 only restores `start`.
  virtual void FilletCorners(const Shape& start, float size, bool drag, bool bevel);
  virtual void OffsetOutline(const Shape& start, float distance);
  virtual void ListArcs(std::vector<ArcRecord>& arcs, bool flat);
  virtual void TakeShape(const Shape& /*shape*/, int32_t /*sourceTypeId*/,
                         const std::vector<Prop>& /*values*/) {}
  // Picks in the active viewport `view`.
  virtual void PickSubObjectHandles(PickRecord& pick, const ScreenView& view);
  virtual void PickSubObjectPoints(PickRecord& pick, const ScreenView& view);
  virtual void PickSubObjectSegments(PickRecord& pick, const ScreenView& view);
  // Tests the outline's edges against the pick ray; a hit carries the id of the point that
  // starts the edge. Kinds whose edges are not their outline's (building walls) override it.
  virtual void PickEdge(PickRecord& pick);
  virtual Box2 GetSubObjectScreenRect(RenderPass& pass, int32_t id);

  // ---- Bounds and transforms ---------------------------------------------------------
  virtual Box3 GetBox3() = 0;
  virtual Box3 GetSelectionBox() { return GetBox3(); }
  virtual Box3 GetRenderBox() { return GetBox3(); }
  virtual Matrix GetXform() = 0;
  virtual void SetXform(const Matrix& /*xform*/) {}
  virtual void GetModelMatrix(Matrix& /*out*/) {}
  virtual void SetModelMatrix(const Matrix& /*a*/, const Matrix& /*b*/) {}
  // New transform records for this object; the caller owns them.
  virtual TranslateObj* NewTranslateObj();
  virtual RotateObj* NewRotateObj();
  virtual ScaleObj* NewScaleObj();
  virtual void ApplyTranslate(TranslateObj& record);
  virtual void RevertTranslate(TranslateObj& record);
  virtual void ApplyRotate(RotateObj& record);
  virtual void RevertRotate(RotateObj& record);
  virtual void ApplyScale(ScaleObj& record);
  virtual void RevertScale(ScaleObj& record);
  // The centre of GetBox3.
  virtual Point3 GetCenter();
  virtual Point3 GetPivot() { return GetCenter(); }
  virtual Point3 GetRotatePivot() { return GetCenter(); }
  virtual Point3 GetScalePivot() { return GetCenter(); }
  virtual Point3 GetScale() { return {1, 1, 1}; }
  virtual float GetAngle() { return 0; }
  // SetXform(start followed by a move by `delta`); the start position and flags serve kinds
  // that place themselves on surfaces or hosts.
  virtual void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                             bool flag, bool snap);
  // SetXform(start, then about `center` a turn about Y by baseAngle + deltaAngle).
  virtual void RotateAbout(const Matrix& start, const Point3& center, const Point3& pivot,
                           float baseAngle, float deltaAngle);
  // SetXform(start, then about `center` a scale by baseScale + deltaScale per axis).
  virtual void ScaleAbout(const Matrix& start, const Point3& center, const Point3& pivot,
                          const Point3& baseScale, const Point3& deltaScale);
  virtual Matrix GetBaseXform() { return GetXform(); }
  virtual void SetElevation(float /*height*/) {}
  virtual bool AlwaysTrue() { return true; }
  virtual bool HasElevation() { return false; }
  virtual bool AllowsHandle(int32_t /*handleKind*/) { return true; }
  virtual int32_t OverrideTool(int32_t toolIndex, int32_t /*mode*/) { return toolIndex; }
  virtual bool MovesAsWhole() { return GetShape() == nullptr; }
  virtual void TransformShape(const Matrix& matrix);
  virtual bool IsAbsoluteHeight() { return (advFlags & kAdvAbsoluteHeight) != 0; }

  // ---- Snapping and picks ------------------------------------------------------------
  virtual Point3 SnapPoint(const Point3& point, SnapEngine* snap);
  virtual void AddSnapTargets(SnapEngine& snap, int32_t argument);
  virtual bool AcceptsPick(PickRecord& /*pick*/) { return true; }
  virtual void Pick(PickRecord& /*pick*/) {}

  // ---- Hosts, children and accents ---------------------------------------------------
  virtual void OnHostTransformed(const Matrix& /*matrix*/) {}
  virtual void RebuildWaterPaths() {}
  // Accent hosts (flag kAccentHost): how the top looks to an accent (false: no surface and no
  // clipper), the accent's pieces taken over (the host moves `entry` out when it keeps it),
  // listed and let go (models/accenthost.h).
  virtual bool GetAccentSurface(AccentSurfaceInfo& /*info*/) { return false; }
  virtual void AttachAccent(std::unique_ptr<AccentRef>& /*entry*/) {}
  virtual void FindAccentRefs(const Object* /*accent*/, std::vector<AccentRef*>& /*out*/) {}
  virtual void DetachAccent(Object* /*accent*/) {}
  virtual bool HasAccents() { return false; }
  // Appends the objects attached to this host, each once (-1: all).
  virtual void ListAttached(std::vector<Object*>& /*out*/, int32_t /*id*/) {}
  virtual bool HasHost() { return GetHost() != nullptr; }
  virtual Object* GetHost() { return nullptr; }
  virtual void PlaceOnHost(const Point3& /*position*/, SnapEngine* /*snap*/, float, bool) {}
  virtual void SnapToHost(Point3& /*position*/, bool /*flag*/) {}
  virtual Point3 GetAttachPoint() { return {}; }

  // ---- Materials, movies and resources -----------------------------------------------
  // Owners of custom materials replace theirs from `edits` (and reload their model), and
  // make a new edit list of them, which the caller owns (the materials library defines the
  // list, so it cannot be a smart pointer here); other objects have none.
  virtual void SetCustomMaterials(const MaterialEditList& /*edits*/) {}
  virtual MaterialEditList* GetCustomMaterialEdits() { return nullptr; }
  virtual void OnPictureImported(const std::string& /*path*/) {}
  virtual void ReleaseMovie(const std::string& /*path*/) {}
  virtual void ReloadMovie(const std::string& /*path*/) {}
  virtual void AddToMaterialList(MaterialList& /*list*/) {}

  // ---- Groups ------------------------------------------------------------------------
  // Null clears the group ({-1, 0}, result -1); otherwise the group's handle, result its
  // Index.
  virtual int32_t SetGroup(Object* group);

  // ---- Fields ------------------------------------------------------------------------
  ObjectRef group;
  uint32_t advFlags = kDefaultAdvFlags;
  float planShadowOffset = 6.0f;
  int32_t layer = 0;
  int32_t changeWord = 0;
  // The order in which the select tools selected the object (0: not selected by them).
  int32_t SelectionOrder = 0;
  uint32_t flags = kDefaultFlags;
  uint32_t lastUpdateFrame = 0;
  // The object's place in its design's update order when the scene last numbered that order
  // (the scene's bookkeeping: valid only while the order is unchanged).
  uint32_t updateIndex = 0xFFFFFFFF;
  int32_t gridMinX = 0x7FFFFFFF;
  int32_t gridMinZ = 0x7FFFFFFF;
  int32_t gridMaxX = static_cast<int32_t>(0x80000001u);
  int32_t gridMaxZ = static_cast<int32_t>(0x80000001u);
  uint32_t pickStamp = 0;
  uint32_t viewMask = 0xFFFFFFFF;
  Box2 planBounds;
  uint32_t planBoundsStamp = 0;

  // True for layered objects: saved with the design, neither system object nor single
  // instance. Only these belong to a layer.
  bool IsLayered() const {
    return (flags & (kSavedWithDesign | kSystemObject | kSingleInstance)) == kSavedWithDesign;
  }

 private:
  friend class UpdateList;

  // Rebuild requests: the low 16 bits the object's own changes, kDirtyFull a full rebuild;
  // the update pass adds the bits of what changed under the object. A new object is dirty.
  uint32_t dirtyBits_ = kDirtyFull;
  int32_t changeDepth_ = 0;
  // The design's update list this object files itself in (null: none), with its places there.
  UpdateList* updateList_ = nullptr;
  int32_t attachedSlot_ = -1;
  int32_t dirtySlot_ = -1;
};

// How the property panels, which sit above the object model, make a plain panel for a
// selection. Installed once at start-up; null uninstalls.
using PlainPropDlgFactory = PropDlg* (*)(const std::vector<Object*>& selection);
void SetPlainPropDlgFactory(PlainPropDlgFactory factory);

// The factory of Object: an abstract kind; it builds Object's property template.
ControlCreator& GetCreatorObject();

// The group that `ref` names when it resolves to a live Group; null otherwise.
Object* ResolveGroupRef(const ObjectRef& ref);
// The outermost group above `object`, or the object itself. The walk stops at a reference
// that no longer resolves (returning the last object reached) and at a cycle.
Object* GetOutermostGroup(Object* object);

}  // namespace caldrix
