#pragma once

#include "persist/filemgr.h"
#include "persist/filestream.h"

namespace caldrix {

// One file held in a package, as its directory names it.
struct PackageEntry {
  std::string name;    // relative data path after prefix stripping
  std::string key;     // the name's case-free key; entries are sorted by it
  std::string folder;  // drive and folder of the name, ending in "\" (or empty)
  uint64_t offset = 0;
  uint32_t size = 0;
  uint32_t kind = 0;
  bool masked = false;
};

// The layer over one read-only ".dat" package: many data files in one file, each under its
// relative data path. The directory is read once by OpenPackage and searched by name without
// regard to case. The package stays open for the layer's lifetime; reads position its one
// stream, so calls must not overlap (use it from one thread).
class DataFileMgr : public FileMgr {
 public:
  DataFileMgr();
  ~DataFileMgr() override;

  // Reads the directory of the package at `path` (a data path). `prefixes`, when given, are
  // folder prefixes of which the first that a stored name begins with is cut from it, so
  // that overlay files stored under their overlay paths serve the plain data paths.
  //
  // A package whose header is wrong (tag, version, an entry count that cannot fit in the
  // file) keeps no entries. A damaged entry (truncated, a tag, kind or name length outside the
  // format, data past the end of the file) ends the walk: the entries before it are kept.
  // Both are said in one log line and answer false.
  bool OpenPackage(std::string_view path, const std::vector<std::string>* prefixes = nullptr);
  // The same over a package already held in `stream` (in memory, say), which the layer keeps
  // and reads from; `path` names it in messages. Such a package has no file to map.
  bool OpenPackage(std::unique_ptr<DataStream> stream, std::string_view path,
                   const std::vector<std::string>* prefixes = nullptr);

  // The entry of a path (full or relative, any letter case), or null.
  const PackageEntry* FindEntry(std::string_view path) const;

  std::unique_ptr<DataStream> Open(std::string_view path, TextMode textMode,
                                   uint64_t limit = kWholeFile) override;
  // A view of the whole package; the entry's bytes are not unmasked.
  std::unique_ptr<MappedFile> OpenMapped(std::string_view path) override;
  bool ExtractTo(std::string_view destination, std::string_view source, bool plain) override;
  bool CopyData(DataStream& destination, std::string_view path, bool& masked) override;
  bool Exists(std::string_view path) override { return FindEntry(path) != nullptr; }
  bool IsPackaged(std::string_view path) override { return FindEntry(path) != nullptr; }
  bool IsTexFile(std::string_view path) override;
  // Only files directly in `folder` (all files for an empty folder); nothing for a folder
  // outside the package's root folder.
  void ListFilesContaining(std::string_view text, std::string_view folder,
                           std::vector<std::string>& list) override;
  void ListFilesOfKind(int32_t kind, std::string_view folder,
                       std::vector<std::string>& list) override;
  void ListSubFolders(std::string_view, std::vector<std::string>&) override {}
  bool IsReadOnly(std::string_view path) override { return FindEntry(path) != nullptr; }
  // The layer does not object; the stack refuses packaged files itself.
  bool IsWritable(std::string_view) override { return true; }
  FileTime GetFileTime(std::string_view) override { return 0; }

  const std::string& packagePath() const { return packagePath_; }
  const std::string& rootFolder() const { return rootFolder_; }
  const std::vector<PackageEntry>& entries() const { return entries_; }
  bool alternativeKey() const { return alternativeKey_; }

 private:
  // Reads an entry's stored bytes; false on a short read.
  bool ReadStored(const PackageEntry& entry, uint64_t count, std::string& bytes);
  // True when the relative folder lies outside the root folder, so no entry can be in it.
  bool OutsideRoot(const std::string& relativeFolder) const;
  template <typename Take>
  void ForEachListed(std::string_view folder, Take take);

  std::string packagePath_;
  std::string rootFolder_;
  std::unique_ptr<DataStream> stream_;  // never null
  std::vector<PackageEntry> entries_;
  bool alternativeKey_ = false;
  bool fromFile_ = false;  // the package was read from its file, which may then be mapped
};

}  // namespace caldrix
