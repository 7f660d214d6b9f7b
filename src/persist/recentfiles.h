#pragma once

#include <string>
#include <string_view>
#include <vector>

// The recent-file list of the File menu: up to 8 design paths, newest first, kept in the
// profile section "Recent File List" as "File1" to "File8".

namespace caldrix {

class RecentFileList {
 public:
  static constexpr int kSize = 8;
  static constexpr std::string_view kSection = "Recent File List";

  // Reads the entries from the application's profile (GetAppProfile); without one the list
  // is empty. Empty values are skipped.
  void Load();
  // Puts `path` first (an entry of the same path, compared ignoring case, moves there), drops
  // what falls past the eighth entry and writes the list to the profile.
  void Add(std::string_view path);

  // The path of entry `index`; empty for an index outside the list.
  std::string GetRecentFileName(int index) const;
  int size() const { return static_cast<int>(paths_.size()); }

 private:
  void Save() const;
  std::vector<std::string> paths_;
};

// The program's list.
RecentFileList& GetRecentFileList();

}  // namespace caldrix
