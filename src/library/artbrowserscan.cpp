// The library browser's model: which folders are scanned, which files are listed, which of
// them fall into the current category, the names they are shown by, and the favourites.

#include <algorithm>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "library/artbrowser.h"
#include "library/artcategories.h"
#include "library/artthumbnails.h"
#include "objects/resourceinfo.h"
#include "objects/resourcetags.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filekinds.h"
#include "persist/filestream.h"
#include "persist/plantsearchfilter.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "platform/text.h"

namespace caldrix {

namespace {

constexpr const char* kPlantFolders[] = {"data\\plant_picture\\", "data\\plant_picture2\\",
                                         "data\\plant_picture3\\"};
// The longest line of a favourite file that is read.
constexpr size_t kFavoriteLineLimit = 259;

// A function-local static is built on first use, whatever the initialisation order. It starts
// empty, so IsCurrentlyUsed tests it before calling; with no source set, no plant counts as used.
std::function<std::vector<std::string>()>& UsedPlantPicturesSource() {
  static std::function<std::vector<std::string>()> source;
  return source;
}

// These categories are filled by a search, by favourite files or by the used plants, not by an
// item's tags alone. Rescan asks this so that it does not judge them by the current item's tags.
bool IsListCategory(const std::string& category) {
  return platform::EqualsNoCase(category, ArtBrowser::kCategorySearch) ||
         platform::EqualsNoCase(category, ArtBrowser::kCategoryFavorites) ||
         platform::EqualsNoCase(category, ArtBrowser::kCategoryUsed);
}

std::string FolderWithBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

bool ContainsNoCase(const std::vector<std::string>& list, const std::string& text) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& entry) { return platform::EqualsNoCase(entry, text); });
}

// The result is a reference, so the fallback has to be a static string; a local one would be gone
// before the caller reads it.
const std::string& ScanTagText(int32_t tag) {
  static const std::string kEmpty;
  const ResourceTags* tags = GetResourceTags();
  return tags ? tags->Name(tag) : kEmpty;
}

}  // namespace

std::vector<ArtBrowserState>& ArtBrowserStates() {
  static std::vector<ArtBrowserState> states;
  return states;
}

int& ArtInfoPaneHeight() {
  static int height = 0;
  return height;
}

void ArtBrowser::SetUsedPlantPicturesSource(std::function<std::vector<std::string>()> source) {
  UsedPlantPicturesSource() = std::move(source);
}

std::vector<std::string> ParseFolderList(const std::string& text) {
  std::vector<std::string> list;
  size_t start = 0;
  // The <= still visits the part after a trailing comma: for "a," the last pass has start 2, equal
  // to the size, where substr is valid and gives an empty part that is dropped. Empty text yields
  // an empty list.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string part = text.substr(start, end - start);
    const size_t first = part.find_first_not_of(" \t");
    const size_t last = part.find_last_not_of(" \t");
    if (first != std::string::npos) list.push_back(part.substr(first, last - first + 1));
    start = end + 1;
  }
  return list;
}

// Builds the record by which an item is categorised and named. False means the resource table
// marks the file as excluded; a file without a description is accepted with substitute set.
bool ArtBrowser::GetEntry(const std::string& path, ArtItemEntry& entry, bool pad) const {
  entry = {};
  ResourceInfoTable* table = GetResourceInfoTable();
  const ResourceInfo* info = table ? FindResourceInfoOfKinds(*table, path, kinds_) : nullptr;
  if (info) {
    if (info->excluded) return false;
    entry.displayName = info->displayName;
    entry.categories = info->categories;
    entry.values = info->values;
  } else {
    // An undescribed file falls into the category named after its folder.
    entry.substitute = true;
    // The trailing backslash must go before the last part can be taken as a name: ...\Oak\a.bmp
    // gives the tag "Oak". ArtCategories::Rebuild derives its button keys for the user's folders
    // the same way, and the two must agree or the files will not match their button.
    std::string folder = GetFullFolderOfPath(path);
    RemoveTrailingBackslash(folder);
    const std::string name = GetFileNameOfPath(folder);
    if (ResourceTags* tags = GetResourceTags()) entry.categories.push_back(tags->Intern(name));
    entry.values.assign(plantBrowser_ ? 5 : 2, 0);
  }
  // Padding gives a plant with fewer than four values a list of five, filled up with zeros, so
  // that later reads by position stay in range.
  if (pad && plantBrowser_ && entry.values.size() < 4) entry.values.resize(5, 0);
  return true;
}

// Falls back step by step: the botanical name if the setting asks for it, then the described name,
// then the file's title. values[0] is read as the botanical tag for plant browsers only, hence the
// checks before it.
std::string ArtBrowser::GetDisplayName(const std::string& path, const ArtItemEntry& entry) const {
  if (plantBrowser_ && entry.values.size() >= 4) {
    const Settings* settings = Settings::Global();
    if (settings && settings->SortPlantsByBot && !ScanTagText(entry.values[0]).empty())
      return ScanTagText(entry.values[0]);
  }
  if (!ScanTagText(entry.displayName).empty()) return ScanTagText(entry.displayName);
  return GetFileTitle(path);
}

bool ArtBrowser::IsCurrentlyUsed(const std::string& path) {
  // The set is fetched on the first question and kept until Rescan clears it together with this
  // flag. Raising the flag first means that an absent or empty source is not asked again for each
  // item. Both sides use lower-case relative paths, or one picture spelled two ways would not
  // match.
  if (!usedLoaded_) {
    usedLoaded_ = true;
    if (UsedPlantPicturesSource()) {
      for (const std::string& used : UsedPlantPicturesSource()())
        usedPlants_.insert(platform::ToLowerCase(MakeRelativeDataPath(SplitResourcePath(used))));
    }
  }
  return usedPlants_.count(platform::ToLowerCase(MakeRelativeDataPath(path))) != 0;
}

// The order of the tests matters: the plant search must come before the plain text search because
// both answer to the same category key, and what remains is looked up as a tag. On a match name
// holds the shown name, otherwise it is empty.
bool ArtBrowser::ItemMatchesCategory(const std::string& path, std::string& name) {
  name.clear();
  ArtItemEntry entry;
  if (!GetEntry(path, entry, true)) return false;
  bool matches = false;
  if (platform::EqualsNoCase(category_, kCategoryAll)) {
    matches = true;
  } else if (searchesPlants_ && platform::EqualsNoCase(category_, kCategorySearch)) {
    const Settings* settings = Settings::Global();
    const PlantSearchFilter filter = settings && settings->PlantSearchFilter
                                         ? *settings->PlantSearchFilter
                                         : PlantSearchFilter();
    std::string plantName = ScanTagText(entry.displayName);
    if (plantName.empty()) plantName = GetFileTitle(path);
    const std::string botanical =
        entry.values.empty() ? std::string() : ScanTagText(entry.values[0]);
    const std::string zones =
        entry.values.size() < 2 ? std::string() : ScanTagText(entry.values[1]);
    // The filter takes a single category text, so it is asked once per category until one hit. An
    // item without categories is never asked and cannot match.
    for (int32_t tag : entry.categories) {
      if (filter.Matches(plantName, botanical, zones, ScanTagText(tag))) {
        matches = true;
        break;
      }
    }
  } else if (plantBrowser_ && platform::EqualsNoCase(category_, kCategoryUsed)) {
    matches = IsCurrentlyUsed(path);
  } else if (platform::EqualsNoCase(category_, kCategorySearch)) {
    const std::string& search = state().searchText;
    matches = search.empty() ||
              FindSubstringNoCase(GetDisplayName(path, entry), search) != std::string::npos ||
              FindSubstringNoCase(GetFileTitle(path), search) != std::string::npos;
  } else if (const ResourceTags* tags = GetResourceTags()) {
    matches = FindResourceTag(*tags, entry.categories, category_) >= 0;
  }
  if (matches) name = GetDisplayName(path, entry);
  return matches;
}

void ArtBrowser::GetItems(std::vector<std::string>& paths, std::vector<std::string>& names) {
  paths.clear();
  names.clear();
  std::string name;
  for (const std::string& item : items_) {
    if (ItemMatchesCategory(item, name)) {
      paths.push_back(item);
      names.push_back(name);
    }
  }
  // The loop above has found only scanned items that carry the category as a tag. The targets of
  // the .fav files are added here; they may lie outside the scanned folders, so they need their
  // own exclusion check and naming.
  if (!platform::EqualsNoCase(category_, kCategoryFavorites)) return;
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files || favoritesFolder_.empty()) return;
  std::vector<std::string> favorites;
  files->ListFilesOfKind(kFileKindFavourite, favoritesFolder_, favorites);
  std::vector<std::string> seen;
  for (const std::string& favorite : favorites) {
    if (ContainsNoCase(seen, favorite)) continue;
    seen.push_back(favorite);
    const std::string target = ReadFavoriteFile(favorite);
    if (target.empty()) continue;
    if (kinds_.empty()) {
      name = GetFileTitle(target);
    } else {
      ResourceInfoTable* table = GetResourceInfoTable();
      const ResourceInfo* info = table ? FindResourceInfoOfKinds(*table, target, kinds_) : nullptr;
      if (info && info->excluded) continue;
      if (info) {
        ArtItemEntry entry;
        entry.displayName = info->displayName;
        entry.values = info->values;
        name = GetDisplayName(target, entry);
      } else {
        name = GetFileTitle(target);
      }
    }
    paths.push_back(target);
    names.push_back(name);
  }
}

// Folding the extension into the name keeps apart files that differ only there: oak.bmp gives
// oak_bmp.fav, oak.jpg gives oak_jpg.fav. substr(1) removes the dot and would throw on an empty
// extension, hence the test.
std::string ArtBrowser::GetFavoriteFileName(const std::string& path) const {
  const PathParts parts = SplitPath(SplitResourcePath(path));
  const std::string extension = parts.extension.empty() ? "" : parts.extension.substr(1);
  return favoritesFolder_ + parts.name + "_" + extension + ".fav";
}

void ArtBrowser::AddToFavorites(const std::string& path) {
  if (path.empty() || favoritesFolder_.empty()) return;
  const std::string file = GetFavoriteFileName(path);
  CreateFolderPath(file);
  FileStream stream;
  if (!stream.Open(file, FileStream::kCreate, TextMode::kDetect)) return;
  // The path is written in relative form and ReadFavoriteFile expands it with GetFullDataPath; the
  // two must stay matched.
  stream.WriteLine(MakeRelativeDataPath(SplitResourcePath(path)));
}

// Returns an empty string when the favourite cannot be read, is blank or names a file that does
// not exist; GetItems skips it then.
std::string ReadFavoriteFile(const std::string& favoritePath) {
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files) return {};
  std::unique_ptr<DataStream> stream = files->Open(favoritePath, TextMode::kDetect);
  if (!stream || !stream->IsOpen()) return {};
  std::string line;
  stream->ReadLine(line, kFavoriteLineLimit);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\0'))
    line.pop_back();
  if (line.empty()) return {};
  const std::string full = GetFullDataPath(line);
  if (full.empty() || !files->Exists(full)) return {};
  return full;
}

// Rebuilds folders and items from scratch. With restoreState the category and the material switch
// come from the saved record first, and the category buttons are rebuilt last; without it the
// buttons stay as they are. An empty folder list returns before buttons and grid are touched.
void ArtBrowser::Rescan(bool restoreState) {
  favoritesChanged = false;
  scanFolders_.clear();
  items_.clear();
  usedPlants_.clear();
  usedLoaded_ = false;
  std::vector<std::string> folders = folders_;
  if (restoreState) {
    const ArtBrowserState& record = state();
    category_ = record.category;
    showAllMaterials_ = record.showAllMaterials;
    // A list category does not tell where an item belongs, so it is kept only while the current
    // item is the one recorded with it. Emptying it lets the end of this method choose the item's
    // own category.
    if (IsListCategory(category_) && !platform::EqualsNoCase(record.currentItem, currentItem_))
      category_.clear();
  }
  if (plantBrowser_) {
    folders.assign(std::begin(kPlantFolders), std::end(kPlantFolders));
    kinds_ = {kFileKindPicture};
  } else if (materialBrowser_) {
    std::vector<std::string> kept;
    // A leading # marks a folder that is scanned only while all materials are shown: "#metal" is
    // dropped with the switch off and becomes "metal" with it on.
    for (const std::string& folder : folders) {
      if (folder.empty() || folder[0] != '#')
        kept.push_back(folder);
      else if (showAllMaterials_)
        kept.push_back(folder.substr(1));
    }
    folders = std::move(kept);
  }
  if (folders.empty()) return;

  // The user's twins of the library: "Custom\" and "Favorites\" beside their own folders.
  const std::string customData = GetCustomDataFolder();
  {
    // Only the first folder decides where the twins lie: "data\plant_picture\" gives
    // "plant_picture\Custom\" under the custom data folder. A rest with a colon holds a drive and
    // cannot be appended there, and a folder already under Custom Data gets no twins of its own.
    const std::string relative = GetRelativeFolderOfPath(folders.front());
    std::string rest = StartsWithNoCase(relative, "data\\") ? relative.substr(5) : relative;
    if (!customData.empty() && !rest.empty() && rest.find(':') == std::string::npos &&
        !StartsWithNoCase(relative, "Custom Data\\")) {
      customFolder_ = customData + rest + "Custom\\";
      favoritesFolder_ = customData + rest + "Favorites\\";
      CreateFolderPath(customFolder_);
      CreateFolderPath(favoritesFolder_);
    }
  }
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const std::string full = FolderWithBackslash(GetFullFolderOfPath(FolderWithBackslash(folder)));
    if (!full.empty() && !ContainsNoCase(scanFolders_, full)) scanFolders_.push_back(full);
  }
  if (scanFolders_.empty()) return;

  SuperFileMgr* files = GetSuperFileMgr();
  if (files && !customData.empty()) {
    for (const std::string& folder : folders) {
      const std::string relative = FolderWithBackslash(GetRelativeFolderOfPath(folder));
      if (!StartsWithNoCase(relative, "data\\")) continue;
      std::vector<std::string> below;
      files->ListSubFolders(customData + relative.substr(5), below);
      for (const std::string& sub : below) {
        if (ContainsNoCase(scanFolders_, sub)) continue;
        // The favourites folder is taken even without a file of the browser's kinds, since it may
        // hold nothing but .fav files. Other subfolders need at least one matching file.
        bool take = platform::EqualsNoCase(sub, favoritesFolder_);
        for (size_t k = 0; !take && k < kinds_.size(); ++k) {
          std::vector<std::string> some;
          files->ListFilesOfKind(kinds_[k], sub, some);
          take = !some.empty();
        }
        if (take) scanFolders_.push_back(sub);
      }
    }
  }
  if (files) {
    for (const std::string& folder : scanFolders_) {
      for (int32_t kind : kinds_) {
        std::vector<std::string> listed;
        files->ListFilesOfKind(kind, folder, listed);
        // Several layers of the data stack may hold one file; it is listed once.
        std::sort(listed.begin(), listed.end(), [](const std::string& a, const std::string& b) {
          return platform::CompareNoCase(a, b) < 0;
        });
        // std::unique removes only neighbours, so the list must first be sorted without regard to
        // case. Duplicates are dropped within one folder and kind, not across items_ as a whole.
        listed.erase(std::unique(listed.begin(), listed.end(),
                                 [](const std::string& a, const std::string& b) {
                                   return platform::EqualsNoCase(a, b);
                                 }),
                     listed.end());
        items_.insert(items_.end(), listed.begin(), listed.end());
      }
    }
  }

  if (restoreState) {
    ArtItemEntry entry;
    // If the current item does not carry the restored category, its own first category is chosen
    // instead. An item of a kind not scanned here changes the category only when that is empty.
    // This has to precede Rebuild, which is handed the result.
    if (!currentItem_.empty() && GetEntry(currentItem_, entry, false) &&
        !entry.categories.empty() && !IsListCategory(category_) && GetResourceTags() &&
        FindResourceTag(*GetResourceTags(), entry.categories, category_) < 0) {
      const int32_t kind = GetFileKind(currentItem_);
      if (category_.empty() || std::find(kinds_.begin(), kinds_.end(), kind) != kinds_.end())
        category_ = ScanTagText(entry.categories.front());
    }
    if (categories_) categories_->Rebuild(category_);
  }
  if (grid_) grid_->ReloadCellSize();
}

}  // namespace caldrix
