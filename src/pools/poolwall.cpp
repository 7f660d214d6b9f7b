/*
 * Creates, stores, moves and describes a wall whose shape lives in its outline and in the data
 * slots of the outline's points. Creation, loading and moving change the outline or settings and
 * then mark the wall dirty, leaving the meshes to a later update. Picking, bounds and mesh listing
 * read the model, so they reflect the last build. Wherever curves are copied in or loaded,
 * SetUpOutline must run again afterwards.
 */
#include "pools/poolwall.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/pickrecord.h"
#include "foundation/text/stringtable.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/storedvalues.h"
#include "persist/persiststream.h"
#include "pools/poolpartkit.h"
#include "render/device/renderpass.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr int32_t kWallNameText = 6520;
constexpr int32_t kWallMaterialCaptionText = 6321;
constexpr int32_t kWallCaptionText = 6421;
constexpr int32_t kWallTitleText = 5347;
constexpr int32_t kWallCopingTitleText = 5345;
constexpr int32_t kWallTileTitleText = 5346;
constexpr uint32_t kWallFlags = 0x2u | 0x4u | 0x4000u | 0x800000u;
// Height of the points of a wall made from another kind's outline.
constexpr float kWallTakenPointHeight = 36.0f;
constexpr float kWallMitreCorner = 1.0f;

}  // namespace

PoolWall::PoolWall(const ObjectRef& handle)
    : Object(handle), model_(std::make_unique<Model>("PoolWall")) {
  model_->AddRef();
  model_->ResetRoot();
  SetUpPoolPartSlot(wallMaterial, TypeId, kWallMaterialBase,
                    "#material,data\\pool\\finish\\,data\\pool\\tile\\,data\\retwall\\,"
                    "data\\region\\,data\\washes\\,data\\hatch\\",
                    GetResString(kWallCaptionText), GetResString(kWallTitleText), 2, 3,
                    "data\\retwall\\stone645.jpg");
  SetUpPoolPartView(coping, TypeId, kCopingBase,
                    "#material,data\\pool\\tile\\,data\\pool\\coping\\,data\\retwall\\,"
                    "data\\region\\,data\\washes\\,data\\hatch\\",
                    GetResString(kWallMaterialCaptionText), GetResString(kWallCopingTitleText),
                    "data\\pool\\coping\\Rust.jpg");
  coping.customView = true;
  SetUpPoolPartSlot(tileMaterial, TypeId, kTileBase, "#material,data\\pool\\tile\\",
                    GetResString(kWallMaterialCaptionText), GetResString(kWallTileTitleText), 2, 3,
                    "data\\pool\\tile\\Tile208.jpg");
  SetUpOutline();
  // Added to the flags already set, so those of the base class stay.
  flags |= kWallFlags;
}

// Defined here because the header only declares Model, and unique_ptr needs the complete type to
// delete it.
PoolWall::~PoolWall() = default;

// Heights are relative to the base, no holes, and the data of a point belong to the edge that
// starts there (a reversed curve hands them on, keeping the coping with its edge).
void PoolWall::SetUpOutline() {
  outline.heightSlot = kHeightSlot;
  outline.minHeight = kMinPointHeight;
  outline.maxHeight = kMaxPointHeight;
  outline.allowHoles = false;
  outline.segmentData = true;
  // allowHoles is only a setting; holes that came with a copied or loaded outline are taken out
  // here.
  outline.RemoveHoles();
}

// ---- Creation ---------------------------------------------------------------------------

void PoolWall::InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                              bool closed, const std::vector<Prop>& values) {
  outline.SetFromPoints(Matrix::Identity, points, types, closed);
  // An empty list stands for the type's template, and the same choice later supplies the point
  // height.
  const std::vector<Prop>& settings = values.empty() ? GetPropTemplate(TypeId) : values;
  ApplyPropValues(settings);
  // Coping and height are set only if the first curve holds exactly the points given. With 5
  // points given and 4 in the curve, both stay as SetFromPoints left them, while the corner kind
  // is set either way.
  const bool whole = !outline.curves.empty() && outline.curves[0]->points.size() == points.size();
  if (whole) {
    outline.SetPointData(kCopingSlot, 1.0f, true);
    outline.SetPointData(kHeightSlot, GetPropValueFloat(settings, kPointHeightRow, 0.0f), true);
  }
  outline.SetPointData(kCornerSlot, kWallMitreCorner, true);
  MarkDirty(kDirtyFull);
}

// Later steps override earlier ones: first the source's own point data, then the defaults for a
// foreign kind, then the height from `values`.
void PoolWall::TakeShape(const Shape& source, int32_t sourceTypeId,
                         const std::vector<Prop>& values) {
  outline.CopyFrom(source, 0);
  // Repeated after the copy so that the wall's slots and limits hold whatever the source was, and
  // its holes are dropped.
  SetUpOutline();
  // Another wall's points already carry height, coping and corner kind in these slots. Another
  // kind may use the slots differently, so all three are overwritten.
  if (sourceTypeId != TypeId) {
    outline.SetPointData(kHeightSlot, kWallTakenPointHeight, true);
    outline.SetPointData(kCopingSlot, 1.0f, true);
    outline.SetPointData(kCornerSlot, kWallMitreCorner, true);
  }
  if (!values.empty()) {
    ApplyPropValues(values);
    // Gives all points one height, replacing the 36 set above as well as the varied heights of a
    // copied wall. Without a settings list those heights survive.
    outline.SetPointData(kHeightSlot, GetPropValueFloat(values, kPointHeightRow, 0.0f), true);
  }
  MarkDirty(kDirtyFull);
}

// Leaves out the point height, which belongs to the outline's points and is written by the two
// creation paths. It does not mark the wall dirty either; those callers do so once everything is
// in place.
void PoolWall::ApplyPropValues(const std::vector<Prop>& values) {
  wallMaterial.ApplyPropValues(values);
  coping.ApplyPropValues(values);
  tileMaterial.ApplyPropValues(values);
  elevation = GetPropValueFloat(values, kElevationRow, 0.0f);
  width = GetPropValueFloat(values, kWidthRow, 0.0f);
  copingType = static_cast<int32_t>(GetPropValueFloat(values, kCopingTypeRow, 0.0f));
  copingHeight = GetPropValueFloat(values, kCopingHeightRow, 0.0f);
  copingOverhang = GetPropValueFloat(values, kCopingOverhangRow, 0.0f);
  // Property values are read as numbers, so a switch is on when its number is above 0.
  addTile = GetPropValueFloat(values, kAddTileRow, 0.0f) > 0.0f;
  singleTile = GetPropValueFloat(values, kSingleTileRow, 0.0f) > 0.0f;
  tileSize = GetPropValueFloat(values, kTileSizeRow, 0.0f);
  switchSides = GetPropValueFloat(values, kSwitchSidesRow, 0.0f) > 0.0f;
}

// ---- Persistence ------------------------------------------------------------------------

void PoolWall::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("PoolWallVersion", kVersion);
  wallMaterial.Save(stream);
  SaveCopingTile(stream, {coping, tileMaterial, copingType, addTile, tileSize});
  stream.WriteFloat("Elevation", elevation);
  stream.WriteFloat("Width", width);
  outline.SaveCurves(stream);
  stream.WriteInt("SwitchSides", switchSides ? 1 : 0);
  stream.WriteFloat("CopingHeight", copingHeight);
  stream.WriteFloat("CopingOverhang", copingOverhang);
  stream.WriteInt("SingleTile", singleTile ? 1 : 0);
}

void PoolWall::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("PoolWallVersion", version);
  wallMaterial.Load(stream);
  LoadCopingTile(stream, {coping, tileMaterial, copingType, addTile, tileSize});
  elevation = ReadPoolFloat(stream, "Elevation", 0.0f);
  // A file without a width keeps the current one, whereas a missing elevation becomes 0.
  width = ReadPoolFloat(stream, "Width", width);
  // Emptied first so that loading into a wall already in use keeps none of its old curves.
  outline.curves.Clear();
  outline.LoadCurves(stream);
  // Must follow LoadCurves, since it removes holes from the curves just read.
  SetUpOutline();
  switchSides = ReadPoolFlag(stream, "SwitchSides", false);
  copingHeight = ReadPoolFloat(stream, "CopingHeight", 0.0f);
  copingOverhang = ReadPoolFloat(stream, "CopingOverhang", 0.0f);
  singleTile = ReadPoolFlag(stream, "SingleTile", true);
  // A file may hold anything: the numbers stay finite so that the build stays sound.
  width = FiniteOr(width, 0.0f);
  elevation = FiniteOr(elevation, 0.0f);
  tileSize = FiniteOr(tileSize, 0.0f);
  copingHeight = FiniteOr(copingHeight, 0.0f);
  copingOverhang = FiniteOr(copingOverhang, 0.0f);
  MarkDirty(kDirtyFull);
}

// ---- Object -----------------------------------------------------------------------------

// In plan the wall is offered at its line first, then on its body.
void PoolWall::Pick(PickRecord& pick) {
  // Without a current pass the line test is skipped and only the model is picked.
  if (pick.mode == 1 && CurrentPass()) PickNearOutline(pick, *this, outline.outline);
  model_->Pick(pick, this);
}

void PoolWall::GetMeshes(std::vector<Mesh*>& meshes, int32_t, int32_t) {
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void PoolWall::CollectModels(std::vector<Model*>& models) { models.push_back(model_.get()); }

void PoolWall::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  // The text id stays that of the plain name even when the texture's name is added to `name` in
  // parentheses.
  textId = kWallNameText;
  name = GetResString(kWallNameText);
  if (!wallMaterial.TextureName().empty()) name += " (" + wallMaterial.TextureName() + ")";
}

// After a change this is still the box of the last build, until an update renews the model.
Box3 PoolWall::GetBox3() { return model_->GetBounds(); }

void PoolWall::SetXform(const Matrix& xform) {
  // The outline owns the wall's placement, so a move is stored there and the meshes are rebuilt
  // from it, not shifted.
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

Point3 PoolWall::GetPivot() { return BoxPivot(model_->GetBounds(), outline.matrix, elevation); }

void PoolWall::TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                             bool vertical, bool snap) {
  // The new matrix is worked out from `start`, the placement before the drag, not from the current
  // one. Going through SetXform also marks the wall for its rebuild.
  SetXform(MoveByElevation(start, startPosition.y, delta, vertical, snap, kPoolElevationDrag,
                           elevation));
}

// A mirrored open wall keeps its side of the mirrored line.
void PoolWall::TransformShape(const Matrix& matrix) {
  // The switch does not look at the matrix: the call itself counts as a mirroring, and a second
  // one restores the side. Closed walls and empty outlines keep their setting.
  if (!IsClosed() && !outline.curves.empty()) switchSides = !switchSides;
  Object::TransformShape(matrix);
}

ControlCreator& GetCreatorPoolWall() {
  // One creator for the whole program, made on the first call.
  static KindCreator<PoolWall> creator("PoolWall");
  return creator;
}

}  // namespace caldrix
