#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persist/filemgr.h"
#include "platform/files.h"

// File access shared by the layers of the data-file stack. Everything here is quiet: a
// missing file is an ordinary answer for a layer, so nothing is logged.

namespace caldrix::detail {

// The native path of a data path (made full first); nothing when it cannot exist here.
// `kind`, when given, receives what stands there (mostly from cached folder listings, so
// asking costs no system call).
std::optional<std::filesystem::path> NativeDataPath(std::string_view path,
                                                    platform::PathKind* kind = nullptr);

// What stands at a data path (made full first), as NativeDataPath's `kind` tells it.
platform::PathKind DataPathKind(std::string_view path);

// The native file of a data path when it is an existing regular file.
std::optional<std::filesystem::path> ExistingDataFile(std::string_view path);

// Reads up to `count` bytes from `offset`; false when the file cannot be opened or is not a
// regular file (never waiting for a pipe or reading a device). `bytes` holds what was read
// (fewer bytes at the end of the file).
bool ReadFileBytes(const std::filesystem::path& file, uint64_t offset, uint64_t count,
                   std::string& bytes);

// The last-write time of a regular file; 0 when it has none.
FileTime FileTimeOf(const std::filesystem::path& file);

// The file is there and its owner may not write it (what Windows calls read-only).
bool IsReadOnlyFile(const std::filesystem::path& file);

// Writes a data file as a whole (missing folders made first); the target is replaced only
// once every byte is on the disk.
bool WriteDataFile(std::string_view destination, std::string_view bytes);

struct FolderItem {
  std::string name;
  bool isFolder = false;
};
// The files and sub-folders of a folder, ordered by name without regard to case, so that
// listings are the same on every machine; empty when the folder cannot be read.
std::vector<FolderItem> ListFolder(const std::filesystem::path& folder);

// True when `part` occurs in `text`, compared without regard to case; an empty part always.
bool ContainsNoCase(std::string_view text, std::string_view part);

// The longest prefix of `path` that equals `prefix` without regard to case, in bytes of
// `path`; npos when `path` does not begin with it.
size_t PrefixLengthNoCase(std::string_view path, std::string_view prefix);

// Ordering for maps keyed by data paths compared without case.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

}  // namespace caldrix::detail
