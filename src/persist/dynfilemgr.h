#pragma once

#include <unordered_set>

#include "persist/filemgr.h"

namespace caldrix {

// Registered virtual file names: library items that have no file of their own (tinted
// variants of a texture, which the texture loader builds from the base texture) made visible
// to the file layers. A name exists, has the file time 1 (older than any real file) and is
// listed in its folder, but holds no content: opening it finds nothing.
class DynFileMgr : public FileMgr {
 public:
  // Adds a name (the resource-information reader calls it for every tinted name it defines).
  // Registering the same path twice stores it twice.
  void Register(std::string_view path);

  std::unique_ptr<DataStream> Open(std::string_view, TextMode, uint64_t = kWholeFile) override {
    return nullptr;
  }
  std::unique_ptr<MappedFile> OpenMapped(std::string_view) override { return nullptr; }
  bool ExtractTo(std::string_view, std::string_view, bool) override { return false; }
  bool CopyData(DataStream&, std::string_view, bool& masked) override {
    masked = false;
    return false;
  }
  bool Exists(std::string_view path) override;
  bool IsPackaged(std::string_view) override { return false; }
  bool IsTexFile(std::string_view) override { return false; }
  // An empty folder stands for the program's "data\" folder. Only a registered folder lists
  // anything: the names registered in it and below it.
  void ListFilesContaining(std::string_view text, std::string_view folder,
                           std::vector<std::string>& list) override;
  void ListFilesOfKind(int32_t kind, std::string_view folder,
                       std::vector<std::string>& list) override;
  // The folder itself, when it is registered and not yet in the list.
  void ListSubFolders(std::string_view folder, std::vector<std::string>& list) override;
  bool IsReadOnly(std::string_view) override { return false; }
  bool IsWritable(std::string_view) override { return true; }
  FileTime GetFileTime(std::string_view path) override { return Exists(path) ? 1 : 0; }

  const std::vector<std::string>& folders() const { return folders_; }
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  bool IsRegisteredFolder(std::string_view folder) const;
  template <typename Take>
  void ForEachListed(std::string_view folder, Take take) const;

  std::vector<std::string> folders_;
  std::vector<std::string> names_;
  std::vector<std::string> paths_;
  std::unordered_set<std::string> pathKeys_;  // case-free keys of paths_, for Exists
};

}  // namespace caldrix
