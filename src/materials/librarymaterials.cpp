/*
 * Lists the pictures a material chooser can offer. A folder list is first expanded into distinct
 * folders, then each folder's picture files are filtered, described through the resource table and
 * sorted by name. Results are joined in folder order, so sorting happens per folder and not over
 * the whole list.
 */
#include "materials/librarymaterials.h"

#include <algorithm>

#include "foundation/text/textutils.h"
#include "objects/resourceinfo.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "persist/superfilemgr.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// The library's material folders, in the order a material chooser offers them.
constexpr std::string_view kMaterialFolders[] = {"data\\accessory\\texture\\",
                                                 "data\\building\\door\\",
                                                 "data\\building\\light\\",
                                                 "data\\building\\roof\\",
                                                 "data\\building\\wall\\",
                                                 "data\\building\\wall2\\",
                                                 "data\\building\\window\\",
                                                 "data\\deck_fence\\",
                                                 "data\\deck_fence\\board\\",
                                                 "data\\deck_fence\\lattice\\",
                                                 "data\\retwall\\",
                                                 "data\\region\\",
                                                 "data\\terrain\\",
                                                 "data\\rock\\",
                                                 "data\\pool\\accessory\\texture\\",
                                                 "data\\pool\\coping\\",
                                                 "data\\pool\\finish\\",
                                                 "data\\pool\\tile\\",
                                                 "data\\road\\accessory\\texture\\",
                                                 "data\\road\\surface\\",
                                                 "data\\washes\\",
                                                 "data\\hatch\\"};

// Adds the closing backslash before comparing, so the same folder written with and without it, or
// in another letter case, counts once. The first mention decides its place in the order, and an
// empty name is dropped.
void AddFolder(std::vector<std::string>& folders, std::string folder) {
  if (folder.empty()) return;
  if (folder.back() != '\\') folder += '\\';
  const bool known = std::any_of(folders.begin(), folders.end(), [&](const std::string& f) {
    return platform::EqualsNoCase(f, folder);
  });
  if (!known) folders.push_back(std::move(folder));
}

}  // namespace

std::span<const std::string_view> LibraryMaterialFolders() { return kMaterialFolders; }

std::vector<std::string> ExpandMaterialFolders(std::string_view folderList) {
  std::vector<std::string> parts;
  SplitString(folderList, parts, ',');
  std::vector<std::string> folders;
  for (const std::string& part : parts) {
    // For example "#material,#data\rock" gives the 22 library folders and no more, because the
    // second part becomes "data\rock\", which is already among them. A lone "#" leaves an empty
    // name, which AddFolder ignores.
    if (platform::EqualsNoCase(part, "#material")) {
      for (std::string_view folder : kMaterialFolders) AddFolder(folders, std::string(folder));
    } else {
      AddFolder(folders, part.starts_with('#') ? part.substr(1) : part);
    }
  }
  return folders;
}

std::vector<LibraryMaterial> ListLibraryMaterials(std::string_view folderList) {
  std::vector<LibraryMaterial> out;
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files) return out;
  ResourceInfoTable* table = GetResourceInfoTable();
  for (const std::string& folder : ExpandMaterialFolders(folderList)) {
    std::vector<std::string> listed;
    files->ListFilesOfKind(kFileKindPicture, GetFullDataPath(folder), listed);
    std::vector<LibraryMaterial> found;
    // A file is kept only while its own folder is the one being listed. This also matters for
    // nested entries such as "data\deck_fence\" and "data\deck_fence\board\": a board picture
    // belongs to the second alone and cannot appear twice.
    for (const std::string& file : listed) {
      LibraryMaterial item;
      item.path = MakeRelativeDataPath(file);
      // Companion maps live in the "detail" folder beside the pictures.
      if (!platform::EqualsNoCase(GetFullFolderOfPath(item.path), GetFullDataPath(folder)))
        continue;
      item.displayName = GetFileTitle(item.path);
      // Without a table, or without a description for the file, the picture is still listed under
      // its file title and with no categories.
      if (table) {
        if (const ResourceInfo* info = FindResourceInfo(*table, item.path, kFileKindPicture)) {
          // An excluded picture is dropped here, before it reaches the found list.
          if (info->excluded) continue;
          // A display name of 0 means the description gives none, so the file title set above
          // stays.
          if (info->displayName) item.displayName = table->Text(info->displayName);
          for (int32_t category : info->categories)
            item.categories.push_back(table->Text(category));
        }
      }
      found.push_back(std::move(item));
    }
    // Names are compared without regard to case. The sort is not stable, so pictures with equal
    // names come in no promised order.
    std::sort(found.begin(), found.end(), [](const LibraryMaterial& a, const LibraryMaterial& b) {
      return platform::CompareNoCase(a.displayName, b.displayName) < 0;
    });
    out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}

}  // namespace caldrix
