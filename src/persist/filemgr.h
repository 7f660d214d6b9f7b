#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "persist/datastream.h"
#include "platform/files.h"

// One layer of the data-file stack. Paths are portable full paths (datapaths.h): the stack
// hands every layer the absolute form and each layer compares them without regard to case.
// Lists are appended to and never cleared. No layer takes locks: use the stack from the
// user-interface thread.

namespace caldrix {

// A read-only view of one data file: `dataSize` bytes at `dataOffset` inside a mapping of the
// file that holds them (a plain file, or a whole package). Unmapped when destroyed.
class MappedFile {
 public:
  MappedFile(platform::MappedFile view, uint64_t dataOffset, uint64_t dataSize)
      : view_(std::move(view)), dataOffset_(dataOffset), dataSize_(dataSize) {}

  uint64_t dataOffset() const { return dataOffset_; }
  uint64_t dataSize() const { return dataSize_; }
  // The whole mapping; the file's bytes begin at dataOffset().
  const uint8_t* view() const { return view_.data(); }
  // The file's own bytes (still masked when the file is stored masked).
  std::string_view bytes() const {
    return view_.view().substr(static_cast<size_t>(dataOffset_), static_cast<size_t>(dataSize_));
  }

 private:
  platform::MappedFile view_;
  uint64_t dataOffset_ = 0;
  uint64_t dataSize_ = 0;
};

// Last-write time as a count of 100-nanosecond units since 1601-01-01 UTC; 0 when unknown.
using FileTime = uint64_t;

inline constexpr uint64_t kWholeFile = ~0ull;

class FileMgr {
 public:
  virtual ~FileMgr();

  // A new stream holding the file's bytes (at most `limit` of them), positioned at 0; with
  // TextMode::kDetect the byte-order mark settles the mode (kAnsi without one). Null when this
  // layer does not have the file.
  virtual std::unique_ptr<DataStream> Open(std::string_view path, TextMode textMode,
                                           uint64_t limit = kWholeFile) = 0;
  virtual std::unique_ptr<MappedFile> OpenMapped(std::string_view path) = 0;
  // Copies the file at `source` to `destination` (created with its folders). `plain` asks for
  // the unmasked bytes of a masked file; otherwise a masked file becomes a ".tex" wrapper.
  virtual bool ExtractTo(std::string_view destination, std::string_view source, bool plain) = 0;
  // Appends the file's bytes in their stored form; `masked` tells whether they are masked.
  virtual bool CopyData(DataStream& destination, std::string_view path, bool& masked) = 0;
  virtual bool Exists(std::string_view path) = 0;
  // The file lives inside a data package.
  virtual bool IsPackaged(std::string_view path) = 0;
  // The file's bytes are stored masked.
  virtual bool IsTexFile(std::string_view path) = 0;
  // Listings of one folder (a full folder path ending in "\"; empty for the whole library).
  virtual void ListFilesContaining(std::string_view text, std::string_view folder,
                                   std::vector<std::string>& list) = 0;
  virtual void ListFilesOfKind(int32_t kind, std::string_view folder,
                               std::vector<std::string>& list) = 0;
  virtual void ListSubFolders(std::string_view folder, std::vector<std::string>& list) = 0;
  // This layer is the package of an open design.
  virtual bool IsDesignPackage() const { return false; }
  // The layer goes when the open design is closed.
  virtual bool IsDroppedOnClose() const { return false; }
  // For a ".tex" wrapper: the path with the extension of the file it wraps; else empty.
  virtual std::string GetRealPath(std::string_view path);
  // When `path` is served from an overlay, turns `derived` into its overlay form.
  virtual bool RedirectToOverlay(std::string_view path, std::string& derived);
  virtual bool IsReadOnly(std::string_view path) = 0;
  virtual bool IsWritable(std::string_view path) = 0;
  virtual FileTime GetFileTime(std::string_view path) = 0;
};

}  // namespace caldrix
