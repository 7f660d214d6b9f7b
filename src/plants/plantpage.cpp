/*
 * Runs the property page of plants, both for selected objects and for the plant tool's settings,
 * and lists the library's plant files. Changes arrive in OnControl, which on the tool's page first
 * copies them into the per-plant defaults and then passes them to PropDlg. UpdateControls derives
 * the visible and enabled rows from the selection, the current tab and the row values, so it runs
 * again after whatever alters one of these. The selection decides the rows for placed plants,
 * while isTemplate switches the page to the chosen file and its stored defaults.
 */
#include "plants/plantpage.h"

#include <algorithm>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "library/uimodelpicture.h"
#include "materials/custommaterialdlg.h"
#include "objects/object.h"
#include "objects/resourceinfo.h"
#include "objects/typeids.h"
#include "panels/uilistboxstring.h"
#include "panels/uitabbar.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "persist/superfilemgr.h"
#include "plants/plant.h"
#include "plants/plantdefaults.h"
#include "plants/plantdialogs.h"
#include "platform/dialogids.h"
#include "platform/text.h"
#include "ui/tabbar.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

constexpr int32_t kSymbolTab = 1;
// The main window's command that starts the custom plant wizard.
constexpr int kCustomPlantWizardCommand = 1066;

// The folders the chooser lists, with the kinds of plant file they hold.
constexpr const char* kLibraryFolders[] = {"data\\hdplant\\form\\", "data\\plant\\", "data\\tree\\",
                                           "data\\shrub\\"};

// Counts over one selection. Pictures, models and densivo add up to total; seeds is a part of
// densivo, not a fourth group.
struct PlantKinds {
  int pictures = 0;
  int models = 0;
  int densivo = 0;
  int seeds = 0;
  int total = 0;
};

PlantKinds CountKinds(const std::vector<Object*>& selection) {
  PlantKinds kinds;
  for (Object* object : selection) {
    auto* plant = dynamic_cast<Plant*>(object);
    // Objects that are not plants, or whose model has no library entry, are left out of total.
    // UpdateControls notices them because total then falls short of the selection's size.
    if (!plant || !plant->model || !plant->model->entry()) continue;
    ++kinds.total;
    const PlantInfo& info = plant->model->entry()->info;
    if (info.kind == kPlantPicture) {
      ++kinds.pictures;
    } else if (!info.densivo) {
      ++kinds.models;
    } else {
      ++kinds.densivo;
      if (info.kind == kPlantSeed) ++kinds.seeds;
    }
  }
  return kinds;
}

}  // namespace

std::vector<std::string> ListLibraryPlants() {
  std::vector<std::string> plants;
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files) return plants;
  ResourceInfoTable* table = GetResourceInfoTable();
  for (const char* folder : kLibraryFolders) {
    for (int32_t kind : {kFileKindTree, kFileKindModel}) {
      std::vector<std::string> listed;
      files->ListFilesOfKind(kind, GetFullDataPath(folder), listed);
      // Sorted only within one folder and kind, so the result keeps the folder order with tree
      // files before model files.
      std::sort(listed.begin(), listed.end());
      for (const std::string& file : listed) {
        const std::string path = MakeRelativeDataPath(file);
        // Keeps only files that lie directly in this folder, ignoring case; anything the listing
        // returns from another folder is dropped.
        if (!platform::EqualsNoCase(GetFullFolderOfPath(path), GetFullDataPath(folder))) continue;
        if (table) {
          const ResourceInfo* info = FindResourceInfo(*table, path, kind);
          if (info && info->excluded) continue;
        }
        if (std::find(plants.begin(), plants.end(), path) == plants.end()) plants.push_back(path);
      }
    }
  }
  return plants;
}

PlantPropDlg::PlantPropDlg(const std::vector<Object*>& selection) {
  ConstructForObjects(selection);
}

PlantPropDlg::PlantPropDlg(std::vector<Prop>* props, int32_t typeId) {
  ConstructForProps(props, typeId);
}

const Prop* PlantPropDlg::Row(int32_t id) const {
  // The returned pointer points into props_ and does not outlast a change to that vector.
  const int index = FindPropIndex(props_, id);
  return index < 0 ? nullptr : &props_[static_cast<size_t>(index)];
}

UIControl* PlantPropDlg::CreateControl(const Prop& prop, UIControl* owner) {
  if (prop.id == Plant::kModelPropId) {
    // The plant chooser: the library browser over the plant folders, or the picture chooser
    // for a plant shown by a picture.
    const std::vector<std::string> parts = Prop::ParseList(prop.limits);
    return new UIModelPicture(owner, prop.id, prop.value, parts.empty() ? "" : parts.front(),
                              prop.unit, prop.extra, prop.int1, prop.int2);
  }
  return PropDlg::CreateControl(prop, owner);
}

bool PlantPropDlg::Create(platform::Wnd* parent, const platform::Rect& rect) {
  const bool made = PropDlg::Create(parent, rect);
  // LoadDefaults writes into controls, so it has to follow the base class's Create. UpdateControls
  // comes last because it looks at the finished tab bar and rows.
  if (isTemplate) {
    const Prop* row = Row(Plant::kModelPropId);
    LoadDefaults(row ? row->value : std::string());
  }
  UpdateControls();
  return made;
}

void PlantPropDlg::LoadDefaults(const std::string& path) {
  const PlantDefaultsEntry* entry = GetPlantDefaults().Get(path);
  SetControlText(Plant::kSizePropId, entry->Size);
  SetControlText(Plant::kKeyPropId, entry->Key);
  SetControlText(Plant::kSymbolPropId, MakeRelativeDataPath(entry->Symbol));
  SetControlText(Plant::kUseDefSymPropId, entry->UseDfltSym ? "1" : "0");
}

bool PlantPropDlg::SymbolTabShown() {
  // A page without a tab bar counts as showing the plant tab, since UpdateControls takes that tab
  // as the opposite of this answer.
  auto* tabs = dynamic_cast<UITabbar*>(FindControl(Plant::kTabsPropId));
  return tabs && tabs->tabbar().current == kSymbolTab;
}

void PlantPropDlg::RefreshControls() {
  PropDlg::RefreshControls();
  UpdateControls();
}

void PlantPropDlg::UpdateControls() {
  const PlantKinds kinds = CountKinds(selection_);
  // The "all" flags hold only if the whole selection consists of plants with an entry. Two
  // pictures and one tree give total 3 and pictures 2: allPictures is false, and so is noPictures,
  // which hides the picture rows and the align and angle rows alike.
  const bool any = kinds.total > 0 && kinds.total == static_cast<int>(selection_.size());
  bool allPictures = any && kinds.pictures == kinds.total;
  const bool allSeeds = any && kinds.seeds == kinds.total;
  const bool allDensivo = any && kinds.densivo == kinds.total;
  // The tool's page has a chosen file instead of placed plants, so the file's kind replaces the
  // counts for the picture rows.
  if (isTemplate) {
    const Prop* row = Row(Plant::kModelPropId);
    allPictures = row && GetPlantFileKind(row->value) == kPlantPicture;
  }
  const bool noPictures = isTemplate ? !allPictures : kinds.pictures == 0;
  const bool symbolTab = SymbolTabShown();
  const bool plantTab = !symbolTab;

  ShowControls(plantTab, Plant::kModelPropId, Plant::kHeadingPropId);
  ShowControls(plantTab, Plant::kNoLimitsPropId, Plant::kNoLimitsPropId);
  ShowControls(plantTab && allSeeds, Plant::kSeedPropId, Plant::kClearancePropId);
  ShowControls(plantTab && allPictures, Plant::kTiltPropId, Plant::kFlipVertPropId);
  ShowControls(plantTab && noPictures, Plant::kAlignPropId, Plant::kAlignPropId);
  ShowControls(plantTab && noPictures, Plant::kMoreGroupId, Plant::kAngleZPropId);
  ShowControls(plantTab, Plant::kPlantGroupId, Plant::kNamesPropId);
  ShowControls(plantTab && allDensivo, Plant::kSeasonPropId, Plant::kSeasonPropId);
  ShowControls(plantTab, Plant::kStartAgePropId, Plant::kZonesPropId);
  ShowControls(plantTab, Plant::kKeyPropId, Plant::kSizePropId);
  ShowControls(symbolTab, Plant::kSymbolPropId, Plant::kSymWidthPropId);
  ShowControls(symbolTab, Plant::kUseDefSymPropId, Plant::kUseDefSymPropId);
  // One plant that is a picture or a plain model offers the custom plant wizard; the wizard
  // itself takes only a plant placed in the photograph, so for any other it stays grayed, as
  // its menu item does.
  const bool onePlant = selection_.size() == 1 && kinds.total == 1;
  // Unlike the rows above, this one does not depend on the tab.
  ShowControls(onePlant && (kinds.pictures == 1 || kinds.models == 1), Plant::kCustomPlantPropId,
               Plant::kCustomPlantPropId);
  const bool wizardTakesIt =
      selection_.size() == 1 && selection_.front()->GetTypeId() == kPhotoPlantTypeId;
  EnableControls(wizardTakesIt, Plant::kCustomPlantPropId, Plant::kCustomPlantPropId);

  const Prop* useDefault = Row(Plant::kUseDefSymPropId);
  // A symbol can be picked only while the default symbol is switched off; a missing row counts as
  // switched on.
  EnableControls(symbolTab && useDefault && useDefault->value == "0", Plant::kSymbolPropId,
                 Plant::kSymbolPropId);
  const Prop* align = Row(Plant::kAlignPropId);
  // A plant that is aligned has its X and Z angles grayed; without an align row they stay
  // editable.
  const bool aligned = align && align->value != "0";
  EnableControls(!aligned, Plant::kAngleXPropId, Plant::kAngleXPropId);
  EnableControls(!aligned, Plant::kAngleZPropId, Plant::kAngleZPropId);
  if (layoutRequested && GetWnd() && GetWnd()->IsVisible()) Layout();
}

void PlantPropDlg::OnControl(int32_t id, const std::string& text, bool final) {
  // Switching tabs changes no property, so it returns before PropDlg::OnControl sees it.
  if (id == Plant::kTabsPropId) {
    UpdateControls();
    return;
  }
  std::string value = text;
  // The building test keeps the dialog from opening while the page is still filling its controls.
  if (id == Plant::kSizePropId && !building && text == GetResString(Plant::kCustomSizeTextId)) {
    // The list's last entry asks for a size of the user's own.
    const Prop* row = Row(Plant::kSizePropId);
    PlantSizeDlg dialog(row ? row->value : std::string());
    if (dialog.DoModal() != platform::kIdOk) {
      // Cancelling leaves the custom entry selected in the list, so the rows are refreshed and
      // nothing is stored.
      RefreshControls();
      return;
    }
    // A lone line feed stands for "no size" on its way through the controls; the defaults below
    // turn it back into an empty string.
    value = dialog.sizeText.empty() ? "\n" : dialog.sizeText;
    if (auto* list = dynamic_cast<UIListBoxString*>(FindControl(Plant::kSizePropId))) {
      list->SelectText(value);
    }
  }
  if (isTemplate && !building) {
    const Prop* row = Row(Plant::kModelPropId);
    const std::string path = row ? row->value : std::string();
    // The entry belongs to the plant the model row names at this point. A newly picked plant
    // arrives in value instead, which is why the model case loads the defaults of value and leaves
    // entry alone.
    PlantDefaultsEntry* entry = GetPlantDefaults().Get(path);
    switch (id) {
      case Plant::kModelPropId:
        LoadDefaults(value);
        break;
      case Plant::kKeyPropId:
        entry->Key = value == "\n" ? std::string() : value;
        break;
      case Plant::kSizePropId:
        entry->Size = value == "\n" ? std::string() : value;
        break;
      case Plant::kSymbolPropId: {
        entry->Symbol = MakeRelativeDataPath(value);
        // Picking a symbol implies not using the default one. The flag is kept in three places,
        // the stored defaults, the tool's template and the control, and all three have to change
        // together.
        entry->UseDfltSym = false;
        const int index = FindPropIndex(*template_, Plant::kUseDefSymPropId);
        if (index >= 0) (*template_)[static_cast<size_t>(index)].value = "0";
        SetControlText(Plant::kUseDefSymPropId, "0");
        break;
      }
      case Plant::kUseDefSymPropId:
        entry->UseDfltSym = ParseCInteger(value) > 0;
        // Switching the default off needs a symbol to show: the one stored earlier, or the default
        // path if there is none. Switching it on leaves entry->Symbol as it is, so a symbol picked
        // before comes back later.
        if (!entry->UseDfltSym) {
          std::string symbol = MakeRelativeDataPath(entry->Symbol);
          if (symbol.empty()) symbol = PlantSymbolQuad::kDefaultSymbolPath;
          entry->Symbol = symbol;
          SetControlText(Plant::kSymbolPropId, symbol);
        }
        break;
      default:
        break;
    }
  }
  PropDlg::OnControl(id, value, final);
  // These two rows decide whether others are enabled. The update waits until the base class has
  // handled the value, because it reads the rows and not the control's text.
  if (id == Plant::kUseDefSymPropId || id == Plant::kAlignPropId) UpdateControls();
}

void PlantPropDlg::OnButton(int32_t id) {
  if (id == Plant::kMaterialsButtonId && !selection_.empty()) {
    EditCustomMaterials(kCustomMaterialDialog, selection_);
  } else if (id == Plant::kTabsPropId || id == Plant::kUseDefSymPropId) {
    UpdateControls();
  } else if (id == Plant::kCustomPlantPropId) {
    // The wizard is posted as a command to the host and not run from inside this page's button
    // handler.
    if (UiHost* host = GetUiHost()) host->PostFrameCommand(kCustomPlantWizardCommand);
  }
}

PropDlg* MakePlantPropDlg(const std::vector<Object*>& selection) {
  return new PlantPropDlg(selection);
}

PropDlg* MakePlantCreationPage(std::vector<Prop>* props, int32_t typeId) {
  return new PlantPropDlg(props, typeId);
}

}  // namespace caldrix
