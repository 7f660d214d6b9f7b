/*
 * Keeps path names in memory and answers existence and listing queries from them. Registering
 * stores the full path, its file name, a case-free key and its folder; lookups use the key set
 * alone. Listings first require a registered folder, then filter the paths in order of
 * registration.
 */
#include "persist/dynfilemgr.h"

#include <algorithm>

#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filekinds.h"
#include "persist/filelayerio.h"
#include "platform/text.h"

namespace caldrix {

namespace {

bool HoldsNoCase(const std::vector<std::string>& list, std::string_view text) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& held) { return platform::EqualsNoCase(held, text); });
}

}  // namespace

void DynFileMgr::Register(std::string_view path) {
  std::string full = GetFullDataPath(path);
  if (full.empty()) return;
  PathParts parts = SplitPath(full);
  pathKeys_.insert(platform::NoCaseKey(full));
  // `paths_` and `names_` must grow together, because ForEachListed reads both with one index.
  paths_.push_back(full);
  names_.push_back(parts.name + parts.extension);
  std::string folder = parts.drive + parts.folder;
  if (!HoldsNoCase(folders_, folder)) folders_.push_back(std::move(folder));
}

bool DynFileMgr::Exists(std::string_view path) {
  // The path is not completed here as Register does, so callers must pass the full form.
  return !pathKeys_.empty() && pathKeys_.count(platform::NoCaseKey(path)) != 0;
}

bool DynFileMgr::IsRegisteredFolder(std::string_view folder) const {
  return HoldsNoCase(folders_, folder);
}

template <typename Take>
void DynFileMgr::ForEachListed(std::string_view folder, Take take) const {
  std::string where = folder.empty() ? GetProgramFolder() + "data\\" : std::string(folder);
  if (!IsRegisteredFolder(where)) return;
  for (size_t i = 0; i < paths_.size(); ++i) {
    // A prefix match also takes in names from deeper folders, not just the folder itself.
    if (StartsWithNoCase(paths_[i], where)) take(paths_[i], names_[i]);
  }
}

void DynFileMgr::ListFilesOfKind(int32_t kind, std::string_view folder,
                                 std::vector<std::string>& list) {
  ForEachListed(folder, [&](const std::string& path, const std::string& name) {
    if (GetFileKind(name) == kind) list.push_back(path);
  });
}

void DynFileMgr::ListFilesContaining(std::string_view text, std::string_view folder,
                                     std::vector<std::string>& list) {
  ForEachListed(folder, [&](const std::string& path, const std::string& name) {
    if (detail::ContainsNoCase(name, text)) list.push_back(path);
  });
}

void DynFileMgr::ListSubFolders(std::string_view folder, std::vector<std::string>& list) {
  // The check against `list` prevents a second entry when the caller's list already holds the
  // folder in another case.
  if (IsRegisteredFolder(folder) && !HoldsNoCase(list, folder)) list.emplace_back(folder);
}

}  // namespace caldrix
