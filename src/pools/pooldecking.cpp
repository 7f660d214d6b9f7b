/*
 * Creates, saves, loads, draws and picks a paved slab that pools can be cut out of. Creation,
 * shape and texture changes only write settings and mark the object dirty. Update then works out
 * topHeight and the outline, and LateUpdate fills model_ with meshes. Drawing and picking read
 * those derived values, so they show the state of the last update. Save and Load share their keys,
 * and a renamed key would silently turn into its fallback value.
 */
#include "pools/pooldecking.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/stringtable.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "models/modelplanlook.h"
#include "objects/kindcreator.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "platform/text.h"
#include "pools/poolpartkit.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/shader.h"
#include "render/textures/texture.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr int32_t kDeckMaterialCaptionText = 6321;
// Flags a decking adds to an object's defaults: absolute height, snow and grass blocking on
// offer, and an outline pick kept to the pick's distance.
constexpr uint32_t kDeckingFlags = 0x904C06u;
constexpr float kDeckGrassElevation = 1.0f;

}  // namespace

PoolDecking::PoolDecking(const ObjectRef& handle) : Slab(handle, "PoolDecking") {
  flags |= kDeckingFlags;
  copingType = 2;
  copingLength = 9.0f;
  const std::string caption = GetResString(kDeckMaterialCaptionText);
  SetUpPoolPartView(surfaceLook, TypeId, kSurfaceBase, kDeckingSurfaceFolders, caption,
                    "Pool Decking", kDeckingSurfaceTexture);
  SetUpPoolPartView(copingLook, TypeId, kCopingBase, kDeckingCopingFolders, caption, "Pool Coping",
                    kDeckingCopingTexture);
  SetUpPoolPartSlot(baseMaterial, TypeId, kBaseMaterialRow, kDeckingSurfaceFolders, caption,
                    "Patio Materials", 2, 0, kDeckingSurfaceTexture);
  SetUpPoolPartSlot(tileMaterial, TypeId, kTileBase, kDeckingTileFolders, caption, "Pool Tile", 2,
                    0, kDeckingTileTexture);
}

PoolDecking::~PoolDecking() = default;

// ---- Creation ---------------------------------------------------------------------------

void PoolDecking::InitFromTool(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                               const std::vector<Prop>& values) {
  // The identity matrix means the tool's points are taken as they stand, without a transform.
  outline.SetFromPoints(Matrix::Identity, points, types, true);
  ApplyPropValues(values);
  // Coping is flagged on the point that starts an edge, so four points flag four edges, the last
  // running from the fourth point back to the first. If the curve holds another number of points
  // than the tool gave, the flags are left alone.
  if (!outline.curves.empty() && outline.curves[0]->points.size() == points.size())
    for (CurvePoint& p : outline.curves[0]->points) p.data[kCopingSlot] = 1.0f;
  outline.SetPointData(kCornerSlot, 1.0f, true);
  MarkDirty(kDirtyFull);
}

void PoolDecking::TakeShape(const Shape& source, int32_t sourceTypeId,
                            const std::vector<Prop>& values) {
  TakeOutline(source, sourceTypeId != TypeId, kCopingSlot, kCornerSlot);
  // Missing rows give 0, so applying an empty list would wipe the settings; an empty list
  // therefore keeps the current ones.
  if (!values.empty()) ApplyPropValues(values);
  MarkDirty(kDirtyFull);
}

// ---- Persistence ------------------------------------------------------------------------

void PoolDecking::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("DeckingVersion", kVersion);
  surfaceLook.Save(stream);
  stream.WriteFloat("Elevation", elevation);
  stream.WriteFloat("Height", height);
  copingLook.Save(stream);
  SaveCoping(stream);
  stream.WriteInt("SingleTile", singleTile ? 1 : 0);
  stream.WriteInt("AutoTrim", autoTrim ? 1 : 0);
  tileMaterial.Save(stream);
  stream.WriteInt("AddTile", addTile ? 1 : 0);
  stream.WriteFloat("TileSize", tileSize);
  SaveBaseAndOutline(stream);
}

void PoolDecking::Load(PersistStream& stream) {
  Object::Load(stream);
  // Missing keys take the values older designs were written with, not the constructor's.
  int32_t version = 0;
  // Starting from 0, a design without this key counts as older than kVersion.
  stream.ReadInt("DeckingVersion", version);
  surfaceLook.Load(stream);
  elevation = std::clamp(ReadFloatOr(stream, "Elevation", 0.0f), -kMaxElevation, kMaxElevation);
  // Unlike the elevation, the height is not bounded here. A missing key gives 0, which BuildMeshes
  // raises to its least thickness of 0.01.
  height = ReadFloatOr(stream, "Height", 0.0f);
  copingLook.Load(stream);
  LoadCoping(stream, 0.0f);
  singleTile = ReadPoolFlag(stream, "SingleTile", true);
  autoTrim = ReadPoolFlag(stream, "AutoTrim", true);
  tileMaterial.Load(stream);
  addTile = ReadPoolFlag(stream, "AddTile", addTile);
  tileSize = ReadFloatOr(stream, "TileSize", 0.0f);
  // Older designs dressed the sides in the top material.
  LoadBaseAndOutline(stream, version >= kVersion, surfaceLook.perspective, kBaseMaterialRow);
}

// ---- Placement --------------------------------------------------------------------------

bool PoolDecking::RefreshTexture(std::string_view textureName) {
  bool used = surfaceLook.RefreshTexture(textureName) || copingLook.RefreshTexture(textureName);
  for (ObjectMaterial* slot : {&tileMaterial, &baseMaterial}) {
    if (used || !platform::EqualsNoCase(slot->TextureName(), textureName)) continue;
    slot->size = 0.0f;
    slot->SetTexture(GetTexture(slot->TextureName(), 0), true);
    slot->UpdateUVTransform();
    used = true;
  }
  if (used) MarkDirty(kDirtyFull);
  return used;
}

// ---- Drawing and picking ----------------------------------------------------------------

void PoolDecking::SetSelected(bool selected) {
  // The comparison has to come before the base call, which changes the state it reads. Selecting a
  // decking that is already selected keeps its measurement.
  if (selected != IsSelected()) ClearMeasurement();
  Object::SetSelected(selected);
}

void PoolDecking::Draw() {
  const RenderPass* pass = CurrentPass();
  // Without a current pass this is false and the model is drawn.
  const bool plan = pass && pass->kind == kPassPlan;
  if (plan) {
    DrawPlanView();
  } else {
    model_->Draw(this);
  }
  accents_.Draw(&surfaceLook, topHeight + 1.0f);
  if (IsSelected()) DrawMeasurement();
  DrawEditOutline(editMode == kEditCoping);
}

void PoolDecking::DrawMeasurement() {
  // The depth is the negated height, 0.2 above the top: a top at 4 gives -4.2. ClearMeasurement
  // zeroes the sums and drops the line, so nothing is drawn until the next measurement.
  if (measureLine && innerPerimeter + outerPerimeter > 0.0f)
    measureLine->Draw(MeasureLineStyle(), -(topHeight + 0.2f));
  if (area > 0.0f)
    for (const std::unique_ptr<Mesh>& mesh : measureMeshes)
      if (mesh) DrawMesh(*mesh, nullptr, nullptr, nullptr, Matrix::Identity, kUnsortedInstanceable);
}

void PoolDecking::DrawPlanView() {
  // Seamless coping wears the top's look, in plan as in 3D.
  DrawSlabPlanFill(*this, *model_, surfaceLook, copingLook, copingType == kCopingSeamless,
                   kSurfaceTag, {kCopingTag}, topHeight);
  const float depth = -(topHeight + 1.0f);
  if (footprintLine) footprintLine->Draw(surfaceLook.planLineStyle, depth);
  // The type is tested here as well as in BuildPlanLines, so a line built before the coping was
  // set to None is not drawn.
  if (copingLine && copingType != kCopingNone) copingLine->Draw(copingLook.planLineStyle, depth);
}

void PoolDecking::QueueGrassBlocker() {
  // Only the elevation counts, not the height: a decking at 0.5 blocks grass, while one at 1 or at
  // -2 does not.
  if (std::fabs(elevation) < kDeckGrassElevation) model_->DrawSorted(this);
}

// Mode 1 picks near the outline, which needs a current pass, and then tests the accents in either
// case. Modes 2, 6 and 7 work from the outline and topHeight, so they do not depend on built
// meshes. Other modes go to the meshes of the model.
void PoolDecking::Pick(PickRecord& pick) {
  if (pick.mode == 1) {
    if (CurrentPass()) PickNearOutline(pick, *this, outline.outline);
    accents_.HitTest(pick);
    return;
  }
  if (pick.mode == 2 || pick.mode == 6 || pick.mode == 7) {
    PickFlatTop(pick, *this, outline.outline, topHeight);
    return;
  }
  model_->Pick(pick, this);
}

void PoolDecking::CollectModels(std::vector<Model*>& models) { models.push_back(model_.get()); }

void PoolDecking::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kNameText;
  name = GetFileNameOfPath(surfaceLook.perspective.TextureName());
}

// ---- Accents ----------------------------------------------------------------------------

bool PoolDecking::GetAccentSurface(AccentSurfaceInfo& info) {
  return DescribeAccentSurface(info, *model_, 12, topHeight);
}

// The creator is built on the first call and lives until the program ends, so the returned
// reference stays valid.
ControlCreator& GetCreatorPoolDecking() {
  static KindCreator<PoolDecking> creator("PoolDecking");
  return creator;
}

}  // namespace caldrix
