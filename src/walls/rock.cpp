/*
 * Gives an accessory one stone material of its own and keeps it on whatever model is placed. The
 * settings rows are the accessory's with a material group spliced in behind the elevation row,
 * both in the template and in the list of a placed rock. A row id is offered to the material first
 * and falls through to the accessory. Changes of material, model or texture mark the rock dirty;
 * Update then lets the accessory do its placement and puts the stone over the meshes. Save and
 * Load go through version, material and accessory in the same order.
 */
#include "walls/rock.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "materials/material.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"
#include "platform/text.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "walls/libraryslot.h"
#include "walls/rockpage.h"

namespace caldrix {

namespace {

constexpr int32_t kRockAddTitleText = 6438;
constexpr int32_t kRockEditTitleText = 6445;
constexpr int32_t kRockModelCaptionText = 6329;
constexpr int32_t kRockMaterialGroupText = 6227;
constexpr int32_t kRockMaterialCaptionText = 6321;
constexpr int32_t kRockListGroupText = 6066;
constexpr int32_t kRockListItemText = 6101;
constexpr int32_t kRockModelChooserType = 6;
constexpr int32_t kRockVolumeUnit = 10;
constexpr float kRockSliderMaxSize = 120.0f;

Prop RockModelRow(const std::string& path) {
  return Prop(Accessory::kModelPropId, path, kRockModelChooserType,
              GetResString(kRockModelCaptionText), Rock::kModelFolder,
              GetResString(Rock::kListNameText), Rock::TypeId, Accessory::kMaterialsButtonId);
}

constexpr LibrarySlotDefaults kRockSlot{Rock::kMaterialRow, Rock::kTextureFolders,
                                        kRockMaterialCaptionText, Rock::kListNameText,
                                        Rock::kDefaultTexture};

Prop RockGroup() {
  return Prop(Rock::kMaterialGroupRow, GetResString(kRockMaterialGroupText), Prop::kGroup, "1",
              "Rock");
}

// The rows of `insert` right after the elevation row (at the end when there is none).
void InsertAfterElevation(std::vector<Prop>& props, std::vector<Prop> insert) {
  auto at = std::find_if(props.begin(), props.end(),
                         [](const Prop& row) { return row.id == Accessory::kElevationPropId; });
  // The insert goes before `at`, so a found row has to be stepped over; end() must not be advanced
  // and already means appending.
  if (at != props.end()) ++at;
  props.insert(at, std::make_move_iterator(insert.begin()), std::make_move_iterator(insert.end()));
}

}  // namespace

Rock::Rock(const ObjectRef& handle) : Accessory(handle) {
  sliderMaxSize = kRockSliderMaxSize;
  SetUpLibrarySlot(rockMaterial, TypeId, kRockSlot);
}

Rock::~Rock() = default;

void Rock::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A filled template is kept as it is, so a second call neither doubles the rows nor resets their
  // values.
  if (!props.empty()) return;
  props.push_back(Prop(kRockTitleRow, FormatResString(kRockAddTitleText, kNameText), Prop::kTitle));
  // The accessory's template has to be filled before its rows are copied into this one.
  GetCreatorAccessory().BuildPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(Accessory::TypeId));
  PutProp(props, RockModelRow(kDefaultModelPath));
  std::vector<Prop> material{RockGroup()};
  AddLibrarySlotRow(material, TypeId, kRockSlot);
  InsertAfterElevation(props, std::move(material));
  RegisterPropTemplate(TypeId, &props);
}

void Rock::InitFromPoint(std::string_view path, const Point3& point, float newElevation) {
  rockMaterial.ApplyPropValues(GetPropTemplate(TypeId));
  Setup(path, point, Point3{0, 0, 0}, Point3{0, 0, 0}, newElevation, false, false, true);
}

// Works axis by axis but falls back as a whole. Factors {2, 1, 0.5} on a model of {10, 20, 30}
// give {20, 20, 15}; with a factor of 0 on any one axis the result is `fallback` on all three.
Point3 Rock::KeptSize(const Point3& scale, const Point3& newNative, const Point3& fallback) {
  if (scale.x <= kMinKeptScale || scale.y <= kMinKeptScale || scale.z <= kMinKeptScale)
    return fallback;
  return {scale.x * newNative.x, scale.y * newNative.y, scale.z * newNative.z};
}

// ---- Persistence ------------------------------------------------------------------------

void Rock::Save(PersistStream& stream) {
  stream.WriteInt("RVersion", kVersion);
  rockMaterial.Save(stream);
  Accessory::Save(stream);
}

void Rock::Load(PersistStream& stream) {
  int32_t version = 0;
  stream.ReadInt("RVersion", version);
  rockMaterial.Load(stream);
  Accessory::Load(stream);
}

// ---- Properties -------------------------------------------------------------------------

void Rock::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.push_back(
        Prop(kRockTitleRow, FormatResString(kRockEditTitleText, kNameText), Prop::kTitle));
  Accessory::GetProps(props);
  PutProp(props, RockModelRow(GetModelPath()));
  std::vector<Prop> material{RockGroup()};
  rockMaterial.GetProps(material);
  // Rows that came from the accessory with ids in the group and material range are removed first,
  // otherwise they would stand beside the rock's own under the same ids. The new rows wait in a
  // separate list, so this does not touch them.
  std::erase_if(props, [](const Prop& row) {
    return row.id >= kMaterialGroupRow && row.id <= kMaterialRow + ObjectMaterial::kEmissionRow;
  });
  InsertAfterElevation(props, std::move(material));
}

void Rock::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (rockMaterial.SetProp(id, value, extra)) {
    MarkDirty(kDirtyFull);
    return;
  }
  if (id != kModelPropId) {
    Accessory::SetProp(id, value, extra);
    return;
  }
  // The factors describe the old model, so they are read before the accessory takes the new path.
  // The native size is read after that call: with a factor of 2 on x, a new model 15 wide becomes
  // 30 wide. When the factors cannot carry over, the size the accessory left stands.
  const Point3 scale = GetScale();
  Accessory::SetProp(id, value, extra);
  size = KeptSize(scale, nativeSize, size);
  MarkDirty(kDirtyFull);
}

void Rock::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (rockMaterial.GetProp(id, value, extra)) return;
  Accessory::GetProp(id, value, extra);
}

PropDlg* Rock::CreatePropDlg(const std::vector<Object*>& selection) {
  return new RockPropDlg(selection);
}

// ---- Object -----------------------------------------------------------------------------

void Rock::Update() {
  Accessory::Update();
  Model* placed = model();
  if (!placed || !placed->Root()) return;
  // One material object is built per update and shared by all the meshes. This has to follow the
  // accessory's update, so that the stone lands on the model as it is now placed.
  const MaterialRef stone =
      std::make_shared<Material>(Material::FromObjectMaterial(rockMaterial, 0, -1));
  std::vector<Mesh*> meshes;
  placed->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (Mesh* mesh : meshes) mesh->SetMaterial(stone);
  placed->MarkDirty();
}

void Rock::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kNameText;
  name = GetResString(kNameText);
}

void Rock::AddToMaterialList(MaterialList& list) {
  // The amount is the product of the three sizes, not the volume of the mesh: a rock of 24 x 12 x
  // 10 inches counts as 2880 cubic inches.
  list.AddMaterialListText(*this, kRockListGroupText, kRockListItemText, GetModelPath(), Volume(),
                           kRockVolumeUnit, 0.0f);
}

bool Rock::RefreshTexture(std::string_view textureName) {
  if (!rockMaterial.colorTex || !platform::EqualsNoCase(rockMaterial.colorTex->name(), textureName))
    return false;
  // The old size is cleared before the same texture is set again, and the UV transform is
  // refreshed last, after both have changed.
  rockMaterial.size = 0.0f;
  rockMaterial.SetTexture(rockMaterial.colorTex.get(), true);
  rockMaterial.UpdateUVTransform();
  MarkDirty(kDirtyFull);
  return true;
}

ControlCreator& GetCreatorRock() {
  static KindCreator<Rock> creator("Rock");
  return creator;
}

}  // namespace caldrix
