/*
 * Keeps a list of paths in memory and mirrors it to numbered profile entries. Load has to run
 * before the first Add: Add saves the whole list, so adding to a list that was never loaded would
 * overwrite the stored entries with the new path and blanks.
 */
#include "persist/recentfiles.h"

#include <algorithm>

#include "persist/appservices.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// Index 0 gives "File1".
std::string KeyOf(int index) { return "File" + std::to_string(index + 1); }

}  // namespace

void RecentFileList::Load() {
  paths_.clear();
  platform::Profile* profile = GetAppProfile();
  if (!profile) return;
  for (int i = 0; i < kSize; ++i) {
    std::string path = profile->GetString(kSection, KeyOf(i), "");
    if (!path.empty()) paths_.push_back(std::move(path));
  }
}

void RecentFileList::Add(std::string_view path) {
  if (path.empty()) return;
  // Removing the old entry before inserting keeps a path from appearing twice and from pushing
  // another one off the end.
  std::erase_if(paths_,
                [&](const std::string& entry) { return platform::EqualsNoCase(entry, path); });
  paths_.insert(paths_.begin(), std::string(path));
  if (paths_.size() > static_cast<size_t>(kSize)) paths_.resize(kSize);
  Save();
}

std::string RecentFileList::GetRecentFileName(int index) const {
  if (index < 0 || index >= size()) return {};
  return paths_[static_cast<size_t>(index)];
}

void RecentFileList::Save() const {
  platform::Profile* profile = GetAppProfile();
  if (!profile) return;
  // Each write replaces the profile file: only the entries that changed are written.
  for (int i = 0; i < kSize; ++i) {
    // Slots past the end of the list get an empty value, which clears leftovers of a longer list;
    // Load skips them.
    const std::string value = i < size() ? paths_[static_cast<size_t>(i)] : std::string();
    if (profile->GetString(kSection, KeyOf(i), "") != value)
      profile->WriteString(kSection, KeyOf(i), value);
  }
}

RecentFileList& GetRecentFileList() {
  static RecentFileList list;
  return list;
}

}  // namespace caldrix
