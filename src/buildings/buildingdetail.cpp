/*
 * Implements a model fixed to a house's wall, gable, corner or roof. Nearly every change of model
 * or materials runs through LoadModel, which fetches an instance, applies custom materials and the
 * house's trim colour, and measures the natural size that the scaling rows divide by. The fields
 * it reads, such as size, attachment and custom materials, therefore have to be set before
 * SetModel is called. An all-zero size asks LoadModel to take the model's own size. Edits end in
 * MarkDirty, and GetProp packs into its extra data what SetProp needs to undo a row that changes
 * several fields.
 */
#include "buildings/buildingdetail.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "buildings/building.h"
#include "buildings/buildingdetailpage.h"
#include "foundation/log.h"
#include "foundation/math/colorbytes.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "materials/material.h"
#include "materials/materialeditlist.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "models/modelplacement.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/resourceinfo.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "persist/persiststream.h"
#include "persist/settingsvalues.h"
#include "platform/text.h"
#include "scene/materialslist.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr uint32_t kDetailAddTitleText = 6438;
constexpr uint32_t kDetailEditTitleText = 6445;
constexpr uint32_t kDetailModelGroupText = 6228;
constexpr uint32_t kDetailModelText = 6329;
constexpr uint32_t kDetailBrowserTitleText = 10695;
constexpr uint32_t kDetailOptionsText = 6229;
constexpr uint32_t kDetailAttachText = 10762;
constexpr uint32_t kDetailAttachItemsText = 10763;
constexpr uint32_t kDetailElevationText = 6289;
constexpr uint32_t kDetailOffsetText = 7235;
constexpr uint32_t kDetailWidthText = 6373;
constexpr uint32_t kDetailHeightText = 6374;
constexpr uint32_t kDetailDepthText = 6375;
constexpr uint32_t kDetailAngleText = 6244;
constexpr uint32_t kDetailRotateXText = 6245;
constexpr uint32_t kDetailMirrorText = 10074;
constexpr uint32_t kDetailScaleEvenlyText = 6320;
constexpr uint32_t kDetailClipText = 10769;
constexpr int32_t kDetailListGroupText = 6064;
constexpr int32_t kDetailListItemText = 10694;
constexpr int32_t kDetailModelChooserType = 6;
constexpr int32_t kDetailVersion = 100;
// Large enough that the search after a load accepts a house at practically any distance.
constexpr float kDetailWallReach = 9999999.0f;

// All three measures must be near zero: this recognises a size not yet chosen, while a size with
// one flat axis counts as chosen.
bool DetailIsNearlyZero(const Point3& p) {
  return std::fabs(p.x) < 1e-5f && std::fabs(p.y) < 1e-5f && std::fabs(p.z) < 1e-5f;
}

// A row missing from the template gives an empty string, the same as a row left blank.
std::string DetailTemplateValue(const std::vector<Prop>& props, int32_t id) {
  const int at = FindPropIndex(props, id);
  return at >= 0 ? props[static_cast<size_t>(at)].value : std::string();
}

Prop DetailLengthRow(int32_t id, float value, float minimum, float maximum, uint32_t text,
               float sliderMin = Prop::kNoSelection, float sliderMax = Prop::kNoValue) {
  return Prop::MakeFloat(id, kUnitLength, value, 2, minimum, maximum, GetResString(text), sliderMin,
                         sliderMax);
}

Prop DetailAngleRow(int32_t id, float value, uint32_t text) {
  return Prop::MakeFloat(id, kUnitAngle, value, 2, -359.0f, 359.0f, GetResString(text));
}

Prop DetailModelRow(const std::string& path, int32_t button) {
  return Prop(BuildingDetail::kModelRow, path, kDetailModelChooserType, GetResString(kDetailModelText),
              BuildingDetail::kLibraryFolder, GetResString(kDetailBrowserTitleText), BuildingDetail::TypeId,
              button);
}

Prop DetailAttachRow(int32_t attach) {
  return Prop::MakeInt(BuildingDetail::kAttachRow, attach, Prop::kListBox,
                       GetResString(kDetailAttachText) + "," + GetResString(kDetailAttachItemsText));
}

// The row accepts -120 to 3600 while its slider covers only 0 to 240, so values outside the slider
// have to be typed.
Prop DetailElevationRow(float elevation) {
  return DetailLengthRow(BuildingDetail::kElevationRow, elevation, -120.0f, 3600.0f, kDetailElevationText, 0.0f,
                   240.0f);
}

}  // namespace

// ---- Kinds ------------------------------------------------------------------------------

int32_t DetailKindOfType(std::string_view type, int32_t* attach, float* elevation) {
  // Several types share one way of attaching but keep their own kind: Cupola, Finial and Upright
  // all stand upright on the roof as kinds 2, 3 and 6. Names are compared without regard to case.
  static constexpr struct {
    const char* type;
    int32_t kind;
    int32_t attach;
    float elevation;
  } kKinds[] = {{"Wall", 0, kAttachWall, 36.0f},         {"Gable", 1, kAttachGable, 0.0f},
                {"Cupola", 2, kAttachRoofUpright, 0.0f}, {"Finial", 3, kAttachRoofUpright, 0.0f},
                {"Corner", 4, kAttachCorner, 0.0f},      {"Slope", 5, kAttachRoofSlope, 0.0f},
                {"Upright", 6, kAttachRoofUpright, 0.0f}};
  for (const auto& k : kKinds) {
    if (!platform::EqualsNoCase(type, k.type)) continue;
    if (attach) *attach = k.attach;
    if (elevation) *elevation = k.elevation;
    return k.kind;
  }
  // An unknown or empty type gets kind 0 on the wall like "Wall", but at elevation 0 instead of
  // 36.
  if (attach) *attach = kAttachWall;
  if (elevation) *elevation = 0.0f;
  return 0;
}

// The type comes from the "_Type" column of the resource table that lists the model. An empty
// path, a missing table or an unlisted model leaves the type empty, which DetailKindOfType turns
// into its default.
int32_t GetDetailKind(std::string_view path, int32_t* attach, float* elevation) {
  std::string type;
  ResourceInfoTable* table = path.empty() ? nullptr : GetResourceInfoTable();
  const ResourceInfoFolder* folder = nullptr;
  const ResourceInfo* info = table ? FindResourceInfo(*table, path, kFileKindModel, &folder) : nullptr;
  // A header that does not match the row names nothing.
  if (info && folder && folder->columns.size() > 2 && folder->columns.size() == info->values.size() + 2) {
    // A row holds no value for two of the header's columns, so a header of 7 columns is accepted
    // only with a row of 5 values.
    if (const std::string* value = FindResourceInfoValue(*table, *folder, *info, "_Type")) type = *value;
  }
  return DetailKindOfType(type, attach, elevation);
}

// Works on the parts whose names start with "trim". LoadModel and Load both call it before custom
// materials are handled, so both start from the same trim materials.
void PrepareTrimParts(Model& model) {
  if (!model.Root()) return;
  std::vector<FoundPart> parts;
  model.Root()->FindByPrefix("trim", parts, Matrix::Identity, true);
  for (const FoundPart& found : parts) {
    for (auto& mesh : found.part->MutableMeshes()) {
      if (!mesh || !mesh->GetMaterial()) continue;
      // The mesh holds its material through a shared pointer, so the change goes into a copy;
      // writing to the original would alter every other mesh that uses it.
      auto material = std::make_shared<Material>(*mesh->GetMaterial());
      material->pbr[1] = 0.1f;
      mesh->SetMaterial(std::move(material));
    }
  }
}

// ---- Object -----------------------------------------------------------------------------

BuildingDetail::BuildingDetail(const ObjectRef& handle) : BuildingChild(handle) {
  flags |= 0x6u;
  flags &= ~0x40000u;
}

BuildingDetail::~BuildingDetail() = default;

std::string BuildingDetail::GetModelPath() const { return path_; }

// With `resetFromModel` the model's type may replace the attach mode, the elevation and the roof
// clipping; without it these keep the values the caller or the user gave them.
void BuildingDetail::SetModel(std::string_view path, bool resetFromModel) {
  LoadModel(path, resetFromModel);
  MarkDirty(kDirtyFull);
}

void BuildingDetail::LoadModel(std::string_view path, bool resetFromModel) {
  // Kept because path_ is replaced below, and the reset at the end needs to know whether the model
  // really changed.
  const std::string old = path_;
  Building* building = attachment.GetBuilding();
  trimThickness = 0.0f;
  path_ = MakeRelativeDataPath(path);
  Model* instance = path_.empty() ? nullptr : GetModelInstance(path_);
  model_.Set(instance);
  localBounds = Box3{};
  if (instance) {
    PrepareTrimParts(*instance);
    std::vector<FoundPart> trims;
    if (instance->Root()) instance->Root()->FindByPrefix("trim", trims, Matrix::Identity, true);
    // Remembers the material of each trim mesh before Rebuild. A mesh whose material pointer
    // differs afterwards got a custom material and must not be painted over with the house's trim
    // colour.
    std::vector<const Material*> before;
    for (const FoundPart& found : trims)
      for (const auto& mesh : found.part->Meshes()) before.push_back(mesh ? mesh->GetMaterial().get() : nullptr);
    std::vector<Mesh*> meshes;
    if (instance->Root()) instance->Root()->CollectMeshes(meshes, true, PartFilter::kVisibleOrLod);
    customMaterials.Rebuild(meshes, instance->GetSourcePath(), {});
    // A detached detail has no house to take a colour from and keeps the trim colours of the
    // model.
    if (building) {
      // The house's trim colour on every trim surface no custom material replaced.
      const uint32_t c = building->useOneTrimColor ? building->trimColor : building->doorWinColor;
      const Float4 colour = ColourFloats(c);
      size_t at = 0;
      for (const FoundPart& found : trims) {
        for (auto& mesh : found.part->MutableMeshes()) {
          const bool same = at < before.size() && mesh && mesh->GetMaterial().get() == before[at];
          // Advances for skipped meshes too, since `before` has an entry for each mesh, null ones
          // included. Two trim parts with 2 and 1 meshes use entries 0, 1 and 2; advancing later
          // would compare the rest with the wrong materials.
          ++at;
          // A null mesh makes `same` false, so the material is read only through a real mesh.
          if (!same || !mesh->GetMaterial()) continue;
          auto material = std::make_shared<Material>(*mesh->GetMaterial());
          material->color = colour;
          mesh->SetMaterial(std::move(material));
        }
      }
    }
    std::vector<FoundPart> boxes;
    if (instance->Root()) {
      // The size is wanted in the model's own space, so a transform on the root is cleared before
      // anything is measured.
      instance->Root()->SetLocalTransform(Matrix::Identity);
      instance->MarkDirty();
      instance->Root()->FindByPrefix("fx_bounds", boxes, Matrix::Identity, true);
    }
    const Box3 whole = instance->GetBounds();
    if (boxes.empty()) {
      localBounds = whole;
    } else {
      // The "fx_bounds" parts are helper boxes that state the size to use. Each is shown just
      // while it is measured and hidden again, so it does not appear in the drawing.
      for (const FoundPart& found : boxes) {
        found.part->SetVisible(true);
        found.part->ExtendBounds(localBounds);
        found.part->SetVisible(false);
      }
      // The helper boxes decide width and height only; depth comes from the whole model. A box 20
      // wide in a model 30 wide and 4 deep gives a width of 20 and a depth of 4.
      localBounds.minZ = whole.minZ;
      localBounds.maxZ = whole.maxZ;
    }
  }
  int32_t a = 0;
  float e = 0.0f;
  kind = GetDetailKind(path_, &a, &e);
  if (resetFromModel) {
    // A different way of attaching makes the old elevation meaningless. A wall detail at 50 that
    // gets a Cupola model moves to the roof at elevation 0 with clipping on; a Finial after a
    // Cupola keeps its elevation, and only the clipping is set again.
    if (a != attach) {
      attach = a;
      elevation = e;
      clipToRoof = a == kAttachRoofUpright;
    } else if (!platform::EqualsNoCase(old, path_)) {
      clipToRoof = a == kAttachRoofUpright;
    }
  }
  // Without a model, or with an empty one, a unit cube around the origin stands in, so the natural
  // size is 1 by 1 by 1 and the divisions in SetProp still work.
  if (localBounds.IsEmpty()) localBounds = Box3{-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  // A model without depth gets kMinSize on that axis, because SetProp divides by these values.
  naturalSize = {std::max(localBounds.maxX - localBounds.minX, kMinSize),
                 std::max(localBounds.maxY - localBounds.minY, kMinSize),
                 std::max(localBounds.maxZ - localBounds.minZ, kMinSize)};
  // A size the user chose survives a change of model or material; callers that want the model's
  // own size set it to zero first.
  if (DetailIsNearlyZero(size)) size = naturalSize;
}

void BuildingDetail::InitFromTemplate(const std::vector<Prop>& props) {
  elevation = RowValueNumber(DetailTemplateValue(props, kElevationRow));
  size = {0.0f, 0.0f, 0.0f};
  // The size is zeroed above so that the model's natural size is taken. The model's type may set
  // attach and elevation here; the attach row is read afterwards, so the mode chosen in the
  // template has the last word.
  SetModel(DetailTemplateValue(props, kModelRow), true);
  attach = std::clamp(static_cast<int32_t>(RowValueNumber(DetailTemplateValue(props, kAttachRow))),
                      0, 4);
}

void BuildingDetail::ApplyTemplate(const std::vector<Prop>& props) {
  const std::string path = MakeRelativeDataPath(DetailTemplateValue(props, kModelRow));
  const int32_t mode = std::clamp(
      static_cast<int32_t>(RowValueNumber(DetailTemplateValue(props, kAttachRow))), 0, 4);
  const float height = RowValueNumber(DetailTemplateValue(props, kElevationRow));
  // Leaves before anything is marked dirty when the rows match the detail, so an unchanged
  // template costs no rebuild. A detail whose model is not loaded always goes on and tries again.
  if (platform::EqualsNoCase(path, path_) && model_ && mode == attach && height == elevation) return;
  elevation = height;
  attach = mode;
  if (!platform::EqualsNoCase(path, path_) || !model_) {
    size = {0.0f, 0.0f, 0.0f};
    // No reset from the model: the attach mode and elevation were just taken from the rows and
    // would be overwritten.
    SetModel(path, false);
  }
  MarkDirty(kDirtyFull);
}

// SetProp puts the new measure into size.x, directly or converted, before calling this. The detail
// is marked for a rebuild even when even scaling is off.
void BuildingDetail::ApplyScaleEvenly() {
  if (scaleEvenly) size = FitInProportion(size, naturalSize, kMaxSize);
  MarkDirty(kDirtyFull);
}

// ---- Attachment -------------------------------------------------------------------------

bool BuildingDetail::AttachTo(const BuildingAttachment& where) {
  Building* building = where.GetBuilding();
  if (!building) return false;
  // The frame is computed for `where` before anything is changed, so a place that does not work
  // leaves the present attachment and position as they were.
  Matrix frame;
  const bool framed = IsRoofDetail() ? GetRoofFrame(*building, attach, where, frame)
                                     : GetWallFrame(*building, where, elevation, true, frame);
  if (!framed) return false;
  Attach(where);
  // Row 3 of the frame holds its translation, which becomes the detail's position.
  pos = {frame.m[3][0], frame.m[3][1], frame.m[3][2]};
  // Has to follow Attach: LoadModel takes the trim colour from the building the detail is attached
  // to.
  SetModel(path_, false);
  return true;
}

bool BuildingDetail::AttachToHost(const Point3& point, const std::vector<Building*>* candidates,
                                  float maxDistance) {
  // The detail is detached before the search, so a false result leaves it without a building
  // rather than on its old one.
  Detach();
  std::vector<Building*> all;
  if (!candidates) {
    if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices()))
      for (Object* object : scene->Objects().UpdateOrder())
        if (auto* b = dynamic_cast<Building*>(object); b && !(b->flags & Object::kHidden)) all.push_back(b);
    candidates = &all;
  }
  float best = maxDistance;
  BuildingAttachment found;
  bool any = false;
  for (Building* building : *candidates) {
    BuildingAttachment where;
    float distance = 0.0f;
    const bool ok = IsRoofDetail() ? FindRoofAttachment(*building, point, where, &distance)
                                   : FindWallAttachment(*building, point, where, &distance);
    // A strict comparison: a place at exactly `maxDistance` is refused, and of two equally near
    // houses the first in the list wins.
    if (ok && distance < best) {
      best = distance;
      found = where;
      any = true;
    }
  }
  // AttachTo can still refuse the place found, in which case the next nearest house is not tried.
  return any && AttachTo(found);
}

// Moves the detail on its present building only. The building reference stays the same, so the
// fields can be written directly without Attach and the building's child list needs no change.
void BuildingDetail::ReattachAt(const Point3& point) {
  if (Building* building = attachment.GetBuilding()) {
    BuildingAttachment where;
    const bool ok = IsRoofDetail() ? FindRoofAttachment(*building, point, where, nullptr)
                                   : FindWallAttachment(*building, point, where, nullptr);
    if (ok) {
      attachment.id = where.id;
      // The distance goes through the same short text that Save writes, so the value in memory
      // equals the one a saved file gives back.
      attachment.dist = RowValueNumber(FormatFloatShort(where.dist));
      attachment.offset = where.offset;
    }
  }
  MarkDirty(kDirtyFull);
}

// True says only that there is a building; when no place is found near the point, ReattachAt keeps
// the old one.
bool BuildingDetail::PlaceNear(const Point3& point) {
  if (!attachment.GetBuilding()) return false;
  ReattachAt(point);
  return true;
}

// ---- Drawing ----------------------------------------------------------------------------

void BuildingDetail::Draw() {
  if (Model* m = shown()) m->Draw(this);
}

void BuildingDetail::DrawSorted() {
  if (Model* m = shown()) m->DrawSorted(this);
}

void BuildingDetail::Pick(PickRecord& pick) {
  if (Model* m = shown()) m->Pick(pick, this);
}

Box2 BuildingDetail::GetPlanBounds(RenderPass& pass) {
  if (Model* m = shown()) return m->GetPlanBounds(pass);
  return Box2{};
}

Box3 BuildingDetail::GetBox3() {
  Model* m = shown();
  Box3 box = m ? m->GetBounds() : Box3{};
  // A detail with nothing to show still gets a box, the single point of its position, so callers
  // do not receive an empty one.
  if (box.IsEmpty()) box.AddPoint(pos);
  return box;
}

void BuildingDetail::CollectModels(std::vector<Model*>& models) {
  if (Model* m = shown()) models.push_back(m);
}

void BuildingDetail::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = static_cast<int32_t>(kNameText);
  name = GetResString(kNameText);
}

void BuildingDetail::AddToMaterialList(MaterialList& list) {
  // A detail without a building is left out of the material list.
  if (!attachment.GetBuilding()) return;
  list.AddMaterialListText(*this, kDetailListGroupText, kDetailListItemText, path_, 1.0f, 0, 0);
}

// The list is allocated here and handed over as a plain pointer. It comes back with its owner set
// even when there is no model to compare, so the result is never null.
MaterialEditList* BuildingDetail::GetCustomMaterialEdits() {
  auto* edits = new MaterialEditList;
  edits->owner = this;
  Model* library = path_.empty() ? nullptr : GetCachedModel(path_);
  if (!model_ || !model_->Root() || !library || !library->Root()) return edits;
  std::vector<Mesh*> libraryMeshes;
  std::vector<Mesh*> instanceMeshes;
  // Both models are walked with the same filter, so that the library's meshes and the instance's
  // can be matched to tell which materials were changed.
  library->Root()->CollectMeshes(libraryMeshes, true, PartFilter::kVisibleOrLod);
  model_->Root()->CollectMeshes(instanceMeshes, true, PartFilter::kVisibleOrLod);
  BuildMaterialEditList(libraryMeshes, instanceMeshes, *edits);
  return edits;
}

void BuildingDetail::SetCustomMaterials(const MaterialEditList& edits) {
  customMaterials.Assign(edits);
  // Loading the model again is what puts the new materials on the meshes, through Rebuild, and
  // recolours the trim around them. The attach mode, elevation and clipping stay.
  SetModel(path_, false);
}

// ---- Properties -------------------------------------------------------------------------

void BuildingDetail::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The template is shared by the whole type and filled once; later calls find it filled and leave
  // it alone.
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(kDetailAddTitleText, kNameText), Prop::kTitle));
  AppendObjectTemplate(props);
  props.push_back(Prop(kModelGroupRow, GetResString(kDetailModelGroupText), Prop::kGroup, "1", "BuildingDetail"));
  props.push_back(DetailModelRow(kDefaultModel, 0));
  props.push_back(DetailAttachRow(0));
  // The same 36 that DetailKindOfType gives a "Wall" model.
  props.push_back(DetailElevationRow(36.0f));
  RegisterPropTemplate(TypeId, &props);
}

void BuildingDetail::GetProps(std::vector<Prop>& props) {
  // The title is added only to an empty list, so a list that already holds rows keeps its heading.
  if (props.empty()) props.push_back(Prop(kTitleRow, FormatResString(kDetailEditTitleText, kNameText), Prop::kTitle));
  PutProp(props, Prop(kModelGroupRow, GetResString(kDetailModelGroupText), Prop::kGroup, "1", GetTypeName()));
  PutProp(props, DetailModelRow(path_, kMaterialsButton));
  PutProp(props, Prop(kOptionsGroupRow, GetResString(kDetailOptionsText), Prop::kGroup, "1", GetTypeName()));
  PutProp(props, DetailAttachRow(attach));
  PutProp(props, DetailElevationRow(elevation));
  PutProp(props, DetailLengthRow(kOffsetRow, offset, -600.0f, 600.0f, kDetailOffsetText, 0.0f, 240.0f));
  PutProp(props, DetailLengthRow(kWidthRow, size.x, kMinSize, kMaxSize, kDetailWidthText));
  PutProp(props, DetailLengthRow(kDepthRow, size.z, kMinSize, kMaxSize, kDetailDepthText));
  PutProp(props, DetailLengthRow(kHeightRow, size.y, kMinSize, kMaxSize, kDetailHeightText));
  // This row and the Z rotation row below both show angles.z, and SetProp writes either one back
  // to it.
  PutProp(props, DetailAngleRow(kAngleRow, angles.z, kDetailAngleText));
  PutProp(props, DetailAngleRow(kRotateXRow, angles.x, kDetailRotateXText));
  // The captions of the three rotations have consecutive text ids: 6245 for X, 6246 for Y and 6247
  // for Z.
  PutProp(props, DetailAngleRow(kRotateYRow, angles.y, kDetailRotateXText + 1));
  PutProp(props, DetailAngleRow(kRotateZRow, angles.z, kDetailRotateXText + 2));
  PutProp(props, Prop(kMirrorRow, std::to_string(mirror), Prop::kTriCheck, GetResString(kDetailMirrorText)));
  PutProp(props, Prop::MakeCheck(kScaleEvenlyRow, scaleEvenly ? 1 : 0, GetResString(kDetailScaleEvenlyText)));
  PutProp(props, Prop::MakeCheck(kClipRow, clipToRoof ? 1 : 0, GetResString(kDetailClipText)));
}

void BuildingDetail::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  const float number = RowValueNumber(value);
  // The complete size as GetProp stored it. One row can change all three measures, so undo
  // restores them together instead of computing them back from one number.
  const std::optional<Point3> kept = extra ? extra->GetPoint3(1) : std::nullopt;
  switch (id) {
    case kModelRow:
      // Extra data means earlier state is being restored: size, attach mode, elevation and
      // clipping come from slots 1 to 4, as GetProp stores them, and the model must not reset
      // them. Without it the user picked a new model, which brings its own size and defaults.
      if (extra) {
        customMaterials.ReadFromUndoBuffer(extra->buffers);
        if (kept) size = *kept;
        if (std::optional<int32_t> a = extra->GetInt(2)) attach = std::clamp(*a, 0, 4);
        if (std::optional<float> e = extra->GetFloat(3)) elevation = *e;
        if (std::optional<uint8_t> c = extra->GetByte(4)) clipToRoof = *c != 0;
        SetModel(value, false);
      } else {
        size = {0.0f, 0.0f, 0.0f};
        SetModel(value, true);
      }
      break;
    case kAttachRow: attach = std::clamp(static_cast<int32_t>(number), 0, 4); break;
    case kOffsetRow: offset = number; break;
    case kElevationRow: elevation = number; break;
    case kWidthRow:
      if (kept) {
        size = *kept;
      } else {
        size.x = number;
        // On a gable the height follows the width whether or not even scaling is on, and the depth
        // stays. With a natural size of 40 by 10, a width of 60 gives 60 / 40 * 10 = 15 in height.
        // Corner details take the width alone.
        if (attach == kAttachGable) size.y = size.x / naturalSize.x * naturalSize.y;
        else if (attach != kAttachCorner) ApplyScaleEvenly();
      }
      break;
    case kHeightRow:
    case kDepthRow:
      if (kept) {
        size = *kept;
      } else {
        (id == kHeightRow ? size.y : size.z) = number;
        if (scaleEvenly && attach != kAttachCorner && attach != kAttachGable) {
          // Turns the entered height or depth into the matching width before the even scaling.
          // With a natural size 20 wide and 10 high, a height of 15 gives 15 / 10 * 20 = 30.
          size.x = number / (id == kHeightRow ? naturalSize.y : naturalSize.z) * naturalSize.x;
          ApplyScaleEvenly();
        }
      }
      break;
    case kAngleRow:
    case kRotateZRow: angles.z = number; break;
    case kRotateXRow: angles.x = number; break;
    case kRotateYRow: angles.y = number; break;
    case kScaleEvenlyRow:
      scaleEvenly = static_cast<int32_t>(number) > 0;
      // Switching even scaling on changes the size at once, so undo needs the stored size as well
      // as the flag.
      if (kept) size = *kept;
      else ApplyScaleEvenly();
      break;
    case kClipRow: clipToRoof = static_cast<int32_t>(number) > 0; break;
    // Negative numbers are raised to 0 first, because converting a negative float to an unsigned
    // type is undefined. The mask keeps three bits, so 9 becomes 1.
    case kMirrorRow: mirror = static_cast<uint32_t>(std::max(number, 0.0f)) & 7u; break;
    // An unknown row leaves before MarkDirty, so it causes no rebuild.
    default: return;
  }
  MarkDirty(kDirtyFull);
}

void BuildingDetail::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  char text[64];
  // Six decimals, so 36 is written as "36.000000".
  auto real = [&](float v) { std::snprintf(text, sizeof text, "%f", static_cast<double>(v)); };
  switch (id) {
    case kModelRow:
      value = path_;
      // Slots 1 to 4 and the material buffers are the counterpart of the model case in SetProp; a
      // change to one has to be made in the other.
      if (extra) {
        customMaterials.WriteToUndoBuffer(extra->buffers);
        extra->SetPoint3(size, 1);
        extra->SetInt(attach, 2);
        extra->SetFloat(elevation, 3);
        extra->SetByte(clipToRoof ? 1 : 0, 4);
      }
      // The path is returned directly and does not pass through the 64-character buffer used for
      // the numbers.
      return;
    case kAttachRow: std::snprintf(text, sizeof text, "%d", attach); break;
    case kScaleEvenlyRow: std::snprintf(text, sizeof text, "%d", scaleEvenly ? 1 : 0); break;
    case kClipRow: std::snprintf(text, sizeof text, "%d", clipToRoof ? 1 : 0); break;
    case kMirrorRow: std::snprintf(text, sizeof text, "%u", mirror); break;
    case kOffsetRow: real(offset); break;
    case kElevationRow: real(elevation); break;
    case kWidthRow: real(size.x); break;
    case kHeightRow: real(size.y); break;
    case kDepthRow: real(size.z); break;
    case kAngleRow:
    case kRotateZRow: real(angles.z); break;
    case kRotateXRow: real(angles.x); break;
    case kRotateYRow: real(angles.y); break;
    default: return;
  }
  // These are the rows whose change can alter more than one measure, so the whole size travels
  // with the value.
  if (extra && (id == kWidthRow || id == kHeightRow || id == kDepthRow || id == kScaleEvenlyRow))
    extra->SetPoint3(size, 1);
  value = text;
}

PropDlg* BuildingDetail::CreatePropDlg(const std::vector<Object*>& selection) {
  return new BuildingDetailPropDlg(selection);
}

// ---- Keys -------------------------------------------------------------------------------

void BuildingDetail::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kDetailVersion);
  stream.WriteString("Pos", detail::PointText(pos));
  stream.WritePath("Path", path_);
  // The distance offset of the detail itself. The attachment writes a second key of the same name
  // further down, so the order of these two must stay.
  stream.WriteFloat("Offset", offset);
  stream.WriteFloat("Elevation", elevation);
  stream.WriteString("Size", detail::PointText(size));
  stream.WriteString("Angles", detail::PointText(angles));
  stream.WriteInt("ScaleEvenly", scaleEvenly ? 1 : 0);
  stream.WriteString("Mirror", std::to_string(mirror));
  stream.WriteInt("Attach", attach);
  stream.WriteInt("ClipToRoof", clipToRoof ? 1 : 0);
  attachment.Save(stream);
  // Details with unchanged materials write no "CustMats" key, and Load then skips the whole block.
  if (customMaterials.CountChanged() > 0) {
    stream.WriteInt("CustMats", 1);
    customMaterials.Save(stream);
  }
}

// Every key is read where it stands, so that the second "Offset" is the attachment's.
void BuildingDetail::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  pos = detail::ReadPointValue(stream, "Pos");
  std::string path;
  if (stream.ReadString("Path", path)) stream.MountCustomData(path);
  offset = 0.0f, elevation = 0.0f;
  stream.ReadFloat("Offset", offset);
  stream.ReadFloat("Elevation", elevation);
  // A value that is infinite or not a number would spoil every position computed from it, so it is
  // replaced by 0.
  if (!std::isfinite(offset)) offset = 0.0f;
  if (!std::isfinite(elevation)) elevation = 0.0f;
  size = detail::ReadPointValue(stream, "Size");
  angles = detail::ReadPointValue(stream, "Angles");
  scaleEvenly = detail::ReadFlagValue(stream, "ScaleEvenly", false);
  std::string text;
  mirror =
      stream.ReadString("Mirror", text) ? static_cast<uint32_t>(RowValueNumber(text)) & 7u : 0u;
  int32_t ignored = 0;
  // Save does not write this key; it is read where it may stand and its value is dropped.
  stream.ReadInt("DefaultMat", ignored);
  attach = 0;
  stream.ReadInt("Attach", attach);
  attach = std::clamp(attach, 0, 4);
  // Without the key clipping is on, whereas even scaling above defaults to off.
  clipToRoof = detail::ReadFlagValue(stream, "ClipToRoof", true);
  attachment.Load(stream);
  int32_t custom = 0;
  if (stream.ReadInt("CustMats", custom) && custom > 0) {
    // The custom materials are read against the meshes of the model, so an instance is needed
    // before SetModel has loaded one. The holder keeps it alive for this block.
    if (Model* instance = GetModelInstance(MakeRelativeDataPath(path))) {
      ResRef<Model> hold(instance);
      PrepareTrimParts(*instance);
      std::vector<Mesh*> meshes;
      if (instance->Root()) instance->Root()->CollectMeshes(meshes, true, PartFilter::kVisibleOrLod);
      customMaterials.Load(stream, meshes, instance->GetSourcePath(), false);
    }
  }
  // Comes last, since LoadModel uses the size, attachment and custom materials read above. Without
  // a reset the loaded attach mode, elevation and clipping stand; an all-zero size is filled from
  // the model.
  SetModel(path, false);
}

void BuildingDetail::RemapRefsAfterLoad(const LoadedHandleMap& handles) {
  BuildingChild::RemapRefsAfterLoad(handles);
  // Where other children stay detached when their building was not loaded, a detail looks for the
  // nearest visible house from its saved position.
  if (!attachment.GetBuilding()) AttachToHost(pos, nullptr, kDetailWallReach);
}

ControlCreator& GetCreatorBuildingDetail() {
  // Created at the first call and kept for the life of the program, so the returned reference
  // stays valid.
  static KindCreator<BuildingDetail> creator("BuildingDetail");
  return creator;
}

}  // namespace caldrix
