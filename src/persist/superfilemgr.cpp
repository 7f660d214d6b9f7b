/*
 * Reads data files through an ordered stack of layers, built once in the constructor and later
 * changed only by mounting and dropping design packages. A caller's path is made full first; a
 * lookup then walks the layers until one answers, while listings hand every layer the same output
 * list. The library packages also share one hash index, which lets a lookup skip those that cannot
 * hold the path. That index stores raw pointers into the stack, so it has to be rebuilt whenever
 * an indexed layer goes. Opened files are recorded in developer mode, and a remap table translates
 * old paths on request.
 */
#include "persist/superfilemgr.h"

#include <algorithm>
#include <atomic>

#include "foundation/log.h"
#include "persist/datafilemgr.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/dynfilemgr.h"
#include "persist/filelayerio.h"
#include "persist/nativepath.h"
#include "persist/remapfilemgr.h"
#include "persist/scenefilemgr.h"
#include "persist/stdfilemgr.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// Relative to the program folder, separated by commas, each ending in a backslash because file
// names are appended directly. Their order here is their priority in the stack.
constexpr std::string_view kOverlayFolders =
    "data\\_orvek\\common\\it\\,data\\_orvek\\photo\\it\\,data\\_orvek\\pool\\it\\,"
    "data\\_orvek\\qd\\it\\";

// Remap table lines are read in pieces of this many characters.
constexpr size_t kRemapLineCapacity = 520;

// Only the pointer is atomic; the manager behind it is not locked by this.
std::atomic<SuperFileMgr*> installed{nullptr};

// Splits the list at its commas and drops empty pieces. For "a\,b\" the comma at 2 yields "a\" and
// start becomes 3; no further comma is found, so the end (5) stands in, "b\" is added, and start
// becomes 6, which ends the loop.
std::vector<std::string> OverlayFolders() {
  std::vector<std::string> folders;
  size_t start = 0;
  while (start <= kOverlayFolders.size()) {
    size_t comma = kOverlayFolders.find(',', start);
    if (comma == std::string_view::npos) comma = kOverlayFolders.size();
    if (comma > start) folders.emplace_back(kOverlayFolders.substr(start, comma - start));
    start = comma + 1;
  }
  return folders;
}

// The names of the ".dat" files in the program's data folder, in name order.
std::vector<std::string> ListPackages(const std::string& programFolder) {
  // With no program folder the path below would be just "data", relative to nothing certain, so no
  // packages are reported.
  std::vector<std::string> names;
  if (programFolder.empty()) return names;
  std::optional<std::filesystem::path> native = detail::NativeDataPath(programFolder + "data");
  if (!native) return names;
  for (const detail::FolderItem& item : detail::ListFolder(*native)) {
    if (!item.isFolder && platform::EqualsNoCase(SplitPath(item.name).extension, ".dat"))
      names.push_back(item.name);
  }
  return names;
}

// Path preparation for the existence questions: without a resource suffix, made full.
std::string FullFilePath(std::string_view path) {
  return path.empty() ? std::string() : GetFullDataPath(SplitResourcePath(path));
}

// A listing folder made full and ending in "\"; empty stays empty (the whole library).
std::string ListingFolder(std::string_view folder) {
  if (folder.empty()) return {};
  std::string text(folder);
  if (text.back() != '\\' && text.back() != '/') text.push_back('\\');
  return GetFullFolderOfPath(text);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// The order of the push_back calls is the lookup priority, so moving one changes which copy of a
// file wins. The index is built last, once the packages have read their entries.
SuperFileMgr::SuperFileMgr()
    : remapTable_(std::make_unique<PathMap>()), usedFiles_(std::make_unique<PathMap>()) {
  const std::string program = GetProgramFolder();
  const std::vector<std::string> overlays = OverlayFolders();
  for (const std::string& overlay : overlays)
    layers_.push_back(std::make_unique<RemapFileMgr>(program + overlay, program));
  layers_.push_back(std::make_unique<StdFileMgr>());

  // Overlay packages first, so that they come before every other package.
  std::vector<std::string> packages = ListPackages(program);
  // The partition must be stable to keep name order inside both groups: "_a", "b", "_c", "d"
  // becomes "_a", "_c", "b", "d".
  std::stable_partition(packages.begin(), packages.end(),
                        [](const std::string& name) { return name.front() == '_'; });
  for (const std::string& name : packages) {
    auto package = std::make_unique<DataFileMgr>();
    package->OpenPackage(program + "data\\" + name, name.front() == '_' ? &overlays : nullptr);
    layers_.push_back(std::move(package));
  }

  auto virtualNames = std::make_unique<DynFileMgr>();
  // The raw pointer is taken before ownership moves into the stack; it stays valid because
  // DropClosingLayers spares this layer.
  virtualNames_ = virtualNames.get();
  layers_.push_back(std::move(virtualNames));
  IndexPackages();
}

// Walks the packages in stack order, and try_emplace keeps the first one seen for a key, so the
// index follows the stack's priority. Design packages are left out, as they come and go with
// designs, and are asked directly instead.
void SuperFileMgr::IndexPackages() {
  packageIndex_.clear();
  indexed_.clear();
  for (const auto& layer : layers_) {
    const auto* package = dynamic_cast<const DataFileMgr*>(layer.get());
    if (!package || layer->IsDesignPackage()) continue;
    // A package without entries is registered too, so lookups pass over it rather than asking it
    // in vain.
    indexed_.insert(package);
    for (const PackageEntry& entry : package->entries())
      packageIndex_.try_emplace(entry.key, package);
  }
}

// Has to yield the same form as the entry keys put into the index, or packaged files would not be
// found.
std::string SuperFileMgr::PackageKey(std::string_view full) {
  return platform::NoCaseKey(MakeRelativeDataPath(full));
}

// With packages A, B and C and the path first held by B, A is passed over, B is asked, and C is
// asked too if B fails to deliver. If no package holds the path, all indexed ones are passed over.
// The index is probed once per walk, and not at all when an earlier layer answers.
bool SuperFileMgr::PassesOver(const FileMgr* layer, std::string_view full,
                              PackageWalk& walk) const {
  if (walk.reached || !IsIndexed(layer)) return false;
  if (!walk.looked) {
    walk.holder = FirstPackageHolding(PackageKey(full));
    walk.looked = true;
  }
  walk.reached = layer == walk.holder;
  return !walk.reached;
}

const FileMgr* SuperFileMgr::FirstPackageHolding(const std::string& key) const {
  if (packageIndex_.empty()) return nullptr;
  auto found = packageIndex_.find(key);
  return found == packageIndex_.end() ? nullptr : found->second;
}

// Defined here because destroying the maps needs the complete comparator type, which the header
// only declares.
SuperFileMgr::~SuperFileMgr() = default;

std::unique_ptr<DataStream> SuperFileMgr::Open(std::string_view path, TextMode textMode,
                                               uint64_t limit) {
  if (path.empty()) return nullptr;
  std::string full = GetFullDataPath(path);
  if (full.empty()) return nullptr;
  PackageWalk walk;
  for (const auto& layer : layers_) {
    if (PassesOver(layer.get(), full, walk)) continue;
    if (std::unique_ptr<DataStream> stream = layer->Open(full, textMode, limit)) {
      // Recorded only once a layer has delivered, so failed attempts leave no trace in the
      // used-files list.
      RecordUsedFile(full);
      return stream;
    }
  }
  return nullptr;
}

std::unique_ptr<MappedFile> SuperFileMgr::OpenMapped(std::string_view path) {
  if (path.empty()) return nullptr;
  std::string full = GetFullDataPath(path);
  if (full.empty()) return nullptr;
  // A fresh walk for each lookup: its state belongs to one path and one pass through the layers.
  PackageWalk walk;
  for (const auto& layer : layers_) {
    if (PassesOver(layer.get(), full, walk)) continue;
    if (std::unique_ptr<MappedFile> mapped = layer->OpenMapped(full)) {
      RecordUsedFile(full);
      return mapped;
    }
  }
  return nullptr;
}

bool SuperFileMgr::ExtractTo(std::string_view destination, std::string_view source, bool plain) {
  if (destination.empty() || source.empty()) return false;
  std::string to = GetFullDataPath(destination);
  std::string from = GetFullDataPath(source);
  if (to.empty() || from.empty()) return false;
  // Compared after both are made full, so a relative and an absolute spelling of one file also
  // count as the same.
  if (platform::EqualsNoCase(to, from)) return true;
  for (const auto& layer : layers_) {
    if (layer->ExtractTo(to, from, plain)) {
      LogMessage("Copy successful: '%s' to '%s'", NativeDisplayPath(from).c_str(),
                 NativeDisplayPath(to).c_str());
      return true;
    }
  }
  LogMessage("Copy failed: '%s' to '%s'", NativeDisplayPath(from).c_str(),
             NativeDisplayPath(to).c_str());
  return false;
}

bool SuperFileMgr::CopyData(DataStream& destination, std::string_view path, bool& masked) {
  // Cleared first, so the caller gets a defined value on the early failures too.
  masked = false;
  if (path.empty()) return false;
  std::string full = GetFullDataPath(path);
  if (!full.empty()) {
    for (const auto& layer : layers_) {
      if (layer->CopyData(destination, full, masked)) return true;
    }
  }
  // If the path could not be made full, the path as given is used for the test and the message.
  PathParts parts = SplitPath(full.empty() ? path : std::string_view(full));
  if (!StartsWithNoCase(parts.name, "preview_") && !platform::EqualsNoCase(parts.extension, ".inf"))
    LogMessage("CopyData failed: '%s'", NativeDisplayPath(full.empty() ? path : full).c_str());
  return false;
}

// The member pointer still calls each layer's own override. Pass packagesAnswer only for questions
// where holding an entry means yes; then the layers outside the index are asked one by one and a
// single probe settles the library packages.
bool SuperFileMgr::AnyLayerAnswers(bool (FileMgr::*question)(std::string_view),
                                   std::string_view path, bool packagesAnswer) {
  std::string full = FullFilePath(path);
  if (full.empty()) return false;
  if (!packagesAnswer || indexed_.empty()) {
    return std::any_of(layers_.begin(), layers_.end(),
                       [&](const auto& layer) { return (layer.get()->*question)(full); });
  }
  // The questions have no side effects, so asking the packages together changes no answer.
  return std::any_of(layers_.begin(), layers_.end(),
                     [&](const auto& layer) {
                       return !IsIndexed(layer.get()) && (layer.get()->*question)(full);
                     }) ||
         FirstPackageHolding(PackageKey(full)) != nullptr;
}

bool SuperFileMgr::Exists(std::string_view path) {
  return AnyLayerAnswers(&FileMgr::Exists, path, true);
}

bool SuperFileMgr::IsPackaged(std::string_view path) {
  return AnyLayerAnswers(&FileMgr::IsPackaged, path, true);
}

bool SuperFileMgr::IsTexFile(std::string_view path) {
  // Holding an entry does not tell whether the file is a ".tex" wrapper, so the index cannot
  // answer and every layer may be asked.
  return AnyLayerAnswers(&FileMgr::IsTexFile, path);
}

void SuperFileMgr::ListFilesContaining(std::string_view text, std::string_view folder,
                                       std::vector<std::string>& list) {
  std::string full = ListingFolder(folder);
  for (const auto& layer : layers_) layer->ListFilesContaining(text, full, list);
}

void SuperFileMgr::ListFilesOfKind(int32_t kind, std::string_view folder,
                                   std::vector<std::string>& list) {
  std::string full = ListingFolder(folder);
  for (const auto& layer : layers_) layer->ListFilesOfKind(kind, full, list);
}

void SuperFileMgr::ListSubFolders(std::string_view folder, std::vector<std::string>& list) {
  std::string full = ListingFolder(folder);
  for (const auto& layer : layers_) layer->ListSubFolders(full, list);
}

std::string SuperFileMgr::GetRealPath(std::string_view path) {
  std::string full = GetFullDataPath(path);
  if (IsTexPath(full)) {
    for (const auto& layer : layers_) {
      std::string real = layer->GetRealPath(full);
      // An empty result means the layer does not know the file, and the next one is tried.
      if (!real.empty()) return real;
    }
  }
  return std::string(path);
}

bool SuperFileMgr::RedirectToOverlay(std::string_view path, std::string& derived) {
  if (path.empty()) return false;
  std::string full = GetFullDataPath(path);
  if (full.empty()) return false;
  return std::any_of(layers_.begin(), layers_.end(),
                     [&](const auto& layer) { return layer->RedirectToOverlay(full, derived); });
}

bool SuperFileMgr::IsReadOnly(std::string_view path) {
  std::string full = FullFilePath(path);
  if (full.empty()) return false;
  return IsPackaged(full) || AnyLayerAnswers(&FileMgr::IsReadOnly, full, true);
}

bool SuperFileMgr::IsWritable(std::string_view path) {
  std::string full = FullFilePath(path);
  if (full.empty()) return false;
  if (IsPackaged(full)) return false;
  // Unlike the other questions this needs every layer to agree; a single no makes the path
  // unwritable.
  return std::all_of(layers_.begin(), layers_.end(),
                     [&](const auto& layer) { return layer->IsWritable(full); });
}

FileTime SuperFileMgr::GetFileTime(std::string_view path) {
  std::string full = GetFullDataPath(path);
  if (full.empty()) return 0;
  for (const auto& layer : layers_) {
    // Zero stands for "no time", so the walk goes on until a layer gives a real one.
    if (FileTime time = layer->GetFileTime(full)) return time;
  }
  return 0;
}

void SuperFileMgr::LoadPathRemapTable(std::string_view path) {
  if (path.empty()) {
    remapTable_->clear();
    return;
  }
  // Read through this same stack, so an overlay or a package can supply the table, and developer
  // mode records it as used.
  std::unique_ptr<DataStream> stream = Open(path, TextMode::kDetect);
  if (!stream) return;
  const uint64_t size = stream->Size();
  std::string line;
  while (stream->Tell() < size) {
    uint64_t before = stream->Tell();
    stream->ReadLine(line, kRemapLineCapacity);
    // A read that does not advance would otherwise repeat forever.
    if (stream->Tell() == before) break;
    // The old path runs from the first non-blank to the next tab and may contain spaces; blanks
    // after that tab are skipped. In "  old a.bmp", two tabs, a space and "new b.bmp", start is 2,
    // tab 11 and valueStart 14. Lines without a tab or without a new path are ignored.
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    size_t tab = line.find('\t', start);
    if (tab == std::string::npos || tab == start) continue;
    size_t valueStart = tab;
    while (valueStart < line.size() && IsBlank(line[valueStart])) ++valueStart;
    if (valueStart == line.size()) continue;
    (*remapTable_)[line.substr(start, tab - start)] = line.substr(valueStart);
  }
}

std::optional<std::string> SuperFileMgr::FindRemappedPath(std::string_view path) const {
  if (path.empty()) return std::nullopt;
  // Only the path asked for is made relative; table keys stay as written, so the table should list
  // old paths in relative form.
  auto it = remapTable_->find(MakeRelativeDataPath(path));
  if (it == remapTable_->end()) return std::nullopt;
  return it->second;
}

bool SuperFileMgr::IsDataFileNewer(std::string_view a, std::string_view b) {
  std::string fullA = FullFilePath(a);
  std::string fullB = FullFilePath(b);
  FileTime timeA = GetFileTime(fullA);
  if (timeA == 0) {
    if (!IsPackaged(fullA)) return false;
    // The smallest time above zero: enough to pass the test against a file without a time, yet
    // older than any ordinary time.
    timeA = 1;
  }
  FileTime timeB = GetFileTime(fullB);
  if (timeB == 0) return true;
  // The comparison is signed, so a value with its top bit set would count as older than zero.
  return static_cast<int64_t>(timeA) > static_cast<int64_t>(timeB);
}

void SuperFileMgr::RecordUsedFile(std::string_view path) {
  if (!developerMode_) return;
  std::string lower = platform::ToLowerCase(GetFullDataPath(path));
  if (lower.empty()) return;
  // The lower-case path is both key and value, and emplace ignores a path already recorded, so
  // each file appears once.
  usedFiles_->emplace(lower, lower);
}

void SuperFileMgr::ListUsedDataFiles(std::vector<std::string>& list) const {
  static constexpr std::string_view kOwnFolders[] = {
      "\\preview\\", "\\default\\", "\\shader\\", "\\envmap\\",   "\\effect\\",
      "\\ui\\",      "\\shape\\",   "\\logo\\",   "\\wildlife\\", "\\custom data\\"};
  for (const auto& entry : *usedFiles_) {
    const std::string& recorded = entry.second;
    bool own =
        std::any_of(std::begin(kOwnFolders), std::end(kOwnFolders),
                    [&](std::string_view part) { return detail::ContainsNoCase(recorded, part); });
    if (!own) list.push_back(GetFullDataPath(recorded));
  }
}

bool SuperFileMgr::MountDesignPackage(std::string_view path) {
  std::string full = GetFullDataPath(path);
  if (full.empty()) return false;
  for (const auto& layer : layers_) {
    if (!layer->IsDesignPackage()) continue;
    const auto* package = dynamic_cast<const DataFileMgr*>(layer.get());
    if (package && platform::EqualsNoCase(package->packagePath(), full)) return true;
  }
  auto package = std::make_unique<SceneFileMgr>();
  // On failure the new package is destroyed here and the stack stays as it was.
  if (!package->OpenPackage(full)) return false;
  // Added at the end, so a design's package cannot hide a library file of the same path. It is not
  // indexed, so lookups that get this far ask it directly.
  layers_.push_back(std::move(package));
  return true;
}

void SuperFileMgr::DropClosingLayers() {
  bool indexedDropped = false;
  for (auto it = layers_.begin(); it != layers_.end();) {
    if ((*it)->IsDroppedOnClose() && it->get() != virtualNames_) {
      // Must be noted before the erase, which destroys the layer.
      indexedDropped = indexedDropped || IsIndexed(it->get());
      it = layers_.erase(it);
    } else {
      ++it;
    }
  }
  // Without the rebuild the index would keep pointers to destroyed packages. Dropping only design
  // packages leaves it valid.
  if (indexedDropped) IndexPackages();
}

// Ownership stays with the caller, who has to install null or another manager before destroying
// this one.
void SetSuperFileMgr(SuperFileMgr* manager) { installed.store(manager); }

SuperFileMgr* GetSuperFileMgr() { return installed.load(); }

}  // namespace caldrix
