/*
 * Fills one owned model with the rocks of a border and answers the rock rows for the owner. Build
 * empties the model and lays the rocks again at the current size and smoothness, leaving the
 * length and volume that AddToMaterialList reports. SetProp brings a material change to the built
 * meshes at once; a new switch, size or smoothness is only stored and shows after the owner's next
 * Build.
 */
#include "water/rockedging.h"

#include <cmath>
#include <utility>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "materials/material.h"
#include "mesh/rockborder.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/object.h"
#include "objects/prop.h"
#include "objects/rowvalues.h"
#include "persist/persiststream.h"
#include "platform/text.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "walls/libraryslot.h"

namespace caldrix {

namespace {

constexpr int32_t kEdgingGroupText = 6561;
constexpr int32_t kEdgingAddText = 6568;
constexpr int32_t kEdgingMaterialText = 6359;
constexpr int32_t kEdgingChooserText = 5333;
constexpr int32_t kEdgingSmoothText = 6361;
constexpr int32_t kEdgingSizeText = 6360;
constexpr int32_t kEdgingLengthUnit = 1;
constexpr int32_t kEdgingVolumeUnit = 10;
constexpr int32_t kEdgingListGroupText = 6066;
constexpr int32_t kEdgingListItemText = 6102;
// The material type the rock meshes carry, so that a material change finds them.
constexpr int32_t kEdgingRockMaterialType = 46;

// One slot description serves both the constructor and the template row, so a new border's
// material and the creation page share the same folders, texts and default texture.
LibrarySlotDefaults EdgingSlot(const RockEdgingRows& rows) {
  return {rows.material, RockEdging::kTextureFolders, kEdgingMaterialText, kEdgingChooserText,
          RockEdging::kTexture};
}

}  // namespace

RockEdging::RockEdging(int32_t ownerTypeId, const RockEdgingRows& rows, float defaultSize)
    : size(defaultSize), rows_(rows), model_(std::make_unique<Model>("RockBorder")) {
  model_->AddRef();
  // An empty root from the start lets ApplyMaterial and Bounds run before the first Build.
  model_->ResetRoot();
  SetUpLibrarySlot(material, ownerTypeId, EdgingSlot(rows));
}

// Defined here because the header only declares Model, and the unique_ptr needs the complete type
// to delete it.
RockEdging::~RockEdging() = default;

void RockEdging::Build(const Shape& outline) {
  // Cleared ahead of the enabled check, so that a border switched off keeps neither its old rocks
  // nor its old totals.
  length = 0.0f;
  volume = 0.0f;
  model_->ResetRoot();
  if (!enabled) return;
  // One cache is shared by all borders without a provider of their own, and it lives until the
  // program ends.
  static CachedModelProvider cache;
  ModelProvider& rows = models ? *models : cache;
  const ObjectMaterial& look = material;
  // Dresses a copy of the rock's own material, leaving the one passed in unchanged for others that
  // share it. A rock without a material starts from a blank one. The settings are captured by
  // reference, so the maker is good only during this call.
  const RockMaterialMaker dress = [&look](const MaterialRef& own) -> MaterialRef {
    auto dressed = own ? std::make_shared<Material>(*own) : std::make_shared<Material>();
    dressed->SetFromObjectMaterial(look, kEdgingRockMaterialType);
    return dressed;
  };
  BuildRockBorder(*model_->Root(), rows, dress, outline, size, smooth, &length, &volume);
  model_->MarkDirty();
}

void RockEdging::ApplyMaterial() {
  if (!enabled) return;
  std::vector<Mesh*> meshes;
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
  for (Mesh* mesh : meshes) {
    const MaterialRef& current = mesh->GetMaterial();
    if (!current) continue;
    // The mesh gets a new material instead of an edit in place, because the current one is held by
    // a shared pointer and other meshes may use it too.
    auto refilled = std::make_shared<Material>(*current);
    refilled->SetFromObjectMaterial(material, kEdgingRockMaterialType);
    mesh->SetMaterial(std::move(refilled));
  }
  model_->MarkDirty();
}

Box3 RockEdging::Bounds() const {
  const Box3 box = model_->GetBounds();
  const bool valid = box.minX <= box.maxX && box.minY <= box.maxY && box.minZ <= box.maxZ;
  // Flat means tiny in both x and z; height is not looked at. A box 200 long and 0 deep still
  // passes, while one of 0 by 0 gives the empty box.
  const bool flat = box.maxX - box.minX < 1e-5f && box.maxZ - box.minZ < 1e-5f;
  return valid && !flat ? box : Box3{};
}

bool RockEdging::RefreshTexture(std::string_view textureName) {
  if (!material.colorTex || !platform::EqualsNoCase(material.colorTex->name(), textureName))
    return false;
  // The size is cleared before the texture is set so that the old size does not survive, and the
  // UV transform follows last because it depends on the outcome. The built meshes are not touched
  // here: they take the change from ApplyMaterial or the next Build.
  material.size = 0.0f;
  material.SetTexture(material.colorTex.get(), true);
  material.UpdateUVTransform();
  return true;
}

// ---- Rows -------------------------------------------------------------------------------

void RockEdging::AppendTemplateRows(std::vector<Prop>& props, const RockEdgingRows& rows,
                                    int32_t ownerTypeId, float size) {
  props.push_back(Prop(rows.group, GetResString(kEdgingGroupText), Prop::kGroup, "0", rows.owner));
  props.push_back(Prop::MakeCheck(rows.add, 1, GetResString(kEdgingAddText)));
  AddLibrarySlotRow(props, ownerTypeId, EdgingSlot(rows));
  props.push_back(Prop(rows.divider, "", Prop::kDivider));
  // Borders drawn with the tools start with the smoother rocks.
  props.push_back(Prop::MakeCheck(rows.smooth, 1, GetResString(kEdgingSmoothText)));
  props.push_back(Prop::MakeFloat(rows.size, kEdgingLengthUnit, size, 1, kMinSize, kMaxSize,
                                  GetResString(kEdgingSizeText), kMinSize, kMaxSize));
}

void RockEdging::AppendObjectRows(std::vector<Prop>& props) const {
  props.push_back(Prop(rows_.group, GetResString(kEdgingGroupText), Prop::kGroup, "0", rows_.owner));
  props.push_back(Prop::MakeCheck(rows_.add, enabled ? 1 : 0, GetResString(kEdgingAddText)));
  material.GetProps(props);
  props.push_back(Prop(rows_.divider, "", Prop::kDivider));
  props.push_back(Prop::MakeCheck(rows_.smooth, smooth ? 1 : 0, GetResString(kEdgingSmoothText)));
  props.push_back(Prop::MakeFloat(rows_.size, kEdgingLengthUnit, size, 1, kMinSize, kMaxSize,
                                  GetResString(kEdgingSizeText), kMinSize, kMaxSize));
  props.push_back(Prop(rows_.editBorder, FormatHashNumber(rows_.editBorderText), Prop::kToggle));
}

bool RockEdging::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The material gets the first say on an id; the border's own rows are tried only when it
  // declines.
  if (material.SetProp(id, value, extra)) {
    ApplyMaterial();
    return true;
  }
  if (id == rows_.add) {
    // Text that is not a number switches the border off, whereas an unreadable size below keeps
    // the current one.
    enabled = RowValueNumberOr(value, 0.0f) > 0.0f;
  } else if (id == rows_.size) {
    size = RowValueNumberOr(value, size);
  } else if (id == rows_.smooth) {
    smooth = RowValueNumberOr(value, 0.0f) > 0.0f;
  } else {
    return false;
  }
  return true;
}

bool RockEdging::GetProp(int32_t id, std::string& value, PropExtra* extra) const {
  if (material.GetProp(id, value, extra)) return true;
  if (id == rows_.add) {
    value = enabled ? "1" : "0";
  } else if (id == rows_.size) {
    // Six decimals, so a size of 18 reads as "18.000000".
    value = FormatFixed(size, 6);
  } else if (id == rows_.smooth) {
    value = smooth ? "1" : "0";
  } else {
    return false;
  }
  return true;
}

void RockEdging::ApplyValues(const std::vector<Prop>& values, bool keepEnabled) {
  material.ApplyPropValues(values);
  if (const Prop* row = FindRowOf(values, rows_.size)) size = RowValueNumberOr(row->value, size);
  if (const Prop* row = FindRowOf(values, rows_.smooth))
    smooth = RowValueNumberOr(row->value, 0.0f) > 0.0f;
  // The switch is applied last so that this return skips it alone.
  if (keepEnabled) return;
  if (const Prop* row = FindRowOf(values, rows_.add))
    enabled = RowValueNumberOr(row->value, 0.0f) > 0.0f;
}

void RockEdging::AddToMaterialList(MaterialList& list, Object& owner) const {
  // Build leaves the length at 0 when the border is off, so that case adds no lines either. The
  // negated test also turns away a length that is not a number.
  if (!(length > 0.0f)) return;
  list.AddMaterialListItem(owner, kEdgingListGroupText, kEdgingListItemText, material.TextureName(), length,
                           kEdgingLengthUnit, 0.0f);
  list.AddMaterialListItem(owner, kEdgingListGroupText, kEdgingListItemText, material.TextureName(), volume,
                           kEdgingVolumeUnit, 0.0f);
}

void RockEdging::SaveMaterial(PersistStream& stream) const { material.Save(stream); }

void RockEdging::LoadMaterial(PersistStream& stream) { material.Load(stream); }

}  // namespace caldrix
