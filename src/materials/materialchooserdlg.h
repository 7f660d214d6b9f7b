#pragma once

#include <map>
#include <string>
#include <vector>

#include "materials/librarymaterials.h"
#include "platform/image.h"
#include "ui/basedialog.h"

namespace caldrix {

namespace platform {
class ListView;
}

// The chooser of a texture row until the library browser is in this build: the pictures of
// the row's library folders as a list with thumbnails, filtered by category. OK (or a double
// click) chooses the selected picture. UI thread only.
class MaterialChooserDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 13790;
  static constexpr int kCategoryId = 13791;
  static constexpr int kListId = 13792;
  static constexpr int kThumbnailSize = 48;

  // `current` is selected when the folders hold it.
  MaterialChooserDlg(std::string folders, std::string current);

  // The chosen picture's path after OK.
  const std::string& chosen() const { return chosen_; }
  const std::vector<LibraryMaterial>& materials() const { return materials_; }
  // The categories offered: "all" first, then each category in the order met.
  const std::vector<std::string>& categories() const { return categories_; }
  // Shows the materials of category `index` (0: all) and selects the current one.
  void ShowCategory(int index);
  // The materials the list shows, by index into materials().
  const std::vector<int>& shown() const { return shown_; }
  // Selects the row of a material path; false when it is not shown.
  bool SelectPath(const std::string& path);

 protected:
  bool OnInitDialog() override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnNotify(const platform::NotifyEvent& event) override;
  void OnOK() override;

 private:
  const platform::Image& Thumbnail(int material);
  platform::ListView* List() const;

  std::string folders_;
  std::string current_;
  std::string chosen_;
  std::vector<LibraryMaterial> materials_;
  std::vector<std::string> categories_;
  std::vector<int> shown_;
  std::map<int, platform::Image> thumbnails_;
};

}  // namespace caldrix
