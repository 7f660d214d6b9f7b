/*
 * Holds a stream's two curves, the area outline and the flow path inside it, and carries both
 * through creation, editing, undo and saving. The edit mode decides which one GetShape returns,
 * while GetShapeOf goes by the shape index inside a sub-object id. InitFromCenterline and Load
 * fill the flow path themselves; TakeShape empties it and sets flowPathPending instead. Changes to
 * either curve mark the stream fully dirty, so the derived water and rocks follow at an update.
 */
#include "water/stream.h"

#include <cmath>

#include "foundation/curves/subobjectid.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "outline/shapesubobjectinfo.h"
#include "persist/persiststream.h"
#include "water/waterfill.h"

namespace caldrix {

namespace {

constexpr int32_t kStreamFillCaptionText = 5338;
constexpr int32_t kStreamFillChooserText = 6321;
constexpr float kStreamDefaultWaterLevel = 80.0f;

}  // namespace

Stream::Stream(const ObjectRef& handle)
    : DugWater(handle,
               {TypeId, kRockRows, kDefaultRockSize, kStreamUpdatePriority, kStreamFillCaptionText,
                kStreamFillChooserText, kStreamDefaultWaterLevel, kDepthRow, kWaterLevelRow}) {}

Stream::~Stream() = default;

// ---- Creation ---------------------------------------------------------------------------

void Stream::InitFromCenterline(const std::vector<Point3>& outline,
                                const std::vector<int32_t>& outlineTypes,
                                const std::vector<Point3>& centre,
                                const std::vector<int32_t>& centreTypes,
                                const std::vector<Prop>& values, const SceneObjectList* objects) {
  if (objects) AssignPriorities(*objects);
  flowPath.SetFromPoints(Matrix::Identity, centre, centreTypes, false);
  // The centre line is the flow path, so no default one may be made over it.
  flowPathPending = false;
  // Depth is entered as a positive number but stored as a height below ground: a depth of 24
  // becomes -24.
  topologyHeight = -GetPropValueFloat(values, kDepthRow, 0.0f);
  waterLevel = GetPropValueFloat(values, kWaterLevelRow, 0.0f);
  rocks.size = GetPropValueFloat(values, kRockRows.size, 0.0f);
  rocks.smooth = GetPropValueFloat(values, kRockRows.smooth, 0.0f) > 0.0f;
  rocks.enabled = GetPropValueFloat(values, kRockRows.add, 0.0f) > 0.0f;
  rocks.material.ApplyPropValues(values);
  areaMaterial.ApplyPropValues(values);
  shape.SetFromPoints(Matrix::Identity, outline, outlineTypes, true);
  // Flags the edges for rocks. It has to follow SetFromPoints, since the flag is stored in the
  // points themselves.
  shape.SetPointData(RockEdging::kFlagSlot, 1.0f, true);
  // Set after AssignPriorities, so that the stream ends up with its fixed priority whatever was
  // assigned there.
  updatePriority = kStreamUpdatePriority;
  MarkDirty(kDirtyFull);
}

void Stream::TakeShape(const Shape& source, int32_t sourceTypeId,
                       const std::vector<Prop>& values) {
  TakeOutline(source, sourceTypeId);
  // An empty list keeps the current settings and takes over the outline only.
  if (!values.empty()) {
    areaMaterial.ApplyPropValues(values);
    rocks.material.ApplyPropValues(values);
    // The template is built first so that there is one to read. Depth, rock size, smoothness and
    // water level come from it, the materials and the flow rate from the passed values.
    BuildPropTemplate();
    const std::vector<Prop>& settings = GetPropTemplate(TypeId);
    topologyHeight = -GetPropValueFloat(settings, kDepthRow, 0.0f);
    rocks.size = GetPropValueFloat(settings, kRockRows.size, 0.0f);
    rocks.smooth = GetPropValueFloat(settings, kRockRows.smooth, 0.0f) > 0.0f;
    waterLevel = GetPropValueFloat(settings, kWaterLevelRow, 0.0f);
    flowRate = static_cast<int32_t>(GetPropValueFloat(values, kFlowRateRow, 0.0f));
  }
  // The old flow path belongs to another outline: a new one is made at the next water build.
  flowPath.curves.Clear();
  flowPathPending = true;
  updatePriority = kStreamUpdatePriority;
  MarkDirty(kDirtyFull);
}

// ---- Persistence ------------------------------------------------------------------------

void Stream::Save(PersistStream& stream) {
  // Load reads in this same order, with the region's own data last; a new key has to go into both
  // methods at the same place.
  stream.WriteInt("Version", kVersion);
  SaveRocksAndLevel(stream);
  stream.WriteInt("FlowRate", flowRate);
  stream.WriteInt("RevFlowDir", reverseFlow ? 1 : 0);
  flowPath.SaveCurves(stream);
  Region::Save(stream);
}

void Stream::Load(PersistStream& stream) {
  int32_t version = 0;
  stream.ReadInt("Version", version);
  LoadRocksAndLevel(stream, true);
  stream.ReadInt("FlowRate", flowRate);
  reverseFlow = ReadWaterFlag(stream, "RevFlowDir", reverseFlow);
  // Emptied first so that the loaded curves replace the existing ones instead of joining them.
  flowPath.curves.Clear();
  flowPath.LoadCurves(stream);
  Region::Load(stream);
  // The path just loaded is the one to use. This and the assignments below come after Region::Load
  // so that they have the last word over what it sets.
  flowPathPending = false;
  updatePriority = kStreamUpdatePriority;
  addGrass = false;
  MarkDirty(kDirtyFull);
}

// ---- Two outlines -----------------------------------------------------------------------

Shape* Stream::GetShape() { return editMode == kEditFlowPath ? &flowPath : &shape; }

// Index 0 is the area outline and anything else the flow path, which carries index 1. Undo and
// point moves come through here and so reach the right curve even if the edit mode has changed
// since.
Shape* Stream::GetShapeOf(int32_t id) {
  return SubObjectId::ShapeIndex(id) != 0 ? &flowPath : &shape;
}

void Stream::ClearSubSelection() {
  shape.selection.clear();
  flowPath.selection.clear();
}

bool Stream::RestoreSubObject(ShapeSubObjectInfo& info) {
  MarkDirty(kDirtyFull);
  return GetShapeOf(info.id)->RestoreSubObject(info);
}

void Stream::ApplyShapeEdit(const Matrix& move, const ShapeSubObjectInfo& start,
                            ShapeSubObjectInfo& result, bool rotateHandles) {
  GetShapeOf(start.id)->MoveSubObject(move, start, result, rotateHandles);
  MarkDirty(kDirtyFull);
}

// The undo records name their points; each outline ignores the other's.
void Stream::UndoInsertShapePoint(const PropExtra& undo) {
  shape.UndoInsertPoint(undo);
  flowPath.UndoInsertPoint(undo);
  MarkDirty(kDirtyFull);
}

void Stream::UndoDeleteShapePoints(const std::vector<PropExtra>& undo) {
  shape.UndoDeletePoints(undo);
  flowPath.UndoDeletePoints(undo);
  MarkDirty(kDirtyFull);
}

// Each outline once, whichever is being edited.
void Stream::TransformShape(const Matrix& matrix) {
  flowPath.Transform(matrix);
  shape.Transform(matrix);
  MarkDirty(kDirtyFull);
}

// Both curves must hold the same matrix, because GetXform reports only that of the outline.
void Stream::SetXform(const Matrix& xform) {
  shape.matrix = xform;
  flowPath.matrix = xform;
  MarkDirty(kDirtyFull);
}

// ---- Object -----------------------------------------------------------------------------

void Stream::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kNameText;
  name.clear();
}

// Shifts the stored setting up by one: 0, 1 and 2 become 1, 2 and 3. Any other stored value, such
// as 7, gives the medium rate, 2.
int32_t Stream::WaterFlowRate() const {
  if (flowRate == 0) return 1;
  if (flowRate == 2) return 3;
  return 2;
}

// The creator is a function-local static, made on the first call and alive until the program ends,
// so the registry may keep its address.
ControlCreator& GetCreatorStream() {
  static KindCreator<Stream> creator("Stream");
  return creator;
}

}  // namespace caldrix
