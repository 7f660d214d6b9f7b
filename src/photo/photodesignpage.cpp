/*
 * Sends the edit button to EditPhotoDesign when exactly one object is selected, and leaves other
 * buttons, or a larger selection, to the base page.
 */
#include "photo/photodesignpage.h"

#include "photo/photodesign.h"
#include "photo/photodesignedit.h"

namespace caldrix {

PhotoDesignPage::PhotoDesignPage(const std::vector<Object*>& selection) {
  ConstructForObjects(selection);
}

void PhotoDesignPage::OnButton(int32_t id) {
  if (id != PhotoDesign::kEditProp || selection().size() != 1) {
    PropDlg::OnButton(id);
    return;
  }
  auto* design = dynamic_cast<PhotoDesign*>(selection().front());
  // The scene is told only when the bytes really changed.
  if (design && EditPhotoDesign(*design)) OnSceneChanged();
}

}  // namespace caldrix
