/*
 * Narrows a list of files to those tagged with a category the user picks. The choice is held as an
 * index into categories_, read from the profile at construction, shown and read back by data
 * exchange, and on OK stored again and used for the filter. An index of -1 stands for no choice
 * and leaves the files as they are.
 */
#include "app/devtools/createtestaccessorydlg.h"

#include <algorithm>

#include "objects/resourceinfo.h"
#include "objects/resourcetags.h"
#include "persist/appservices.h"
#include "persist/filekinds.h"
#include "platform/profile.h"
#include "ui/combobox.h"

namespace caldrix {

namespace {

constexpr const char* kAccessorySection = "Settings";
constexpr const char* kCategoryKey = "TESTACC_CATEGORY";

}  // namespace

CreateTestAccessoryDlg::CreateTestAccessoryDlg(std::vector<std::string>& files,
                                               const std::vector<std::string>& categories)
    : BaseDialog(kTemplateId), files_(files), categories_(categories) {
  if (platform::Profile* profile = GetAppProfile())
    categoryIndex = profile->GetInt(kAccessorySection, kCategoryKey, 0);
  else
    categoryIndex = 0;
}

bool CreateTestAccessoryDlg::OnInitDialog() {
  // The items must be in before data exchange sets the selection, which checks the index against
  // the list's count.
  if (auto* list = Item<ComboBox>(kCategoryId)) list->SetItems(categories_, -1);
  return BaseDialog::OnInitDialog();
}

void CreateTestAccessoryDlg::DoDataExchange(bool save) {
  auto* list = Item<platform::DropList>(kCategoryId);
  if (!list) return;
  if (save) {
    categoryIndex = list->CurSel();
  } else {
    // A remembered index past the end leaves the list without a selection.
    list->SetCurSel(categoryIndex >= 0 && categoryIndex < list->Count() ? categoryIndex : -1);
  }
}

void CreateTestAccessoryDlg::OnOK() {
  BaseDialog::OnOK();
  // A remembered 7 with five categories becomes -1, so the lookup below stays within the vector.
  if (categoryIndex >= static_cast<int32_t>(categories_.size())) categoryIndex = -1;
  if (platform::Profile* profile = GetAppProfile())
    profile->WriteInt(kAccessorySection, kCategoryKey, categoryIndex);
  if (categoryIndex >= 0) FilterByCategory(files_, categories_[static_cast<size_t>(categoryIndex)]);
}

void CreateTestAccessoryDlg::FilterByCategory(std::vector<std::string>& files,
                                              const std::string& category) {
  ResourceInfoTable* table = GetResourceInfoTable();
  // A file stays only if it has resource info and the tag is found in it; without a table the list
  // ends up empty. The remaining files keep their order.
  std::erase_if(files, [&](const std::string& file) {
    const ResourceInfo* info = table ? FindResourceInfo(*table, file, kFileKindModel) : nullptr;
    return !info || FindResourceTag(table->tags(), info->categories, category) < 0;
  });
}

}  // namespace caldrix
