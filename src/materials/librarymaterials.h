#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

// One picture of the library's material folders, with what its folder's description says
// of it.
struct LibraryMaterial {
  std::string path;         // relative data path
  std::string displayName;  // the description's display name, else the file title
  std::vector<std::string> categories;
};

// The folders of a chooser's folder list (comma-separated; a leading '#' marks a material
// folder): "#material" stands for every material folder of the library, in their order.
std::vector<std::string> ExpandMaterialFolders(std::string_view folderList);
// The library's material folders, in the order a material chooser offers them.
std::span<const std::string_view> LibraryMaterialFolders();

// The pictures of the folders (not their "detail" companions), in folder order and by name
// within a folder, described through the installed resource descriptions.
std::vector<LibraryMaterial> ListLibraryMaterials(std::string_view folderList);

}  // namespace caldrix
