#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

class DataStream;
class FileStream;
class PersistStream;
class SuperFileMgr;

// Writes a 3D model (".cxm") into `out` in its file form, passing `design` on to the
// writers of its materials so that their own custom files join the package. False when the
// model cannot be written. Installed by the models subsystem; without it a model file is
// packed as the bytes it has on disk.
using ModelStreamWriter =
    std::function<bool(std::string_view modelPath, DataStream& out, PersistStream& design)>;
void SetModelStreamWriter(ModelStreamWriter writer);

// "Custom Data\scene\custom" + `id` + ".dat" when `id` is 1 to 20 decimal digits; empty
// otherwise. The only form in which a design may name its package: the name from a file is
// never used as a path, it is rebuilt from its digits.
std::string DesignPackagePath(std::string_view id);
// The digits of a stored package path ("Custom Data\scene\custom<digits>.dat", any case);
// empty when the path has any other form.
std::string DesignPackageId(std::string_view storedPath);
// True when `path`, made full and with "." and ".." resolved (".." is refused outright),
// names a file inside the user's "Custom Data" folder, also after following links.
bool IsSafeCustomDataFile(std::string_view path);
// A new package id for a save: 64 random bits as decimal digits, never the id of a package
// that is mounted or lies in "Custom Data\scene\".
std::string NewDesignPackageId();

// The user's own files that a design uses, appended to the design file when it is saved
// with packing on, and extracted to "Custom Data\scene\custom<id>.dat" and mounted as a
// layer of the data-file stack when the design is opened. Lives for one save or one open.
//
// Package (offsets from the first byte of its header, which is also the first byte of the
// extracted file): the line "CustomDataPath=<package path>" in the design's encoding, a
// 12-byte header ("!!!!", version 100, entry count), per entry a 16-byte masked header (and
// in a package of 0xFFEFFFFF bytes or more a 64-bit offset) and its masked name, then the
// data of every entry. UI thread only.
class CustomDataPackage {
 public:
  static constexpr uint32_t kVersion = 100;
  static constexpr uint64_t kLargePackage = 0xFFEFFFFFull;
  // Extracted packages older than this (seconds) are removed when a design with a package
  // is opened.
  static constexpr int64_t kStaleSeconds = 864000;

  struct Entry {
    std::string name;     // the name inside the package
    uint64_t offset = 0;  // in the scratch file
    uint32_t size = 0;
    uint32_t kind = 2;  // 0 resource information (".inf"), 2 anything else
    bool masked = false;
  };

  CustomDataPackage();
  ~CustomDataPackage();
  CustomDataPackage(const CustomDataPackage&) = delete;
  CustomDataPackage& operator=(const CustomDataPackage&) = delete;

  // Packs the files of the stream's custom-file map and appends the package to the design
  // stream at its position. An empty map appends nothing (true). Models go first (their
  // materials may add files); a file whose path is not safely inside the user's custom data
  // folder, or that exists but cannot be read, is left out and listed in skipped(); a
  // missing preview or ".inf" companion is passed over silently. False when the package
  // cannot be written (scratch file, a model, a short write).
  bool Write(PersistStream& design);
  // Writes the package line, headers, names and data to the design stream.
  bool Append(PersistStream& design);
  // Extracts the package found at `offset` of an opened design into the user's
  // "Custom Data\scene\" folder. The stored package path only names an id: the file is
  // always "Custom Data\scene\custom<digits>.dat", anything else is refused. A package that
  // is already mounted is used as it is and never overwritten; a package whose header is not
  // one this program writes is not extracted. True when the package file is there and its
  // directory reads.
  bool Open(PersistStream& design, uint64_t offset);
  // Removes extracted packages older than ten days from "Custom Data\scene\".
  static void DeleteOldFiles();

  const std::vector<Entry>& entries() const { return entries_; }
  const std::vector<std::string>& skipped() const { return skipped_; }
  // The package path Open extracted to (full form), or empty.
  const std::string& extractedPath() const { return extractedPath_; }

 private:
  bool AddFile(const std::string& key, const std::string& source, const std::string& name,
               bool model, PersistStream& design);
  void CloseScratch();

  std::string scratchPath_;
  std::unique_ptr<FileStream> scratch_;
  std::vector<Entry> entries_;
  std::vector<std::string> skipped_;
  std::string extractedPath_;
};

// Connects persist streams to the data-file stack: design packages named in a design are
// mounted through `files` (only packages at their one safe place), and ".tex" names find
// their real files. Null removes the connection.
void InstallCustomDataHooks(SuperFileMgr* files);

}  // namespace caldrix
