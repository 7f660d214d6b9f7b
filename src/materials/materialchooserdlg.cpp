/*
 * Lets the user pick a picture from library folders: the constructor loads the materials and
 * gathers their categories, OnInitDialog sets up the controls, and ShowCategory rebuilds the rows.
 * List rows index shown_, whose values index materials_; the same values travel as row data to the
 * cell painter and key the thumbnail cache. materials_ is filled once, in the constructor, which
 * keeps those indices valid. current_ follows the selection so that a change of category can
 * restore it, while chosen_ is set only on OK.
 */
#include "materials/materialchooserdlg.h"

#include <algorithm>

#include "foundation/text/stringtable.h"
#include "panels/texturewindow.h"
#include "persist/datapaths.h"
#include "platform/canvas.h"
#include "platform/droplist.h"
#include "platform/listview.h"
#include "platform/text.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

constexpr uint32_t kAllCategoriesText = 13785;

}  // namespace

MaterialChooserDlg::MaterialChooserDlg(std::string folders, std::string current)
    : BaseDialog(kTemplateId), folders_(std::move(folders)), current_(std::move(current)) {
  // Settings after a '?' would keep the text from matching a material's path: "oak.jpg?9?100"
  // becomes "oak.jpg". With neither character present, find_first_of gives npos and the whole text
  // stays.
  current_ = current_.substr(0, current_.find_first_of("?*"));
  materials_ = ListLibraryMaterials(folders_);
  categories_.push_back(GetResString(kAllCategoriesText));
  for (const LibraryMaterial& material : materials_) {
    for (const std::string& category : material.categories) {
      // The search skips entry 0, so a category that happens to be named like the "all" text still
      // gets its own entry. Case is ignored: of "Wood" and "wood" only the first met is listed.
      const bool known =
          std::any_of(categories_.begin() + 1, categories_.end(),
                      [&](const std::string& c) { return platform::EqualsNoCase(c, category); });
      if (!known && !category.empty()) categories_.push_back(category);
    }
  }
}

platform::ListView* MaterialChooserDlg::List() const { return Item<platform::ListView>(kListId); }

// Whatever the load returns is cached, even an empty image, so painting a row again does not load
// its picture again. The reference stays valid as more are added, since std::map does not move its
// elements. `material` must be an index into materials_.
const platform::Image& MaterialChooserDlg::Thumbnail(int material) {
  auto found = thumbnails_.find(material);
  if (found == thumbnails_.end()) {
    found =
        thumbnails_
            .emplace(material, LoadTexturePicture(materials_[static_cast<size_t>(material)].path,
                                                  kThumbnailSize))
            .first;
  }
  return found->second;
}

bool MaterialChooserDlg::OnInitDialog() {
  if (auto* categories = Item<platform::DropList>(kCategoryId)) {
    // OnCommand passes the selected position straight to ShowCategory, so items must stand in the
    // order of categories_.
    for (size_t i = 0; i < categories_.size(); ++i)
      categories->AddItem(categories_[i], static_cast<int>(i));
    categories->SetCurSel(0);
  }
  if (platform::ListView* list = List()) {
    list->InsertColumn(0, GetResString(5336), list->ClientRect().Width() - 4);
    // The 4 extra pixels leave 2 above and 2 below the picture, matching the painter's offset of
    // 2.
    list->SetRowHeight(kThumbnailSize + 4);
    list->SetCellPainter([this](platform::Canvas& canvas, const platform::ListViewDraw& draw) {
      const ThemeColors& theme = GetThemeColors();
      canvas.FillRect(draw.rect, draw.selected ? platform::Color{51, 153, 255, 255}
                                               : ThemeColor(theme.BackColor));
      if (draw.data < 0 || static_cast<size_t>(draw.data) >= materials_.size()) return;
      const platform::Image& picture = Thumbnail(draw.data);
      const platform::Point at{draw.rect.left + 2, draw.rect.top + 2};
      if (!picture.IsEmpty()) canvas.DrawImage(picture, at);
      const LibraryMaterial& material = materials_[static_cast<size_t>(draw.data)];
      std::string text = material.displayName;
      if (!material.categories.empty()) text += "  (" + material.categories.front() + ")";
      // The text starts 58 pixels in (2 + 48 + 8) even when the picture is empty, so that the
      // names line up.
      canvas.DrawText(
          text, {at.x + kThumbnailSize + 8, draw.rect.top, draw.rect.right, draw.rect.bottom},
          UIFont(),
          draw.selected ? platform::Color{255, 255, 255, 255} : ThemeColor(theme.DlgTextColor),
          platform::kTextVCenter | platform::kTextSingleLine | platform::kTextNoPrefix);
    });
  }
  ShowCategory(0);
  return BaseDialog::OnInitDialog();
}

void MaterialChooserDlg::ShowCategory(int index) {
  shown_.clear();
  for (size_t i = 0; i < materials_.size(); ++i) {
    const LibraryMaterial& material = materials_[i];
    // A negative index counts as "all", like 0. A positive one must be below categories_.size(),
    // as it is used unchecked.
    const bool in = index <= 0 || std::any_of(material.categories.begin(),
                                              material.categories.end(), [&](const std::string& c) {
                                                return platform::EqualsNoCase(
                                                    c, categories_[static_cast<size_t>(index)]);
                                              });
    if (in) shown_.push_back(static_cast<int>(i));
  }
  // Brings the drop list into line when the call did not come from it; a selection that already
  // agrees is not set again.
  if (auto* categories = Item<platform::DropList>(kCategoryId);
      categories && categories->CurSel() != std::max(index, 0)) {
    categories->SetCurSel(std::max(index, 0));
  }
  platform::ListView* list = List();
  if (!list) return;
  list->Clear();
  for (size_t row = 0; row < shown_.size(); ++row) {
    list->InsertRow(static_cast<int>(row), materials_[static_cast<size_t>(shown_[row])].displayName,
                    shown_[row]);
  }
  // The new rows are searched for the current path. When this category lacks it, no row is
  // selected here and current_ is not changed by the search.
  SelectPath(current_);
}

// Searches the shown rows only, ignoring case, and takes the first match. The result says whether
// the path is shown, even when there is no list control to select it in.
bool MaterialChooserDlg::SelectPath(const std::string& path) {
  for (size_t row = 0; row < shown_.size(); ++row) {
    if (platform::EqualsNoCase(materials_[static_cast<size_t>(shown_[row])].path, path)) {
      if (platform::ListView* list = List()) list->SelectRow(static_cast<int>(row));
      return true;
    }
  }
  return false;
}

void MaterialChooserDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kCategoryId && event.code == platform::DropList::kSelChange) {
    if (auto* categories = Item<platform::DropList>(kCategoryId))
      ShowCategory(categories->CurSel());
    return;
  }
  BaseDialog::OnCommand(event);
}

void MaterialChooserDlg::OnNotify(const platform::NotifyEvent& event) {
  if (event.id == kListId && event.code == platform::ListView::kItemChanged) {
    if (platform::ListView* list = List()) {
      const int row = list->SelectedRow();
      // A change that leaves no valid row selected keeps the last path, so current_ is not emptied
      // by it.
      if (row >= 0 && static_cast<size_t>(row) < shown_.size())
        current_ = materials_[static_cast<size_t>(shown_[static_cast<size_t>(row)])].path;
    }
    return;
  }
  BaseDialog::OnNotify(event);
}

void MaterialChooserDlg::OnOK() {
  platform::ListView* list = List();
  const int row = list ? list->SelectedRow() : -1;
  // Without a selected row OK has no effect: the base class is not called and chosen_ stays as it
  // was.
  if (row < 0 || static_cast<size_t>(row) >= shown_.size()) return;
  chosen_ = materials_[static_cast<size_t>(shown_[static_cast<size_t>(row)])].path;
  BaseDialog::OnOK();
}

}  // namespace caldrix
