/*
 * Adds two settings of its own, a water effect and steam, to what the accessory base class does
 * with properties, files and the dialog page. The methods call the base version and then add,
 * remove or replace what differs; only the two water rows are handled wholly here. Update clears
 * hasPoolPart and RebuildWater sets it from the water it built, and the dialog page reads that
 * flag to decide whether the water rows show. Both ways in, SetProp and Load, hold the effect to 0
 * to 5.
 */
#include "pools/poolaccessory.h"

#include <cmath>
#include <string>
#include <vector>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "panels/uicontrol.h"
#include "persist/persiststream.h"

namespace caldrix {

namespace {

constexpr int32_t kAccessoryNameText = 6529;
constexpr int32_t kAccessoryAddTitleText = 6438;
constexpr int32_t kAccessoryEditTitleText = 6445;
constexpr int32_t kAccessoryModelCaptionText = 6329;
constexpr int32_t kAccessoryWaterEffectText = 9750;
constexpr int32_t kAccessoryWaterEffectsText = 9751;
constexpr int32_t kAccessorySteamText = 9994;
constexpr int32_t kAccessoryListGroupText = 6525;
constexpr int32_t kAccessoryListItemText = 5504;
constexpr int32_t kAccessoryModelChooserType = 6;
constexpr const char* kAccessoryLibraryTitle = "Pool Accessories";

// The row carries the base class's model id, so a change to it goes through Accessory::SetProp.
// The template passes 0 for the button, the edit page the materials button.
Prop ModelRow(const std::string& path, int32_t optionsButton) {
  return Prop(Accessory::kModelPropId, path, kAccessoryModelChooserType,
              GetResString(kAccessoryModelCaptionText), PoolAccessory::kLibraryFolder,
              kAccessoryLibraryTitle, PoolAccessory::TypeId, optionsButton);
}

}  // namespace

// The accessory's creation rows under a title of its own, without aligning to the terrain, over
// the pool accessory library; no water rows (the model is not known yet).
void PoolAccessory::BuildPropTemplate() {
  // The reference is to the shared template itself, so rows already in it mean an earlier call has
  // done the work.
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(
      Prop(kTitleRow, FormatResString(kAccessoryAddTitleText, kAccessoryNameText), Prop::kTitle));
  // The accessory's own template has to be filled before its rows are appended here.
  GetCreatorAccessory().BuildPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(Accessory::TypeId));
  RemoveRowOf(props, kAlignPropId);
  PutProp(props, ModelRow(kDefaultModelPath, 0));
  RegisterPropTemplate(TypeId, &props);
}

void PoolAccessory::GetProps(std::vector<Prop>& props) {
  // The title goes in before the base class adds its rows, so it stands first; a list that already
  // has rows keeps its own heading.
  if (props.empty())
    props.push_back(Prop(kTitleRow, FormatResString(kAccessoryEditTitleText, kAccessoryNameText),
                         Prop::kTitle));
  Accessory::GetProps(props);
  RemoveRowOf(props, kAlignPropId);
  std::string path = GetModelPath();
  // Only the part before the first '*' or '|' is shown as the path: "a.cxm*x|y" becomes "a.cxm".
  if (const size_t cut = path.find_first_of("*|"); cut != std::string::npos) path.resize(cut);
  PutProp(props, ModelRow(path, kMaterialsButtonId));
  const int elevation = FindPropIndex(props, kElevationPropId);
  // The water rows follow the elevation row: with elevation at index 4 they start at index 5, and
  // without one they go to the end. The position is taken after the last other change to the list,
  // which could invalidate the iterator.
  const auto at = elevation < 0 ? props.end() : props.begin() + elevation + 1;
  const std::vector<Prop> water = {
      Prop::MakeInt(
          kWaterEffectRow, waterEffect, Prop::kListBox,
          GetResString(kAccessoryWaterEffectText) + "," + GetResString(kAccessoryWaterEffectsText)),
      Prop::MakeCheck(kAddSteamRow, addSteam ? 1 : 0, GetResString(kAccessorySteamText))};
  props.insert(at, water.begin(), water.end());
}

void PoolAccessory::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (id != kWaterEffectRow && id != kAddSteamRow) {
    Accessory::SetProp(id, value, extra);
    return;
  }
  const double number = ParseCDouble(value);
  // Infinity and NaN count as 0, which turns the effect or the steam off.
  const double whole = std::isfinite(number) ? number : 0.0;
  if (id == kWaterEffectRow) {
    // Clamped before the cast, so that a huge number cannot overflow the integer: "7.9" gives 5,
    // "2.7" gives 2 and "-3" gives 0.
    waterEffect = static_cast<int32_t>(std::fmin(std::fmax(whole, 0.0), 5.0));
  } else {
    addSteam = whole > 0.0;
  }
  MarkDirty(kDirtyFull);
}

void PoolAccessory::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (id == kWaterEffectRow) {
    value = std::to_string(waterEffect);
  } else if (id == kAddSteamRow) {
    value = addSteam ? "1" : "0";
  } else {
    Accessory::GetProp(id, value, extra);
  }
}

void PoolAccessory::Save(PersistStream& stream) {
  // The version comes first, then the base class's data, then the two water values; Load reads in
  // the same order.
  stream.WriteInt("PAFileVersion", kFileVersion);
  Accessory::Save(stream);
  stream.WriteInt("WaterEffect", waterEffect);
  stream.WriteInt("AddSteam", addSteam ? 1 : 0);
}

// Older files also carry "AdvRefl", whose value nothing uses.
void PoolAccessory::Load(PersistStream& stream) {
  int32_t version = 0;
  stream.ReadInt("PAFileVersion", version);
  Accessory::Load(stream);
  int32_t effect = waterEffect;
  // A missing value leaves the effect as it was, and a stored one is held to the same range as in
  // SetProp.
  if (stream.ReadInt("WaterEffect", effect)) waterEffect = effect < 0 ? 0 : effect > 5 ? 5 : effect;
  int32_t steam = 0;
  if (stream.ReadInt("AddSteam", steam)) addSteam = steam > 0;
  int32_t reflection = 0;
  stream.ReadInt("AdvRefl", reflection);
}

PropDlg* PoolAccessory::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PoolAccessoryPropDlg(selection);
}

void PoolAccessory::Update() {
  // Cleared before the base update, since clearing it afterwards would wipe the result of a
  // RebuildWater run during that update.
  hasPoolPart = false;
  Accessory::Update();
}

// The accessory's own water setting and steam, with reflections.
void PoolAccessory::RebuildWater() {
  hasPoolPart = BuildPartWater(waterEffect, true, addSteam) > 0;
}

void PoolAccessory::GetDisplayName(std::string& name, int32_t& textId, int32_t argument) {
  Accessory::GetDisplayName(name, textId, argument);
  textId = kAccessoryNameText;
}

void PoolAccessory::AddToMaterialList(MaterialList& list) {
  AddModelToMaterialList(list, kAccessoryListGroupText, kAccessoryListItemText);
}

void PoolAccessoryPropDlg::UpdateControls() {
  AccessoryPropDlg::UpdateControls();
  // The first selected accessory with water stands for the whole selection; without one both rows
  // are hidden.
  const PoolAccessory* wet = nullptr;
  for (Object* object : selection()) {
    if (auto* accessory = dynamic_cast<PoolAccessory*>(object);
        accessory && accessory->hasPoolPart) {
      wet = accessory;
      break;
    }
  }
  ShowControls(wet != nullptr, PoolAccessory::kWaterEffectRow, PoolAccessory::kAddSteamRow);
  if (UIControl* steam = FindControl(PoolAccessory::kAddSteamRow))
    steam->Enable(wet && wet->waterEffect != 0);
}

ControlCreator& GetCreatorPoolAccessory() {
  // Made at the first call and kept, so each caller gets the same creator.
  static KindCreator<PoolAccessory> creator("PoolAccessory");
  return creator;
}

}  // namespace caldrix
