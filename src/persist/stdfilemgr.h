#pragma once

#include "persist/filemgr.h"

namespace caldrix {

class MemStream;

// The layer over loose files: answers for any full path, in practice the program folder and
// the user's folders. Also reads the ".tex" wrapper (a masked file behind one package entry
// header) as the plain file it wraps.
class StdFileMgr : public FileMgr {
 public:
  std::unique_ptr<DataStream> Open(std::string_view path, TextMode textMode,
                                   uint64_t limit = kWholeFile) override;
  std::unique_ptr<MappedFile> OpenMapped(std::string_view path) override;
  bool ExtractTo(std::string_view destination, std::string_view source, bool plain) override;
  bool CopyData(DataStream& destination, std::string_view path, bool& masked) override;
  bool Exists(std::string_view path) override;
  bool IsPackaged(std::string_view) override { return false; }
  bool IsTexFile(std::string_view path) override;
  // An empty folder lists the program's "data\" folder and everything below it; a folder is
  // listed without its sub-folders.
  void ListFilesContaining(std::string_view text, std::string_view folder,
                           std::vector<std::string>& list) override;
  void ListFilesOfKind(int32_t kind, std::string_view folder,
                       std::vector<std::string>& list) override;
  // Every folder below `folder`, depth first, each ending in "\".
  void ListSubFolders(std::string_view folder, std::vector<std::string>& list) override;
  std::string GetRealPath(std::string_view path) override;
  // The file exists and may not be written.
  bool IsReadOnly(std::string_view path) override;
  // An existing file we may write, or a missing one in a folder we may create files in. Asks
  // the system for access; creates nothing.
  bool IsWritable(std::string_view path) override;
  FileTime GetFileTime(std::string_view path) override;

  // Appends folder + name of every file whose name contains `text` (without case; empty
  // matches all); with `recursive`, sub-folders are walked as they are met.
  void ListFilesContainingIn(std::string_view text, std::string_view folder,
                             std::vector<std::string>& list, bool recursive);
  void ListFilesOfKindIn(int32_t kind, std::string_view folder, std::vector<std::string>& list,
                         bool recursive);
  // The unmasked content of a ".tex" wrapper (at most `limit` bytes), or null.
  virtual std::unique_ptr<MemStream> OpenTexFile(std::string_view path,
                                                 uint64_t limit = kWholeFile);

 protected:
  // The folder an empty folder argument stands for: the program's "data\" folder.
  static std::string LibraryFolder();
};

}  // namespace caldrix
