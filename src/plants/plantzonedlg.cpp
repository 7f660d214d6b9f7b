/*
 * Shows the zone map picture of the world region picked in a list. The shared state is `region`:
 * the constructor takes it from the settings, DoDataExchange moves it between dialog and list, and
 * OnOK writes it back. A list change goes through OnCommand to UpdateData(true), so the new index
 * is stored before the picture is loaded again.
 */
#include "plants/plantzonedlg.h"

#include <cmath>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "panels/textureimage.h"
#include "persist/settings.h"
#include "platform/droplist.h"
#include "ui/uihost.h"

namespace caldrix {

PlantZoneDlg::PlantZoneDlg() : BaseDialog(kTemplateId), region(kEurope) {
  // A stored index outside the table, such as 8 with eight maps, is ignored and Europe stays.
  if (const Settings* settings = Settings::Global();
      settings && settings->PlantZoneMap >= 0 && settings->PlantZoneMap < kPlantZoneMapCount) {
    region = settings->PlantZoneMap;
  }
}

PlantZoneDlg::~PlantZoneDlg() = default;

std::string PlantZoneDlg::MapPath(int index) {
  if (index < 0 || index >= kPlantZoneMapCount) return {};
  return std::string(kFolder) + kPlantZoneMaps[index].picture;
}

bool PlantZoneDlg::OnInitDialog() {
  // Every map has the first one's proportions: the picture window keeps the placeholder's
  // place and width and takes the height that gives it those proportions.
  const platform::Rect place = ItemRect(kPictureId);
  const float aspect = TexturePictureAspect(MapPath(0));
  int height = place.Height();
  // A place 300 wide with an aspect of 1.5 gives a height of 200. An aspect of 0 or less keeps the
  // placeholder's height and is never divided by.
  if (aspect > 0.0f)
    height = static_cast<int>(std::lround(static_cast<float>(place.Width()) / aspect));
  else
    LogWarning("Zone map %s cannot be read", MapPath(0).c_str());
  picture_ = std::make_unique<TextureImage>();
  picture_->Create(this, platform::Rect::FromSize(place.left, place.top, place.Width(), height),
                   kPictureId);
  if (auto* combo = Item<platform::DropList>(kRegionComboId)) {
    // Items are added in table order because DoDataExchange uses the list position directly as the
    // index into kPlantZoneMaps.
    for (const PlantZoneMap& map : kPlantZoneMaps) combo->AddItem(GetResString(map.nameId));
  }
  return BaseDialog::OnInitDialog();
}

void PlantZoneDlg::DoDataExchange(bool save) {
  auto* combo = Item<platform::DropList>(kRegionComboId);
  if (!combo) return;
  if (save) {
    // A negative selection leaves `region` at its last value, so ShowZoneMap still has a map to
    // load.
    if (combo->CurSel() >= 0) region = combo->CurSel();
  } else {
    combo->SetCurSel(region);
  }
  ShowZoneMap();
}

void PlantZoneDlg::ShowZoneMap() {
  if (picture_) picture_->SetPicture(MapPath(region));
}

void PlantZoneDlg::OnOK() {
  BaseDialog::OnOK();
  if (Settings* settings = Settings::Global()) {
    settings->PlantZoneMap = region;
    // A failed write is only logged; the settings object in memory keeps the new region.
    if (!settings->SaveProgramValue("PlantZoneMap"))
      LogWarning("The zone map region could not be stored");
  }
}

void PlantZoneDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kRegionComboId && event.code == platform::DropList::kSelChange) {
    UpdateData(true);
    return;
  }
  if (event.id == kHelpId && event.code == 0) {
    OnHelp();
    return;
  }
  BaseDialog::OnCommand(event);
}

bool PlantZoneDlg::OnHelp() {
  OpenHelpLink(kHelpTopic);
  return true;
}

void RunPlantZoneDlg(platform::Wnd* parent) {
  PlantZoneDlg dialog;
  if (parent)
    dialog.DoModal(parent);
  else
    dialog.DoModal();
}

}  // namespace caldrix
