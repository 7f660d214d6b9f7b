/*
 * Keeps two models apart: the library stone, which gives the path, the meshes to copy and the
 * material edits, and the composite, which is drawn, picked and measured. A layout runs between
 * ClearComposite and FinishComposite and adds its stones to the composite's root in between. Edits
 * to the size, elevation or matrix change only the stored values, and the stones follow at the
 * next layout. In a size, 0 stands for the model's own measure, so undo and loading can ask for
 * it.
 */
#include "hardscape/stoneobject.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/math/clamp.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"
#include "foundation/text/numbertext.h"
#include "materials/materialeditlist.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/pivotmoves.h"
#include "objects/prop.h"
#include "objects/sceneservices.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "solids/geomobj.h"
#include "ui/dpiscale.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr float kStoneElevationSnap = 6.0f;
constexpr int32_t kStoneListGroupText = 6066;
constexpr int32_t kStoneCountText = 10086;
constexpr int32_t kStoneLengthText = 6086;
constexpr int32_t kStoneCountUnit = 0;
constexpr int32_t kStoneLengthUnit = 1;
constexpr float kStoneNoHeight = 9999999.0f;

// Null when the scene services are not a Scene, so callers must test the result.
Scene* OpenStoneDesign() { return dynamic_cast<Scene*>(&GetSceneServices()); }

}  // namespace

StoneObject::StoneObject(const ObjectRef& handle, std::string_view modelPrefix,
                         const StoneKind& kind)
    : Object(handle), model_(std::make_unique<Model>(modelPrefix)), kind_(kind) {
  flags |= kAddedFlags;
  model_->AddRef();
  // GetMeshes and FinishComposite use the root without a test, so it must be there from the start
  // and again after each clearing.
  model_->ResetRoot();
}

// Defined here because the header only declares Model, and unique_ptr needs the full type to
// delete it.
StoneObject::~StoneObject() = default;

// ---- Model ------------------------------------------------------------------------------

std::string StoneObject::GetModelPath() const {
  return stone_ ? SplitResourcePath(stone_->GetSourcePath()) : std::string();
}

void StoneObject::ReplaceModel(std::string_view path) {
  if (stone_ && platform::EqualsNoCase(GetModelPath(), MakeRelativeDataPath(path))) return;
  stone_.Reset();
  size = {0, 0, 0};
  SetModel(path);
}

bool StoneObject::TakeStoneInstance(std::string_view path) {
  const std::string relative = MakeRelativeDataPath(path);
  Model* instance = GetModelInstance(relative);
  if (!instance || !instance->Root()) {
    // Only without the application's model cache (a tool or test that installed none).
    LogError("%s: no model cache to load %s", GetTypeName(), relative.c_str());
    stone_.Reset();
    naturalSize = {1, 1, 1};
    // One zero side is enough to replace the whole size; a complete size, such as a loaded one, is
    // kept.
    if (size.x == 0.0f || size.y == 0.0f || size.z == 0.0f) size = naturalSize;
    MarkDirty(kDirtyFull);
    return false;
  }
  stone_.Set(instance);
  std::vector<Mesh*> meshes;
  instance->Root()->CollectMeshes(meshes, true, PartFilter::kVisibleOrLod);
  customMaterials.Rebuild(meshes, instance->GetSourcePath(), {});
  instance->RefreshTransforms();
  return true;
}

void StoneObject::SaveModelAndSize(PersistStream& stream) {
  stream.WritePath("Model", GetModelPath());
  stream.WriteEntry("Size", FormatPointKey(size));
}

void StoneObject::LoadModelAndSize(PersistStream& stream, std::string_view defaultPath,
                                   std::string& path) {
  int32_t version = 0;
  stream.ReadInt("StoneFileVersion", version);
  if (stream.ReadString("Model", path, defaultPath)) stream.MountCustomData(path);
  if (path.empty()) path = std::string(defaultPath);
  size = ReadPointKey(stream, "Size");
  // Negative, infinite and NaN sides become 0, each on its own: (12, -3, 8) is read as (12, 0, 8).
  for (float* v : {&size.x, &size.y, &size.z})
    if (!std::isfinite(*v) || *v < 0.0f) *v = 0.0f;
}

bool StoneObject::LoadCustomMaterials(PersistStream& stream) {
  int32_t custom = 0;
  if (!stream.ReadInt("CustMats", custom)) return false;
  // The list is read against the stone's meshes, so the stone model must be set before this is
  // called.
  if (custom > 0 && stone_ && stone_->Root()) {
    std::vector<Mesh*> meshes;
    stone_->Root()->CollectMeshes(meshes, true, PartFilter::kVisibleOrLod);
    customMaterials.Load(stream, meshes, stone_->GetSourcePath(), false);
  }
  return custom > 0;
}

void StoneObject::SaveCustomMaterials(PersistStream& stream) {
  // Without changes no key is written, and LoadCustomMaterials takes a missing key as no custom
  // materials.
  if (customMaterials.CountChanged() <= 0) return;
  stream.WriteInt("CustMats", 1);
  customMaterials.Save(stream);
}

void StoneObject::SetCustomMaterials(const MaterialEditList& edits) {
  customMaterials.Assign(edits);
  // Calls SetModel directly, since ReplaceModel would do nothing for the same path; the size is
  // kept as well.
  SetModel(GetModelPath());
}

// The caller owns the returned list. It is never null: without a library model or a composite root
// it holds only its owner. The library side comes from the model cache, the placed side from the
// composite.
MaterialEditList* StoneObject::GetCustomMaterialEdits() {
  auto* edits = new MaterialEditList;
  edits->owner = this;
  Model* library = GetCachedModel(GetModelPath());
  if (!library || !library->Root() || !model_->Root()) return edits;
  std::vector<Mesh*> libraryMeshes;
  std::vector<Mesh*> placedMeshes;
  library->Root()->CollectMeshes(libraryMeshes, true, PartFilter::kVisibleOrLod);
  model_->Root()->CollectMeshes(placedMeshes, true, PartFilter::kAll);
  BuildMaterialEditList(libraryMeshes, placedMeshes, *edits);
  return edits;
}

// ---- Layout helpers ---------------------------------------------------------------------

float StoneObject::GroundHeight(float x, float z) {
  float height = 0.0f;
  const Scene* scene = OpenStoneDesign();
  if (!scene || !scene->PickSurfaceHeight(x, z, kGroundPickMask, &height)) return 0.0f;
  return height;
}

float StoneObject::StoneHeight(float x, float z) {
  if (IsAbsoluteHeight()) return elevation;
  return GroundHeight(x, z) + elevation;
}

void StoneObject::LayOutline() {
  outline.UpdatePolyline(IsAbsoluteHeight() ? 5 : 2, elevation, kStoneNoHeight, false,
                         kStoneNoHeight, kGroundPickMask);
}

void StoneObject::ClearComposite() {
  stoneCount = 0;
  model_->Clear();
  model_->ResetRoot();
}

void StoneObject::FinishComposite() {
  ModelPart* root = model_->Root();
  root->MergeChildMeshes();
  root->OptimizeMeshes();
  model_->MarkDirty();
  const Box3& box = model_->GetBounds();
  // A model without extent in both x and z counts as empty, whatever its height. The placeholder
  // stands at the outline's first point, so an outline without points gets none.
  const bool empty = box.IsEmpty() || (box.maxX - box.minX < 1e-5f && box.maxZ - box.minZ < 1e-5f);
  if (!empty || outline.outline.points.empty()) return;
  if (Scene* scene = OpenStoneDesign()) {
    AddPlaceholderBox(*model_, *scene, outline.outline.points.front());
    model_->MarkDirty();
  }
}

// ---- Object -----------------------------------------------------------------------------

void StoneObject::Draw() {
  model_->Draw(this);
  if (ShowsEditMarkers()) DrawOutline(*this, outline, true);
}

void StoneObject::DrawSorted() { model_->DrawSorted(this); }

Box2 StoneObject::GetPlanBounds(RenderPass& pass) {
  const ScreenView view = ScreenViewOf(pass);
  // Scaling 100 and dividing by 100 gives the display factor as a fraction: 150 becomes 1.5.
  return model_->GetPlanBounds(view, pass.passNumber, static_cast<float>(DpiScale(100)) / 100.0f);
}

void StoneObject::Pick(PickRecord& pick) {
  const RenderPass* pass = CurrentPass();
  if (pick.mode == 1 && pass) PickNearOutline(pick, *this, outline.outline);
  model_->Pick(pick, this);
}

void StoneObject::GetMeshes(std::vector<Mesh*>& meshes, int32_t, int32_t) {
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

std::string StoneObject::GetSourcePath() { return stone_ ? stone_->GetSourcePath() : ""; }

Box3 StoneObject::GetBox3() { return model_->GetBounds(); }

void StoneObject::SetXform(const Matrix& xform) {
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

Point3 StoneObject::GetPivot() { return BoxPivot(model_->GetBounds(), outline.matrix, elevation); }

void StoneObject::TranslateFrom(const Matrix& start, const Point3& startPosition,
                                const Point3& delta, bool vertical, bool snap) {
  const Matrix m = MoveByElevation(start, startPosition.y, delta, vertical, snap,
                                   {kMaxElevation, kStoneElevationSnap}, elevation);
  // Over the ground a vertical move cannot sink the stones: an elevation of -4 becomes 0, while an
  // absolute height keeps it.
  if (vertical && !IsAbsoluteHeight() && elevation < 0.0f) elevation = 0.0f;
  SetXform(m);
}

void StoneObject::AddStoneListItems(MaterialList& list) {
  const std::string path = GetModelPath();
  list.AddMaterialListText(*this, kStoneListGroupText, kStoneCountText, path,
                           static_cast<float>(stoneCount), kStoneCountUnit, 0.0f);
  list.AddMaterialListText(*this, kStoneListGroupText, kStoneLengthText, path, length,
                           kStoneLengthUnit, 0.0f);
}

// ---- Shared rows ------------------------------------------------------------------------

void StoneObject::SetModelRowUndo(const PropExtra* extra) {
  // Cleared first, so that an undo record without sizes also falls back to the model's own.
  size = {0, 0, 0};
  if (!extra) return;
  customMaterials.ReadFromUndoBuffer(extra->buffers);
  if (std::optional<Point3> kept = extra->GetPoint3(1)) size = *kept;
}

void StoneObject::GetModelRow(std::string& value, PropExtra& side) {
  value = GetModelPath();
  customMaterials.WriteToUndoBuffer(side.buffers);
  side.SetPoint3(size, 1);
}

void StoneObject::SetSizeRow(int32_t id, float number, const PropExtra* extra, float minHeight,
                             float maxHeight) {
  if (std::optional<Point3> kept = extra ? extra->GetPoint3(0) : std::nullopt) {
    size = *kept;
    return;
  }
  if (id == kWidthRow) {
    size.x = number;
  } else if (id == kHeightRow) {
    size.y = number;
    // ApplyScaleEvenly starts from the width, so a typed height is first turned into one. With a
    // natural size of (4, 2, 8), a height of 3 gives a width of 6, and from that (6, 3, 12).
    if (scaleEvenly) size.x = number / naturalSize.y * naturalSize.x;
  } else {
    size.z = number;
    if (scaleEvenly) size.x = number / naturalSize.z * naturalSize.x;
  }
  if (scaleEvenly) ApplyScaleEvenly(minHeight, maxHeight);
}

void StoneObject::GetSizeRow(int32_t id, std::string& value, PropExtra& side) {
  value = FormatFixed(id == kWidthRow ? size.x : id == kHeightRow ? size.y : size.z, 6);
  // All three sizes are kept, because with even scaling a change to one row moves the others too.
  side.SetPoint3(size, 0);
}

void StoneObject::SetScaleEvenlyRow(bool on, const PropExtra* extra, float minHeight,
                                    float maxHeight) {
  scaleEvenly = on;
  if (std::optional<Point3> kept = extra ? extra->GetPoint3(0) : std::nullopt) {
    size = *kept;
    return;
  }
  if (scaleEvenly) ApplyScaleEvenly(minHeight, maxHeight);
}

void StoneObject::GetScaleEvenlyRow(std::string& value, PropExtra& side) {
  value = scaleEvenly ? "1" : "0";
  side.SetPoint3(size, 0);
}

// Scales from the width, then shrinks the whole stone while a side is over its limit. With a
// natural size of (4, 2, 8) and a maximum height of 60, a width of 40 gives (40, 20, 80); the
// length is over 60, so the result is (30, 15, 60).
void StoneObject::ApplyScaleEvenly(float minHeight, float maxHeight) {
  const float f = size.x / naturalSize.x;
  size.y = f * naturalSize.y;
  size.z = f * naturalSize.z;
  if (size.y > maxHeight) {
    const float k = maxHeight / naturalSize.y;
    size = {k * naturalSize.x, maxHeight, k * naturalSize.z};
  }
  if (size.z > kMaxSize) {
    const float k = kMaxSize / naturalSize.z;
    size = {k * naturalSize.x, k * naturalSize.y, kMaxSize};
  }
  // These last limits work side by side and may break the proportions: a height of 0.5 is raised
  // to a minimum of 1 while the width stays.
  size.x = ClampFinite(size.x, kMinSize, kMaxSize);
  size.y = ClampFinite(size.y, minHeight, maxHeight);
  size.z = ClampFinite(size.z, kMinSize, kMaxSize);
}

std::string StoneObject::TemplateText(const std::vector<Prop>& values, int32_t id) {
  // A missing row and an empty value look the same to the caller.
  const int index = FindPropIndex(values, id);
  return index < 0 ? std::string() : values[static_cast<size_t>(index)].value;
}

}  // namespace caldrix
