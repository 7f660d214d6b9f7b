#pragma once

#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "persist/filemgr.h"

namespace caldrix {

class DynFileMgr;

namespace detail {
struct NoCaseLess;
}

// The path remap table that the design reader loads for designs written before the library
// was renamed.
inline constexpr std::string_view kPre2025RemapTable = "data\\default\\import_pre2025.txt";

// The one entry through which data files are read: an ordered stack of layers in which a
// lookup takes the first layer that answers and a listing collects from all of them. Callers
// pass data paths (relative to the program folder, "Custom Data\..." or absolute, any letter
// case) and never learn which layer answered. The order, which is also the priority of every
// first-answer rule:
//   1. four overlay folders ("data\_orvek\...\it\") shadowing the program folder;
//   2. the loose files under the program folder (and any other full path);
//   3. the ".dat" packages of the program's "data\" folder whose names begin with "_", which
//      may store overlay files under their overlay paths;
//   4. the other ".dat" packages there;
//   5. the registered virtual names;
//   6. the packages of open designs, in the order they were mounted.
// Listings return duplicates when several layers hold a file. Use from the user-interface
// thread only: no layer takes locks.
class SuperFileMgr : public FileMgr {
 public:
  // Builds the stack over the program folder as it stands now. Packages are found in the
  // program folder's "data\" (never the current folder) and kept in name order within each
  // group; a package that fails to open stays in the stack with the entries it read.
  SuperFileMgr();
  ~SuperFileMgr() override;
  SuperFileMgr(const SuperFileMgr&) = delete;
  SuperFileMgr& operator=(const SuperFileMgr&) = delete;

  std::unique_ptr<DataStream> Open(std::string_view path, TextMode textMode,
                                   uint64_t limit = kWholeFile) override;
  std::unique_ptr<MappedFile> OpenMapped(std::string_view path) override;
  // Logs "Copy successful" or "Copy failed"; the same path in other letter case is true at
  // once and copies nothing.
  bool ExtractTo(std::string_view destination, std::string_view source, bool plain) override;
  // Logs "CopyData failed" for a missing file, except previews and ".inf" files, which are
  // often missing by design.
  bool CopyData(DataStream& destination, std::string_view path, bool& masked) override;
  // These three cut a resource suffix ("*..." or "|...") first.
  bool Exists(std::string_view path) override;
  bool IsPackaged(std::string_view path) override;
  bool IsTexFile(std::string_view path) override;
  void ListFilesContaining(std::string_view text, std::string_view folder,
                           std::vector<std::string>& list) override;
  void ListFilesOfKind(int32_t kind, std::string_view folder,
                       std::vector<std::string>& list) override;
  void ListSubFolders(std::string_view folder, std::vector<std::string>& list) override;
  // For a ".tex" path, the path with the extension of the file it wraps; any other path comes
  // back exactly as given.
  std::string GetRealPath(std::string_view path) override;
  bool RedirectToOverlay(std::string_view path, std::string& derived) override;
  // A packaged file is read-only and not writable, whatever the folders say.
  bool IsReadOnly(std::string_view path) override;
  bool IsWritable(std::string_view path) override;
  FileTime GetFileTime(std::string_view path) override;

  // Adds the lines of a remap table file ("old path<tab>new path", read through the stack) to
  // the table; a later line for the same old path wins. An empty path empties the table; a
  // missing file changes nothing.
  void LoadPathRemapTable(std::string_view path);
  // The new path for an old data path (compared in its relative form, without case).
  std::optional<std::string> FindRemappedPath(std::string_view path) const;

  // True when file `a` is newer than file `b`. A file without a time counts as older than
  // everything; a packaged file is newer only than a file without a time.
  bool IsDataFileNewer(std::string_view a, std::string_view b);

  // Developer mode keeps a record of every data file opened, for the used-files command.
  void SetDeveloperMode(bool on) { developerMode_ = on; }
  bool developerMode() const { return developerMode_; }
  // Records a path in developer mode (the texture loader records the tinted names it builds,
  // since no layer opens them); does nothing otherwise.
  void RecordUsedFile(std::string_view path);
  // Appends the full paths of the recorded files, leaving out the program's own folders
  // (previews, defaults, shaders, interface files ...) and the user's custom data.
  void ListUsedDataFiles(std::vector<std::string>& list) const;

  // Appends the package carried by an open design (already extracted to `path`). False when
  // it cannot be read; true (with nothing added) when that package is already mounted.
  bool MountDesignPackage(std::string_view path);
  // Removes the layers that go when the open design is closed.
  void DropClosingLayers();

  // The layer of registered virtual names.
  DynFileMgr& virtualNames() { return *virtualNames_; }
  const std::vector<std::unique_ptr<FileMgr>>& layers() const { return layers_; }

 private:
  using PathMap = std::map<std::string, std::string, detail::NoCaseLess>;

  // Asks every layer about the path (resource suffix cut, made full) until one says yes.
  // `packagesAnswer`: for the library packages the question means "holds an entry", which
  // the package index answers for all of them at once.
  bool AnyLayerAnswers(bool (FileMgr::*question)(std::string_view), std::string_view path,
                       bool packagesAnswer = false);
  // Rebuilds the index over the library packages (those opened at construction).
  void IndexPackages();
  // The key a package finds the entry of a full data path by.
  static std::string PackageKey(std::string_view full);
  // The first library package holding an entry of that key, or null.
  const FileMgr* FirstPackageHolding(const std::string& key) const;
  // How far a lookup that takes the first answer has come through the library packages.
  struct PackageWalk {
    const FileMgr* holder = nullptr;  // the first package holding the path
    bool looked = false;              // holder is known (looked up when a package is met)
    bool reached = false;             // the holder, or a layer after it, was met
  };
  // True when a first-answer lookup of `full` may pass over `layer`: a library package
  // before the first one holding the path would answer nothing.
  bool PassesOver(const FileMgr* layer, std::string_view full, PackageWalk& walk) const;
  // True when the layer is one of the indexed library packages, which are only asked
  // from the first one holding the path on.
  bool IsIndexed(const FileMgr* layer) const { return indexed_.count(layer) != 0; }

  std::vector<std::unique_ptr<FileMgr>> layers_;
  // A lookup that asked each package by binary search cost more than the rest of the stack
  // together; one hash probe over all of them answers whether any holds a path.
  std::unordered_map<std::string, const FileMgr*> packageIndex_;
  std::unordered_set<const FileMgr*> indexed_;
  std::unique_ptr<PathMap> remapTable_;
  DynFileMgr* virtualNames_ = nullptr;
  std::unique_ptr<PathMap> usedFiles_;
  bool developerMode_ = false;
};

// The program's stack: the application creates it at start-up and installs it here (not
// owned; null uninstalls).
void SetSuperFileMgr(SuperFileMgr* manager);
SuperFileMgr* GetSuperFileMgr();

}  // namespace caldrix
