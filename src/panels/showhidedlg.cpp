/*
 * Turns the scene's type filter into rows of check boxes and back into a filter. OnInitDialog
 * fills the rows, DoDataExchange moves their flags to or from the controls, and OnOK builds a
 * filter from them and executes a command if it differs. The scene stays untouched until that
 * command runs.
 */
#include "panels/showhidedlg.h"

#include <memory>

#include "foundation/text/stringtable.h"
#include "objects/typeids.h"
#include "panels/settingspage.h"
#include "panels/showhidecmd.h"
#include "scene/scene.h"
#include "ui/checkbox.h"

namespace caldrix {

ShowHideDlg::Row::Row(int32_t type, uint32_t captionId)
    : typeId(type), caption(GetResString(captionId)) {}

ShowHideDlg::ShowHideDlg(Scene& scene) : BaseDialog(kTemplateId), scene_(scene) {
  // The order is tied to the control ids: the row at index 3 uses caption 4073, hidden box 4093
  // and locked box 4113. Moving a row moves it to other controls.
  rows = {{kPhotoPlantTypeId, 6607},   {kPhotoLightTypeId, 6608},     {kPhotoRegionTypeId, 6610},
          {kPhotoPictureTypeId, 6667}, {kPhotoAccessoryTypeId, 6609}, {kPhotoEdgingTypeId, 6668},
          {kPhotoRetWallTypeId, 6669}, {kPhotoMaskTypeId, 6611},      {kPhotoTextTypeId, 6612},
          {kPhotoDesignTypeId, 8591}};
}

bool ShowHideDlg::OnInitDialog() {
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    // The first entry with the row's type decides. A row without an entry stays neither hidden nor
    // locked.
    for (uint32_t entry : scene_.Objects().typeFilter) {
      if (static_cast<int32_t>(entry & 0xFFFF) != row.typeId) continue;
      row.hidden = (entry & ShowHideCmd::kHidden) != 0;
      row.locked = (entry & ShowHideCmd::kLocked) != 0;
      break;
    }
    if (platform::Wnd* caption = ItemWnd(kFirstCaptionId + static_cast<int>(i))) {
      caption->SetText(row.caption);
      row.listed = true;
    }
  }
  return BaseDialog::OnInitDialog();
}

void ShowHideDlg::DoDataExchange(bool save) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const int index = static_cast<int>(i);
    ExchangeCheckItem(*this, save, kFirstHiddenId + index, rows[i].hidden);
    ExchangeCheckItem(*this, save, kFirstLockedId + index, rows[i].locked);
  }
}

std::vector<uint32_t> ShowHideDlg::BuildFilter() const {
  std::vector<uint32_t> filter;
  for (const Row& row : rows) {
    // Plain rows get no entry, which OnInitDialog reads back as visible and unlocked. Type 5 with
    // both flags would become 0x30005.
    if (!row.hidden && !row.locked) continue;
    uint32_t entry = static_cast<uint32_t>(row.typeId) & 0xFFFF;
    if (row.hidden) entry |= ShowHideCmd::kHidden;
    if (row.locked) entry |= ShowHideCmd::kLocked;
    filter.push_back(entry);
  }
  return filter;
}

void ShowHideDlg::OnOK() {
  BaseDialog::OnOK();
  auto command = std::make_unique<ShowHideCmd>(scene_, BuildFilter());
  if (command->unchanged()) return;
  scene_.Host().ExecuteCommand(std::move(command));
}

void ShowHideDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.code == 0) {
    bool Row::*flag = nullptr;
    bool value = false;
    switch (event.id) {
      case kShowAllId:
        flag = &Row::hidden;
        break;
      case kHideAllId:
        flag = &Row::hidden;
        value = true;
        break;
      case kLockAllId:
        flag = &Row::locked;
        value = true;
        break;
      case kUnlockAllId:
        flag = &Row::locked;
        break;
      default:
        break;
    }
    if (flag) {
      // Reads the boxes first, so ticks in the other column survive when the rows are written
      // back.
      UpdateData(true);
      for (Row& row : rows) row.*flag = value;
      UpdateData(false);
      return;
    }
  }
  BaseDialog::OnCommand(event);
}

bool RunShowHideDlg(Scene& scene) {
  ShowHideDlg dialog(scene);
  return dialog.DoModal() == platform::kIdOk;
}

}  // namespace caldrix
