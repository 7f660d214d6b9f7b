#pragma once

#include "persist/stdfilemgr.h"

namespace caldrix {

// An overlay folder that shadows the program folder: a request for a file under the program
// folder is answered from the same relative place inside the overlay folder. Every path it
// returns is the program-folder path, as if the file lay there. Paths outside the program
// folder get no answer (null, false, 0, nothing), except IsWritable, which does not object.
class RemapFileMgr : public StdFileMgr {
 public:
  // Both folders are full portable folders; a missing final "\" is added. Whether the
  // overlay folder exists is settled here, once: the stack is built at start-up, and a
  // missing overlay (the usual case) then costs no file-system calls on every lookup. An
  // overlay folder made while the program runs is used from the next start.
  RemapFileMgr(std::string_view overlayFolder, std::string_view programFolder);

  std::unique_ptr<DataStream> Open(std::string_view path, TextMode textMode,
                                   uint64_t limit = kWholeFile) override;
  std::unique_ptr<MappedFile> OpenMapped(std::string_view path) override;
  bool ExtractTo(std::string_view destination, std::string_view source, bool plain) override;
  bool Exists(std::string_view path) override;
  // A folder outside the program folder, or one missing from the overlay, lists nothing; an
  // empty folder lists the overlay's whole "data\" tree.
  void ListFilesContaining(std::string_view text, std::string_view folder,
                           std::vector<std::string>& list) override;
  void ListFilesOfKind(int32_t kind, std::string_view folder,
                       std::vector<std::string>& list) override;
  void ListSubFolders(std::string_view folder, std::vector<std::string>& list) override;
  // When `path` has a file in the overlay, `derived` becomes its overlay form.
  bool RedirectToOverlay(std::string_view path, std::string& derived) override;
  bool IsReadOnly(std::string_view path) override;
  bool IsWritable(std::string_view path) override;
  FileTime GetFileTime(std::string_view path) override;
  std::unique_ptr<MemStream> OpenTexFile(std::string_view path,
                                         uint64_t limit = kWholeFile) override;

  // The overlay path of a program-folder path, and back; empty when outside.
  std::string ToOverlay(std::string_view path) const;
  std::string FromOverlay(std::string_view path) const;

  const std::string& overlayFolder() const { return overlay_; }

 private:
  template <typename List>
  void MapBack(const List& scratch, std::vector<std::string>& list) const;
  // Lists the overlay's copy of `folder` (its whole "data\" tree when empty) through
  // `listIn`(overlay folder, scratch list, recursive) and maps the results back.
  template <typename ListIn>
  void ListFromOverlay(std::string_view folder, std::vector<std::string>& list, ListIn listIn);

  // The overlay path of `path` when the overlay folder exists; else empty.
  std::string ToPresentOverlay(std::string_view path) const;

  std::string overlay_;
  std::string program_;
  bool overlayPresent_ = false;
};

}  // namespace caldrix
