#pragma once

#include <string>
#include <string_view>

// Stored file references in their portable form: relative to the program folder (beginning
// with the data folder, "data\plant\rose.cxm"), relative to the user-data folder (beginning
// with "Custom Data\"), or absolute. Separators are "\" ("/" is accepted on input) and paths
// compare without regard to case. Full paths stay in this form too; only the file layer
// (nativepath.h) turns them into native paths. All functions are thread-safe and keep no
// state of their own.

namespace caldrix {

// The four parts of a path as the C library's path split gives them: drive ("C:" or
// empty), folder (up to and with the last separator), file name, extension (from the last
// "." of the name, with the dot).
struct PathParts {
  std::string drive;
  std::string folder;
  std::string name;
  std::string extension;
};
PathParts SplitPath(std::string_view path);

// True when `text` begins with `prefix`, compared without regard to case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// The full path of a stored path: a leading ".\" is dropped; old build-root paths
// ("C:\qd\...", "D:\qd12\...") and relative paths resolve under the program folder, paths
// beginning with "Custom Data\" under the user-data folder; anything else is returned as it
// is. Empty for an empty path, and for a relative path whose ".." components would leave
// its base folder (refused with a log line).
std::string GetFullDataPath(std::string_view path);
// The stored form: relative to the user-data folder for files in the custom data folder,
// relative to the program folder for files under it, else the full path.
std::string MakeRelativeDataPath(std::string_view path);

// MakeRelativeDataPath for the many paths of one save: the folders are read once, when this
// is made, and a path that already stands in its stored form (relative, below the program or
// the custom data folder, which nearly every path of a design is) is answered as it stands,
// without building its full path. Answers as MakeRelativeDataPath would while the folders do
// not change.
class RelativeDataPaths {
 public:
  RelativeDataPaths();
  // The stored form of `path`: `path` itself, or `storage` holding it.
  std::string_view Make(std::string_view path, std::string& storage) const;

 private:
  // Whether a relative path under the program folder, or one beginning with "Custom Data\",
  // comes back unchanged from MakeRelativeDataPath (see the constructor).
  bool programPlain_ = false;
  bool customPlain_ = false;
};
// Drive and folder of GetFullDataPath, ending with "\" (empty stays empty).
std::string GetFullFolderOfPath(std::string_view path);
// Drive and folder of MakeRelativeDataPath.
std::string GetRelativeFolderOfPath(std::string_view path);
// Drops one final "\".
void RemoveTrailingBackslash(std::string& path);
// Creates the folder that holds `path` and its missing parents. A last component with an
// extension is taken for a file name and not created; with none it is created as a folder.
// Returns false when a folder could not be created.
bool CreateFolderPath(std::string_view path);

// The file part of a resource path: cut at the first "*" (texture parameters) and then at
// the first "|". `suffix`, when given, receives the text from the first "*" on, or empty.
std::string SplitResourcePath(std::string_view path, std::string* suffix = nullptr);
std::string GetResourceFileName(std::string_view path);
std::string GetResourcePathExtension(std::string_view path);
// File name with extension; without extension. Empty for an empty path.
std::string GetFileNameOfPath(std::string_view path);
std::string GetFileTitle(std::string_view path);
// True when the extension begins with ".tex" (without regard to case).
bool IsTexPath(std::string_view path);

}  // namespace caldrix
