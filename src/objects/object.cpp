/*
 * Supplies the shared behaviour of design objects: stored fields, dirty marks, selection, layer
 * state, outline editing, transforms, snapping and groups. Outline methods fetch the shape and the
 * geometry services together and do nothing, or give a neutral answer, when either is absent.
 * Edits to the outline finish with MarkDirty, which files the object in its update list.
 * Transforms start from a matrix kept in a record, so applying and reverting both recompute the
 * placement rather than add to it. After loading, group references must be remapped before they
 * are followed.
 */
#include "objects/object.h"

#include <cmath>
#include <unordered_set>

#include "foundation/curves/subobjectid.h"
#include "foundation/text/stringtable.h"
#include "objects/controlcreator.h"
#include "objects/geometryservices.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "objects/transformobj.h"
#include "objects/typeids.h"
#include "objects/typetable.h"
#include "objects/updatelist.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// The factory entry for the base type. It creates no instance and answers null, but still supplies
// the type id, name and property template. The name is read through the type table, so that table
// must hold an entry for kObjectTypeId.
class CreatorObject : public ControlCreator {
 public:
  Control* Create(const ObjectRef&) override { return nullptr; }
  int32_t GetTypeId() const override { return kObjectTypeId; }
  const char* GetTypeName() const override { return FindTypeInfo(kObjectTypeId)->name; }
  void BuildPropTemplate() override { BuildObjectPropTemplate(); }
};

// The outline and the services that work on it, when the object has both.
struct Outline {
  Shape* shape = nullptr;
  GeometryServices* ops = nullptr;
  explicit operator bool() const { return shape && ops; }
};

// Without geometry services the object is not even asked for its shape, so the result tests false
// and callers need only one check.
Outline OutlineOf(Object& object) {
  Outline outline;
  outline.ops = GetGeometryServices();
  if (outline.ops) outline.shape = object.GetShape();
  return outline;
}

// The outline that holds sub-object `id`.
Outline OutlineOf(Object& object, int32_t id) {
  Outline outline;
  outline.ops = GetGeometryServices();
  if (outline.ops) outline.shape = object.GetShapeOf(id);
  return outline;
}

// Design versions 1xxx and 2xxx are the same formats as 4xx of other editions.
uint32_t FileRevision(uint32_t version) {
  // 2414 becomes 414 and gives 14, the last revision for which Load clears the absolute height
  // flag. 1415 becomes 415 and gives 15, which keeps it.
  if (version >= 2000) version -= 2000;
  if (version >= 1000) version -= 1000;
  return version % 100;
}

}  // namespace

ControlCreator& GetCreatorObject() {
  static CreatorObject creator;
  return creator;
}

// A new object starts on the current layer; Load replaces this with the stored layer.
Object::Object(const ObjectRef& handle) : Control(handle) {
  layer = GetSceneServices().GetLayerTable().current;
}

Object::~Object() {
  // The list refers to the object by address, so the object has to leave it before its memory
  // goes.
  if (updateList_) updateList_->Detach(*this);
}

int32_t Object::GetTypeId() const { return TypeId; }

// ---- Persistence -------------------------------------------------------------------

void Object::Load(PersistStream& stream) {
  // The reference comes first and the keys follow in the order Save writes them. It is still the
  // handle from the file, and RemapRefsAfterLoad must translate it before the group can be
  // resolved.
  group = stream.ReadObjectRef();
  layer = 0;
  stream.ReadInt("Layer", layer);
  // Preset before the read, as the layer is, so a value the stream does not supply ends as the
  // default instead of what the object held before.
  advFlags = kDefaultAdvFlags;
  stream.ReadUInt("AdvFlags", advFlags);
  // Absolute height did not exist before revision 15.
  if (FileRevision(GetSceneServices().GetLoadFileVersion()) <= 14) advFlags &= ~kAdvAbsoluteHeight;
  stream.ReadFloat("PlanShadowOffset", planShadowOffset);
  // The index is checked against the table as it stands now, so the layers must be in place before
  // the objects are loaded.
  const LayerTable& layers = GetSceneServices().GetLayerTable();
  if (!layers.IsValidIndex(layer)) {
    layer = layers.current;
    // A current layer that is itself outside the table must not be passed on.
    if (!layers.IsValidIndex(layer)) layer = 0;
  }
  // With neither bit set IsShownInView would be false for every view and the object could never be
  // seen, so both are turned on.
  if ((advFlags & (kAdvShowInPlan | kAdvShowInPerspective)) == 0)
    advFlags |= kAdvShowInPlan | kAdvShowInPerspective;
}

void Object::Save(PersistStream& stream) {
  stream.WriteObjectRef(group);
  stream.WriteInt("Layer", layer);
  stream.WriteUInt("AdvFlags", advFlags);
  stream.WriteFloat("PlanShadowOffset", planShadowOffset);
}

void Object::RemapRefsAfterLoad(const LoadedHandleMap& handles) {
  // Index -1 means no group, so there is nothing to translate.
  if (group.Index == -1) return;
  auto found = handles.find(group);
  if (found != handles.end() && found->second) {
    group = found->second->handle;
  } else {
    // The group was not loaded, or its entry is null. Keeping the file's handle could join the
    // object to an unrelated group that now has the same handle.
    group = ObjectRef{};
  }
}

namespace {
// Null until SetPlainPropDlgFactory is called, and until then CreatePropDlg answers null.
PlainPropDlgFactory plainPropDlgFactory = nullptr;
}

void SetPlainPropDlgFactory(PlainPropDlgFactory factory) { plainPropDlgFactory = factory; }

PropDlg* Object::CreatePropDlg(const std::vector<Object*>& selection) {
  return plainPropDlgFactory ? plainPropDlgFactory(selection) : nullptr;
}

// ---- Rebuilding --------------------------------------------------------------------

void Object::MarkDirty(uint32_t bits) {
  // An object already dirty has been filed and its regions gathered, so later marks only add bits.
  // Marking it three times before a rebuild still files it once.
  if (dirtyBits_ != 0) {
    dirtyBits_ |= bits;
    return;
  }
  // Runs while the dirty bits are still zero, so the scene is told about the object before it
  // counts as changed.
  GetSceneServices().AccumulateDirtyRegions(*this);
  dirtyBits_ |= bits;
  if (dirtyBits_ != 0 && updateList_) updateList_->FileDirty(*this);
}

void Object::OnRemovedFromScene() {
  flags &= ~kInScene;
  RemoveOwnEffects();
}

void Object::RemoveOwnEffects() {
  ObjectTable* table = GetObjectTable();
  if (!table) return;
  SceneServices& scene = GetSceneServices();
  // Effects are matched by their owner's handle. They are queued for deletion rather than
  // destroyed here, while the list of effect handles is being walked.
  for (const ObjectRef& ref : scene.GetEffectHandles()) {
    Control* effect = table->Resolve(ref, kEffectTypeId);
    if (effect && scene.GetEffectOwner(*effect) == handle) table->QueueDelete(effect);
  }
}

// ---- Drawing -----------------------------------------------------------------------

void Object::DrawSubObjectMarkers(const std::vector<SubObjectEntry>& entries) {
  // This outline only proves that there is something to draw with. The position of each marker is
  // looked up again by id, because an id can belong to another outline than the main one.
  Outline outline = OutlineOf(*this);
  if (!outline) return;
  for (const SubObjectEntry& entry : entries)
    outline.ops->DrawPointMarker(GetSubObjectPosition(entry.id, 0));
}

// Markers need render mode 1 outside a walkthrough. A grouped object shows them only during a
// change and only with an outline. An ungrouped one with an outline shows them while changing,
// highlighted or selected; without an outline it needs highlight or selection and hides them
// during a change.
bool Object::ShowsEditMarkers() {
  SceneServices& scene = GetSceneServices();
  if (scene.GetRenderMode() != 1 || scene.IsWalkthrough()) return false;
  const bool hasOutline = GetShape() != nullptr;
  if (group.Index != -1) return IsInChange() && hasOutline;
  if (hasOutline) return IsInChange() || (flags & kHighlighted) || IsSelected();
  if (IsInChange()) return false;
  return (flags & kHighlighted) || IsSelected();
}

void Object::AddPathTracerLights(PtScene& scene, int32_t a, int32_t b) {
  GeometryServices* ops = GetGeometryServices();
  if (!ops) return;
  std::vector<Mesh*> meshes;
  // The meshes are requested with 0, 0. The two arguments go to the light call instead, unlike in
  // CollectMeshes, where they choose the meshes.
  GetMeshes(meshes, 0, 0);
  for (Mesh* mesh : meshes) ops->AddMeshLights(scene, mesh, a, b);
}

bool Object::IsSmallInView(RenderPass& pass) {
  const Box2 bounds = GetPlanBounds(pass);
  // Objects with empty bounds and locked objects are never reported as small.
  if (bounds.IsEmpty() || (flags & kLocked)) return false;
  GeometryServices* ops = GetGeometryServices();
  if (!ops) return false;
  const float area = (bounds.maxX - bounds.minX) * (bounds.maxY - bounds.minY);
  // Small means at most one hundredth of the view: bounds of 20 by 10 have area 200 and are small
  // once the view area reaches 20000.
  return area <= ops->ViewArea(pass) / 100.0f;
}

void Object::CollectMeshes(MeshCollector& collector, int32_t a, int32_t b) {
  GeometryServices* ops = GetGeometryServices();
  if (!ops) return;
  std::vector<Mesh*> meshes;
  GetMeshes(meshes, a, b);
  for (Mesh* mesh : meshes) ops->AppendMesh(collector, mesh);
  if (WaterList* water = GetWaterList()) ops->AppendWaterMeshes(collector, *water);
}

float Object::GetPlanShadowOffset() {
  // The object's own offset counts only with this flag set; otherwise the design's value applies,
  // though the own one stays stored.
  if (advFlags & kAdvOwnPlanShadowSize) return planShadowOffset;
  return GetSceneServices().GetDesignPlanShadowOffset();
}

// ---- Selection and change brackets -------------------------------------------------

void Object::SetSelected(bool selected) {
  // The state runs up the group chain, not down: deselecting one member also deselects its group
  // but leaves the other members as they are. The flags must change before the owner is called, or
  // a cyclic chain would recurse without end.
  if (IsSelected() == selected) return;
  // Either way the highlight is dropped, so a selected object does not keep an earlier one.
  if (selected) {
    flags = (flags | kSelected) & ~kHighlighted;
  } else {
    flags &= ~(kSelected | kHighlighted);
  }
  // A group is selected with its members (the early return above ends a cyclic chain).
  if (Object* owner = ResolveGroupRef(group)) owner->SetSelected(selected);
  SceneServices& scene = GetSceneServices();
  scene.MarkSelectionChanged();
  scene.RequestRedraw();
}

void Object::SetHighlighted(bool highlighted) {
  // Climbs the group chain as SetSelected does, with the same early return against cycles, but
  // records no selection change and requests no redraw.
  if (((flags & kHighlighted) != 0) == highlighted) return;
  if (highlighted) {
    flags |= kHighlighted;
  } else {
    flags &= ~kHighlighted;
  }
  if (Object* owner = ResolveGroupRef(group)) owner->SetHighlighted(highlighted);
}

// Brackets nest, and the list hears only of the outermost pair. Begin, Begin, End, End gives
// depths 1, 2, 1, 0 and files the start at the first call and the end at the last. The dirty mark
// comes before the depth rises, so the old regions are gathered while the object is not yet in a
// change.
void Object::BeginChange() {
  if (changeDepth_ == 0) MarkDirty(kDirtyFull);
  if (++changeDepth_ == 1 && updateList_) updateList_->FileChange(*this, true);
}

int32_t Object::EndChange() {
  // A surplus call finds depth 0 and leaves it there, so the count cannot go negative and no
  // second end is filed.
  if (changeDepth_ > 0 && --changeDepth_ == 0 && updateList_) {
    updateList_->FileChange(*this, false);
  }
  return changeDepth_;
}

// ---- Names -------------------------------------------------------------------------

void Object::GetListName(std::string& name, int32_t& textId, int32_t argument) {
  textId = 0;
  GetDisplayName(name, textId, argument);
  if (textId == 0) return;
  const std::string kindText = GetResString(static_cast<uint32_t>(textId));
  if (kindText.empty()) return;
  if (name.empty()) {
    name = kindText;
    return;
  }
  GeometryServices* ops = GetGeometryServices();
  if (!ops) return;
  if (name.front() == '*') {
    name = ops->TextureDescriptionText(name);
    return;
  }
  // The path is made relative first, so that a full path into the data folder also matches the
  // prefix.
  const std::string relative = MakeRelativeDataPath(name);
  if (StartsWithNoCase(relative, "data\\")) name = ops->MaterialListItemName(relative);
}

// ---- Layers ------------------------------------------------------------------------

bool Object::IsShownInView(int32_t viewKind) {
  // View kind 2 is the perspective view and needs the object's capability as well as its flag.
  // Every other kind is judged by the plan flag alone.
  if (viewKind != 2) return (advFlags & kAdvShowInPlan) != 0;
  return (flags & kCapPerspective) && (advFlags & kAdvShowInPerspective);
}

void Object::UpdateLayerState(int32_t viewKind) {
  SceneServices& scene = GetSceneServices();
  const LayerTable& layers = scene.GetLayerTable();
  // Null for an object that is not layered or whose index is outside the table, so that only the
  // type filter and the view flags can affect it.
  const Layer* own = IsLayered() && layers.IsValidIndex(layer) ? &layers.layers[layer] : nullptr;
  // Bit 0x10000 of the filter entry hides every object of the type and bit 0x20000 locks it,
  // whatever the layer says.
  const uint32_t entry = scene.GetTypeFilterEntry(GetTypeId());
  const bool hidden = (entry & 0x10000) || (own && own->hidden) || !IsShownInView(viewKind);
  const bool locked =
      (entry & 0x20000) ||
      (own && ((scene.GetDisableInactiveLayers() && layer != layers.current) || own->locked));
  // Both bits are written on each call, so an old state is cleared too. The hidden bit holds for
  // the view kind given here and must be worked out again before another kind is handled. With
  // inactive layers disabled and current 0, an object on a visible layer 2 is locked but not
  // hidden.
  flags = hidden ? flags | kHidden : flags & ~kHidden;
  flags = locked ? flags | kLocked : flags & ~kLocked;
}

// ---- Outline and sub-objects -------------------------------------------------------

ShapeSubObjectInfo* Object::NewSubObjectInfo(int32_t id) {
  // As in the other methods that pass an id to OutlineOf, the outline is the one holding that
  // sub-object, which need not be the one GetShape returns.
  Outline outline = OutlineOf(*this, id);
  return outline ? outline.ops->NewSubObjectInfo(*outline.shape, id) : nullptr;
}

int32_t Object::SelectSubObject(int32_t id, bool select) {
  Outline outline = OutlineOf(*this, id);
  return outline ? outline.ops->SelectPoint(*outline.shape, id, select) : 0;
}

bool Object::RestoreSubObject(ShapeSubObjectInfo& info) {
  Outline outline = OutlineOf(*this);
  // The object is marked dirty only when something was really restored.
  if (!outline || !outline.ops->RestoreSubObject(*outline.shape, info)) return false;
  MarkDirty(kDirtyFull);
  return true;
}

Point3 Object::GetSubObjectPosition(int32_t id, int32_t argument) {
  Outline outline = OutlineOf(*this, id);
  return outline ? outline.ops->GetSubObjectPosition(*outline.shape, id, argument) : Point3{};
}

bool Object::CanSplitAt(int32_t id) {
  Outline outline = OutlineOf(*this);
  // Splitting needs an open first curve and an inner point, because cutting at an end would leave
  // one side without a segment. On a curve of 5 points, 1 to 3 qualify and 0 and 4 do not.
  if (!outline || outline.ops->CurveCount(*outline.shape) < 1) return false;
  if (outline.ops->IsCurveClosed(*outline.shape, 0)) return false;
  const int point = SubObjectId::PointIndex(id);
  if (SubObjectId::ShapeIndex(id) != 0 || point == 0) return false;
  const int curve = SubObjectId::CurveIndex(id);
  if (curve >= outline.ops->CurveCount(*outline.shape)) return false;
  return point < outline.ops->CurvePointCount(*outline.shape, curve) - 1;
}

bool Object::CanJoinWith(int32_t id, const SubObjectEntry& other) {
  Outline outline = OutlineOf(*this);
  if (!outline || !other.object) return false;
  Shape* otherShape = other.object->GetShape();
  // An outline cannot be joined to itself, even when the other entry reaches it through another
  // object.
  if (!otherShape || otherShape == outline.shape) return false;
  GeometryServices& ops = *outline.ops;
  if (ops.CurveCount(*outline.shape) < 1 || ops.CurveCount(*otherShape) < 1) return false;
  if (ops.IsCurveClosed(*outline.shape, 0) || ops.IsCurveClosed(*otherShape, 0)) return false;
  const int32_t count = ops.CurvePointCount(*outline.shape, 0);
  const int32_t otherCount = ops.CurvePointCount(*otherShape, 0);
  // With a single point, the first and last would be the same and there would be no end to join.
  if (count < 2 || otherCount < 2) return false;
  if (SubObjectId::CurveIndex(id) != 0 || SubObjectId::CurveIndex(other.id) != 0) return false;
  const int point = SubObjectId::PointIndex(id);
  const int otherPoint = SubObjectId::PointIndex(other.id);
  // Both ids must name an end of their curve: with 4 points on one and 6 on the other, that means
  // 0 or 3 against 0 or 5.
  return (point == 0 || point == count - 1) && (otherPoint == 0 || otherPoint == otherCount - 1);
}

bool Object::IsSubObjectSelected(int32_t id) {
  Outline outline = OutlineOf(*this, id);
  if (!outline) return false;
  if (SubObjectId::ShapeIndex(id) != outline.ops->ShapeIndex(*outline.shape)) return false;
  // The part in the id is replaced by the point part, so an id naming another part of a point
  // reports whether the point itself is selected.
  return outline.ops->IsPointSelected(*outline.shape,
                                      SubObjectId::WithPart(id, SubObjectId::kPartPoint));
}

void Object::ClearSubSelection() {
  Outline outline = OutlineOf(*this);
  if (outline) outline.ops->ClearSelection(*outline.shape);
}

bool Object::CanEditPoints() {
  Outline outline = OutlineOf(*this);
  // Only an outline with shape index 0 may have its points edited.
  return outline && outline.ops->ShapeIndex(*outline.shape) == 0;
}

bool Object::HasEditableOutline() {
  if (!CanEditPoints()) return false;
  // Fetched again without a check, because CanEditPoints has just found both the shape and the
  // services.
  Outline outline = OutlineOf(*this);
  const int32_t curves = outline.ops->CurveCount(*outline.shape);
  if (curves == 0) return false;
  // A single curve may be open or closed. With several, each must be closed, so one open curve
  // among them makes the outline not editable.
  if (curves == 1) return true;
  for (int32_t c = 0; c < curves; ++c)
    if (!outline.ops->IsCurveClosed(*outline.shape, c)) return false;
  return true;
}

int32_t Object::GetPointCount() {
  Outline outline = OutlineOf(*this);
  if (!outline) return 0;
  int32_t total = 0;
  const int32_t curves = outline.ops->CurveCount(*outline.shape);
  for (int32_t c = 0; c < curves; ++c) total += outline.ops->CurvePointCount(*outline.shape, c);
  return total;
}

void Object::ListSubObjects(std::vector<int32_t>& ids) {
  Outline outline = OutlineOf(*this);
  if (!outline) return;
  // Ids are appended curve by curve and existing entries stay. Curves of 2 and 1 points give
  // points 0 and 1 of curve 0, then point 0 of curve 1.
  const int shapeIndex = outline.ops->ShapeIndex(*outline.shape);
  const int32_t curves = outline.ops->CurveCount(*outline.shape);
  for (int32_t c = 0; c < curves; ++c) {
    const int32_t points = outline.ops->CurvePointCount(*outline.shape, c);
    for (int32_t p = 0; p < points; ++p) ids.push_back(SubObjectId::Make(p, c, shapeIndex));
  }
}

int32_t Object::GetMinPointCount() {
  Outline outline = OutlineOf(*this);
  return outline ? outline.ops->MinPointCount(*outline.shape) : 0;
}

void Object::ListPointsAfter(int32_t id, std::vector<int32_t>& ids, int32_t /*argument*/) {
  Outline outline = OutlineOf(*this);
  if (!outline || outline.ops->CurveCount(*outline.shape) < 1 ||
      outline.ops->IsCurveClosed(*outline.shape, 0))
    return;
  const int curve = SubObjectId::CurveIndex(id);
  if (curve >= outline.ops->CurveCount(*outline.shape)) return;
  const int shapeIndex = outline.ops->ShapeIndex(*outline.shape);
  const int32_t points = outline.ops->CurvePointCount(*outline.shape, curve);
  // The named point itself is left out: after point 1 of a 4-point curve come 2 and 3, and after
  // the last point nothing is added.
  for (int32_t p = SubObjectId::PointIndex(id) + 1; p < points; ++p)
    ids.push_back(SubObjectId::Make(p, curve, shapeIndex));
}

bool Object::CanDeletePoints(const std::vector<SubObjectEntry>& entries) {
  Outline outline = OutlineOf(*this);
  if (!outline) return false;
  // A slot of -1 means the shape keeps no marker data. Otherwise a single listed point with a
  // marker value above the tolerance stops the whole deletion.
  const int32_t slot = outline.ops->MarkerDataSlot(*outline.shape);
  if (slot != -1) {
    for (const SubObjectEntry& entry : entries) {
      const int curve = SubObjectId::CurveIndex(entry.id);
      const int point = SubObjectId::PointIndex(entry.id);
      if (outline.ops->PointData(*outline.shape, curve, point, slot) > 1e-5f) return false;
    }
  }
  // Points are counted over all curves. With 5 points and a minimum of 3, two entries may go but
  // not three. Entries are not compared with each other, so a point listed twice counts twice.
  return GetPointCount() - static_cast<int32_t>(entries.size()) >= GetMinPointCount();
}

int32_t Object::InsertShapePoint(const Point3& position, int32_t id, PropExtra& undo) {
  Outline outline = OutlineOf(*this, id);
  if (!outline) return -1;
  // The services fill the undo record, and UndoInsertShapePoint needs that same record to take the
  // point out again. Without an outline the answer is -1 and the record stays untouched.
  const int32_t index = outline.ops->InsertPoint(*outline.shape, position, id, undo);
  MarkDirty(kDirtyFull);
  return index;
}

void Object::UndoInsertShapePoint(const PropExtra& undo) {
  Outline outline = OutlineOf(*this);
  if (!outline) return;
  outline.ops->UndoInsertPoint(*outline.shape, undo);
  MarkDirty(kDirtyFull);
}

void Object::DeleteShapePoints(const std::vector<SubObjectEntry>& entries,
                               std::vector<PropExtra>& undo) {
  // The first entry chooses the outline for the whole list, so the entries of one call must belong
  // to the same outline.
  Outline outline = entries.empty() ? OutlineOf(*this) : OutlineOf(*this, entries.front().id);
  if (!outline) return;
  outline.ops->DeletePoints(*outline.shape, entries, undo);
  MarkDirty(kDirtyFull);
}

void Object::UndoDeleteShapePoints(const std::vector<PropExtra>& undo) {
  Outline outline = OutlineOf(*this);
  if (!outline) return;
  outline.ops->UndoDeletePoints(*outline.shape, undo);
  MarkDirty(kDirtyFull);
}

bool Object::GetPointBetween(int32_t a, int32_t b, Point3& out) {
  // Cleared first, so that without an outline the caller gets a zero point and not an old value.
  out = Point3{};
  Outline outline = OutlineOf(*this);
  return outline && outline.ops->GetPointBetween(*outline.shape, a, b, out);
}

void Object::ApplyShapeEdit(const Matrix& move, const ShapeSubObjectInfo& start,
                            ShapeSubObjectInfo& result, bool rotateHandles) {
  Outline outline = OutlineOf(*this);
  if (!outline) return;
  outline.ops->MoveSubObject(*outline.shape, move, start, result, rotateHandles);
  MarkDirty(kDirtyFull);
}

void Object::StepSubObjectData(int32_t id, int32_t dataSlot) {
  Outline outline = OutlineOf(*this);
  if (!outline) return;
  outline.ops->StepPointData(*outline.shape, id, dataSlot);
  MarkDirty(kDirtyFull);
}

void Object::FilletCorners(const Shape& start, float size, bool drag, bool bevel) {
  Outline outline = OutlineOf(*this);
  if (!outline) return;
  // Every drag step starts again from the outline saved when the drag began.
  outline.ops->CopyShape(*outline.shape, start);
  // A drag back to almost zero only restores the saved outline. A final call goes to RoundCorners
  // even with size 0.
  if (!(drag && std::abs(size) < 1e-5f))
    outline.ops->RoundCorners(*outline.shape, size, drag, bevel);
  MarkDirty(kDirtyFull);
}

void Object::OffsetOutline(const Shape& start, float distance) {
  Outline outline = OutlineOf(*this);
  if (!outline || !CanOffset()) return;
  // Copying the saved outline first keeps steps from adding up: distances 2 and then 3 end at 3,
  // not 5. Distance 0 just puts the start back, and the object is still marked dirty because the
  // copy may have changed it.
  outline.ops->CopyShape(*outline.shape, start);
  if (distance != 0) outline.ops->Offset(*outline.shape, distance);
  MarkDirty(kDirtyFull);
}

void Object::ListArcs(std::vector<ArcRecord>& arcs, bool flat) {
  Outline outline = OutlineOf(*this);
  if (outline && CanRoundCorners()) outline.ops->ListArcs(*outline.shape, this, arcs, flat);
}

void Object::PickSubObjectHandles(PickRecord& pick, const ScreenView& view) {
  Outline outline = OutlineOf(*this);
  if (outline) outline.ops->PickHandles(*outline.shape, pick, view, this);
}

void Object::PickSubObjectPoints(PickRecord& pick, const ScreenView& view) {
  Outline outline = OutlineOf(*this);
  if (outline) outline.ops->PickPoints(*outline.shape, pick, view, this);
}

void Object::PickSubObjectSegments(PickRecord& pick, const ScreenView& view) {
  Outline outline = OutlineOf(*this);
  if (outline) outline.ops->PickSegments(*outline.shape, pick, view, this);
}

void Object::PickEdge(PickRecord& pick) {
  Outline outline = OutlineOf(*this);
  if (outline) outline.ops->PickEdge(*outline.shape, pick, this);
}

Box2 Object::GetSubObjectScreenRect(RenderPass& pass, int32_t id) {
  Outline outline = OutlineOf(*this);
  // An id of another shape or of a curve past the last one gives a default rectangle, so the
  // services are not asked about a curve that does not exist.
  if (!outline || SubObjectId::ShapeIndex(id) != outline.ops->ShapeIndex(*outline.shape))
    return Box2{};
  const int curve = SubObjectId::CurveIndex(id);
  if (curve >= outline.ops->CurveCount(*outline.shape)) return Box2{};
  return outline.ops->PointScreenRect(*outline.shape, pass, curve, SubObjectId::PointIndex(id));
}

// ---- Transforms --------------------------------------------------------------------

TranslateObj* Object::NewTranslateObj() { return new TranslateObj(*this); }

// Allocates a new record for this object, as the other two factories here do, and hands it to the
// caller.
RotateObj* Object::NewRotateObj() { return new RotateObj(*this); }

ScaleObj* Object::NewScaleObj() { return new ScaleObj(*this); }

void Object::ApplyTranslate(TranslateObj& record) {
  // The snap setting is shared by the whole scene. It is switched to the one stored in the record,
  // so that repeating the move does not depend on the user's present setting, and is put back
  // afterwards.
  SceneServices& settings = GetSceneServices();
  const bool before = settings.GetSnapEnabled();
  settings.SetSnapEnabled(record.snap);
  TranslateFrom(record.startXform, record.pivot, record.delta, record.flag, record.snap);
  settings.SetSnapEnabled(before);
}

void Object::RevertTranslate(TranslateObj& record) {
  SceneServices& settings = GetSceneServices();
  const bool before = settings.GetSnapEnabled();
  // Snapping is off here, since a zero move from the start must land exactly on the start and not
  // on a nearby snap position.
  settings.SetSnapEnabled(false);
  TranslateFrom(record.startXform, record.pivot, Point3{}, record.flag, false);
  settings.SetSnapEnabled(before);
}

void Object::ApplyRotate(RotateObj& record) {
  RotateAbout(record.startXform, record.center, record.pivot, record.baseAngle, record.deltaAngle);
}

void Object::RevertRotate(RotateObj& record) {
  // Reverting goes back to the base angle, not to an unturned start: with base 30 and delta 15,
  // applying turns by 45 and reverting by 30.
  RotateAbout(record.startXform, record.center, record.pivot, record.baseAngle, 0.0f);
}

void Object::ApplyScale(ScaleObj& record) {
  ScaleAbout(record.startXform, record.center, record.pivot, record.baseScale, record.deltaScale);
}

void Object::RevertScale(ScaleObj& record) {
  // A zero delta leaves the base factors: base 1 and delta 0.5 scale by 1.5 when applied and by 1
  // when reverted.
  ScaleAbout(record.startXform, record.center, record.pivot, record.baseScale, Point3{});
}

Point3 Object::GetCenter() {
  // The middle of the bounding box, not an average of points: x from 2 to 6 gives 4.
  const Box3 box = GetBox3();
  return {(box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f, (box.minZ + box.maxZ) * 0.5f};
}

void Object::TranslateFrom(const Matrix& start, const Point3& /*startPosition*/,
                           const Point3& delta, bool /*flag*/, bool /*snap*/) {
  // Works on a copy of the start, so repeated calls in one drag replace each other: deltas 3 and
  // then 5 move the object by 5, not 8.
  Matrix xform = start;
  xform.Translate(delta);
  SetXform(xform);
}

void Object::RotateAbout(const Matrix& start, const Point3& center, const Point3& /*pivot*/,
                         float baseAngle, float deltaAngle) {
  Matrix xform = start;
  // The centre is moved to the origin and back around the turn; without this the object would
  // swing about the world origin.
  xform.Translate(-center);
  xform.RotateY(baseAngle + deltaAngle);
  xform.Translate(center);
  SetXform(xform);
}

void Object::ScaleAbout(const Matrix& start, const Point3& center, const Point3& /*pivot*/,
                        const Point3& baseScale, const Point3& deltaScale) {
  Matrix xform = start;
  // The centre stays fixed: with centre x 10 and factor 1.5, a point at 12 goes to 2, then 3, then
  // 13.
  xform.Translate(-center);
  xform.Scale(baseScale + deltaScale);
  xform.Translate(center);
  SetXform(xform);
}

void Object::TransformShape(const Matrix& matrix) {
  Outline outline = OutlineOf(*this);
  if (!outline) return;
  outline.ops->Transform(*outline.shape, matrix);
  // The host's outline is transformed first and the attached objects then get the same matrix, so
  // they respond to a host already in its new place. Without an outline they are not told at all.
  std::vector<Object*> attached;
  ListAttached(attached, -1);
  for (Object* child : attached) child->OnHostTransformed(matrix);
  MarkDirty(kDirtyFull);
}

// ---- Snapping ----------------------------------------------------------------------

Point3 Object::SnapPoint(const Point3& point, SnapEngine* snap) {
  GeometryServices* ops = GetGeometryServices();
  // Without an engine or services the point comes back unchanged.
  if (snap && ops) return ops->Snap(*snap, point);
  return point;
}

void Object::AddSnapTargets(SnapEngine& snap, int32_t argument) {
  // A dirty object is still waiting for its rebuild, so it offers no targets until that is done.
  if (dirtyBits_ != 0) return;
  Outline outline = OutlineOf(*this);
  if (outline) outline.ops->OfferSnapTargets(*outline.shape, snap, IsSelected(), argument);
}

// ---- Groups ------------------------------------------------------------------------

int32_t Object::SetGroup(Object* owner) {
  // Only this object's reference is written; the owner is not informed. The result is the new
  // group index, with -1 for none, as in the reference itself.
  if (!owner) {
    group = ObjectRef{};
    return -1;
  }
  group = owner->handle;
  return group.Index;
}

Object* ResolveGroupRef(const ObjectRef& ref) {
  ObjectTable* table = GetObjectTable();
  if (!table) return nullptr;
  // A reference that does not resolve to a group gives null, which callers treat as the end of the
  // chain. The cast comes only after the control has confirmed that it is an object.
  Control* control = table->Resolve(ref, kGroupTypeId);
  return control && control->IsObject() ? static_cast<Object*>(control) : nullptr;
}

Object* GetOutermostGroup(Object* object) {
  if (!object) return nullptr;
  // An object without a group is its own answer, and A in B in C gives C. If A is in B and B in A,
  // starting from A reaches B, meets A again and returns B.
  std::unordered_set<Object*> seen{object};
  Object* current = object;
  while (current->group.Index != -1) {
    Object* owner = ResolveGroupRef(current->group);
    // A group that vanished without its members being updated, or a chain that closes on
    // itself: the last object reached is as far as the chain goes.
    if (!owner || !seen.insert(owner).second) break;
    current = owner;
  }
  return current;
}

}  // namespace caldrix
