#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/basedialog.h"

namespace caldrix {

class ArtCategories;
class ArtInfo;
class ArtThumbnails;
class Button;
class HSplitter;
struct ResourceInfo;
namespace platform {
class Wnd;
}

// What one browser (by its context id) had shown when it closed, kept for the program run so
// that the next browser of that context opens where the user left it.
struct ArtBrowserState {
  int32_t contextId = 0;
  std::string category;
  std::string currentItem;
  std::string searchText;
  bool showAllMaterials = false;
};
// The program run's records, in the order first made.
std::vector<ArtBrowserState>& ArtBrowserStates();

// An item's description as the browser uses it: the resource description, or for a file
// without one a stand-in whose one category is the name of its folder.
struct ArtItemEntry {
  int32_t displayName = 0;
  std::vector<int32_t> categories;
  std::vector<int32_t> values;
  bool excluded = false;
  bool substitute = false;
};

// The modal library browser: the user picks one item of the data library (a plant picture, a
// texture, a model, a style, a shape ...) from the categories of the caller's library
// folders and the user's own custom-data twins of them. The caller names the file kinds, the
// folders (comma-separated in the callers' texts: see ParseFolderList), the current item, a
// title and a context id; after kIdOk `currentItem()` is the chosen relative data path.
// Scanning and filtering work without a window, so they can be driven directly. UI thread.
class ArtBrowser : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4005;
  static constexpr int kPathFieldId = 3154;
  static constexpr const char* kCategoryAll = "All";
  static constexpr const char* kCategorySearch = "Search";
  static constexpr const char* kCategoryFavorites = "Favorites";
  static constexpr const char* kCategoryUsed = "Currently Used";

  ArtBrowser(platform::Wnd* parent, std::vector<int32_t> kinds, const std::string& currentItem,
             std::vector<std::string> folders, std::string title, int32_t contextId);
  ~ArtBrowser() override;

  // Runs the dialog over its parent; kIdOk only with a current item.
  int Run();

  // ---- Scan and filter ----------------------------------------------------------------------
  // Lists the scan folders and items again; with `restoreState` takes the category and the
  // show-all-materials flag back from this context's record first. Refreshes the panes.
  void Rescan(bool restoreState);
  // The items of the current category and their shown names, in scan order.
  void GetItems(std::vector<std::string>& paths, std::vector<std::string>& names);
  // Whether the item belongs to the current category; `name` receives its shown name then.
  bool ItemMatchesCategory(const std::string& path, std::string& name);
  std::string GetDisplayName(const std::string& path, const ArtItemEntry& entry) const;
  bool IsCurrentlyUsed(const std::string& path);
  // The entry of an item over the shown kinds; false for an item whose description excludes
  // it. `pad` pads a plant entry's values to 5.
  bool GetEntry(const std::string& path, ArtItemEntry& entry, bool pad) const;

  // ---- Favourites -----------------------------------------------------------------------------
  std::string GetFavoriteFileName(const std::string& path) const;
  // Writes the item's favourite file, replacing one there; a file that cannot be written is
  // skipped without a message.
  void AddToFavorites(const std::string& path);

  // ---- State ------------------------------------------------------------------------------------
  void SetCurrentItem(const std::string& path);
  void SetCategory(const std::string& key);
  void SaveState();
  ArtBrowserState& state() { return ArtBrowserStates()[static_cast<size_t>(stateIndex_)]; }
  void SetShowAllMaterials(bool show);

  const std::string& currentItem() const { return currentItem_; }
  const std::string& category() const { return category_; }
  const std::string& title() const { return title_; }
  int32_t contextId() const { return contextId_; }
  const std::vector<int32_t>& kinds() const { return kinds_; }
  const std::vector<std::string>& scanFolders() const { return scanFolders_; }
  const std::vector<std::string>& items() const { return items_; }
  const std::string& favoritesFolder() const { return favoritesFolder_; }
  const std::string& customFolder() const { return customFolder_; }
  bool plantBrowser() const { return plantBrowser_; }
  // Lists plants of any kind (models, seeds or pictures): its search asks for the plant
  // criteria (names, kinds, hardiness zones) instead of a text.
  bool searchesPlants() const { return searchesPlants_; }
  bool materialBrowser() const { return materialBrowser_; }
  bool skyBrowser() const { return skyBrowser_; }
  bool showAllMaterials() const { return showAllMaterials_; }
  bool favoritesChanged = true;

  ArtThumbnails* grid() const { return grid_.get(); }
  ArtCategories* categories() const { return categories_.get(); }
  ArtInfo* info() const { return info_.get(); }

  // Lays the panes out in the client area.
  void Layout();

  // The relative data paths of the plant pictures the open design uses; the photo objects'
  // library installs it (none: "Currently Used" is empty).
  static void SetUsedPlantPicturesSource(std::function<std::vector<std::string>()> source);

 protected:
  bool OnInitDialog() override;
  void OnSize(int width, int height) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  int DialogX(int units) const;
  int DialogY(int units) const;
  void RestorePlacement();
  void StorePlacement();
  void CreatePanes();

  platform::Wnd* parentWnd_;
  std::string title_;
  std::vector<int32_t> kinds_;
  std::string currentItem_;
  std::vector<std::string> folders_;
  std::vector<std::string> scanFolders_;
  std::vector<std::string> items_;
  std::string favoritesFolder_;
  std::string customFolder_;
  int32_t contextId_;
  bool plantBrowser_ = false;
  bool searchesPlants_ = false;
  bool materialBrowser_ = false;
  bool skyBrowser_ = false;
  bool showAllMaterials_ = false;
  std::string category_ = kCategoryAll;
  int stateIndex_ = 0;
  bool usedLoaded_ = false;
  std::set<std::string> usedPlants_;  // lower-cased relative data paths

  std::unique_ptr<ArtThumbnails> grid_;
  std::unique_ptr<ArtCategories> categories_;
  std::unique_ptr<HSplitter> splitter_;
  std::unique_ptr<ArtInfo> info_;
};

// The folder list of a caller's text: split at commas, blanks around each trimmed, empty
// entries dropped.
std::vector<std::string> ParseFolderList(const std::string& text);

// The full data path of the item a favourite file names, when that item exists; else empty
// (also for a file that cannot be read).
std::string ReadFavoriteFile(const std::string& favoritePath);

// The library browser's height of its information pane, shared by every browser of the run
// (0: not set yet).
int& ArtInfoPaneHeight();

}  // namespace caldrix
