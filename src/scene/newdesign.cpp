// New designs, the design template and automatic backups: the document-level parts of
// DesignFile that are not reading or writing the file itself.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "objects/creatorregistry.h"
#include "objects/defaultprops.h"
#include "objects/objecttable.h"
#include "objects/typeids.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "persist/recoveryoffer.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"
#include "render/probemgr.h"
#include "scene/designfile.h"
#include "scene/scene.h"

namespace caldrix {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kStrAutoBackupMark = 10510;
// The price-list folder of the default folder table.
constexpr int kFolderPriceList = 10;
constexpr std::string_view kDefaultPriceList = "Default Price List.lst";
constexpr std::string_view kTemplate = "data\\template\\template";
constexpr float kMinTerrainSize = 32.0f;
constexpr float kMaxTerrainSize = 36000.0f;
// Beside each design's backups a small file names the design they are kept for.
constexpr std::string_view kBackupOwnerExtension = ".owner";
// Designs of one name whose backups may share a folder (a sanity bound on the search).
constexpr int32_t kMaxBackupNames = 1000;

// Last-write time of a file; nothing when it does not exist.
std::optional<fs::file_time_type> BackupFileTime(const std::string& path) {
  std::optional<fs::path> native = NativeFromPortable(GetFullDataPath(path));
  std::error_code error;
  if (!native || !fs::is_regular_file(*native, error)) return std::nullopt;
  fs::file_time_type time = fs::last_write_time(*native, error);
  if (error) return std::nullopt;
  return time;
}

// The owner a backup name was claimed for, from its owner file. False when there is none.
bool ReadOwner(const std::string& ownerFile, std::string& owner) {
  std::optional<fs::path> native = NativeFromPortable(GetFullDataPath(ownerFile));
  return native && platform::ReadWholeFile(*native, owner).ok();
}

void RemoveTemplateCopy(const std::string& path) {
  if (std::optional<fs::path> native = NativeFromPortable(GetFullDataPath(path))) {
    std::error_code error;
    fs::remove(*native, error);
  }
}

}  // namespace

void GetDrawingSize(const Settings& settings, float& width, float& depth) {
  GetLotSize(settings.DrawingSize[0], settings.DrawingSize[1], settings.PrintScalePaper,
             settings.PrintScaleWorld, width, depth);
}

void GetLotSize(float drawingWidth, float drawingHeight, float paperLength, float worldLength,
                float& width, float& depth) {
  const float scale = paperLength != 0.0f ? worldLength / paperLength : 1.0f;
  width = std::clamp(scale * drawingWidth, kMinTerrainSize, kMaxTerrainSize);
  depth = std::clamp(scale * drawingHeight, kMinTerrainSize, kMaxTerrainSize);
  if (!(width == width)) width = kMinTerrainSize;
  if (!(depth == depth)) depth = kMinTerrainSize;
}

void DesignFile::Close() {
  // The undo list's commands name objects of this design: they go first (handing the objects
  // they keep to the deferred deletion), so that nothing can be undone or redone in the next.
  scene_.Host().ClearUndoList();
  ObjectTable* table = GetObjectTable();
  if (table) {
    for (const ObjectRef& effect : scene_.effects) {
      if (Control* control = table->Resolve(effect, kEffectTypeId)) table->QueueDelete(control);
    }
  }
  scene_.effects.clear();
  {
    ObjectListBatch batch(scene_.Objects());
    const std::vector<Object*> objects = scene_.Objects().UpdateOrder();
    for (Object* object : objects) {
      if (!(object->flags & Object::kRemovedFromScene)) scene_.RemoveObject(object);
      if (table) table->QueueDelete(object);
    }
  }
  settings_.LoadProgramSettings();
  scene_.modified = false;
  changedSinceBackup = false;
  modifiedTime = 0.0f;
  lastBackupTime = scene_.Host().FrameClock();
  priceList.LoadFile(GetDefaultFolder(kFolderPriceList) + std::string(kDefaultPriceList), true);
  if (SuperFileMgr* files = GetSuperFileMgr()) files->DropClosingLayers();
  scene_.layers.Reset();
  DefaultProps::Reset();
  if (table && !host_->IsShuttingDown()) table->FlushDeletes();
  ReleaseEnvironmentProbes();
}

void DesignFile::ResetDocument() {
  DefaultProps::Reset();
  scene_.Objects().typeFilter.clear();
  scene_.Host().ResetPropertyPanel();
  scene_.Host().SetTool(5, false);
  Close();
  path = UntitledName();
  hasCustomData = false;
  needsSaveAs = false;
  incompleteSource_.clear();
  untitledStamp_.clear();
  scene_.walkthrough = false;
  if (ObjectTable* table = GetObjectTable()) {
    // Without the terrain's library in this build the design simply has no terrain.
    if (Control* control = table->CreateObject(kTerrainTypeId)) {
      // The host rebuilds the scene's terrain, so it is in the scene first.
      scene_.AddObject(dynamic_cast<Object*>(control));
      float width = 0.0f;
      float depth = 0.0f;
      GetDrawingSize(settings_, width, depth);
      host_->ResizeTerrain(width, depth);
    }
  }
  scene_.BuildGrid();
}

void DesignFile::AddCompass() {
  ObjectTable* table = GetObjectTable();
  // A build without the kind has none; a handle taken for nothing would renumber the objects.
  if (!table || scene_.CompassObject() || !table->registry().HasAttachedFactory(kCompassTypeId))
    return;
  if (Control* control = table->CreateObject(kCompassTypeId))
    scene_.AddObject(dynamic_cast<Object*>(control));
}

void DesignFile::NewDocument() {
  scene_.Host().BeginWaitCursor();
  LogMessage("New document");
  ResetDocument();
  AddCompass();
  if (settings_.Metric) DefaultProps::UseMetricDefaults();
  host_->UpdateUI();
  settings_.BackPicTex.clear();
  // The default picture, seen through the default camera.
  settings_.ResetPhotoCamera();
  host_->ReloadBackgroundPicture();
  settings_.PhotoTimeOfDay = 0;
  float width = 0.0f;
  float depth = 0.0f;
  GetDrawingSize(settings_, width, depth);
  host_->ResetViewCameras(width, depth);
  scene_.modified = false;
  changedSinceBackup = false;
  scene_.Host().EndWaitCursor();
}

void DesignFile::NewFromTemplate() {
  const std::string templatePath = std::string(kTemplate) + std::string(kExtension);
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files || !files->Exists(templatePath)) return;
  const std::string temp = MakeUniqueTempFileName(".tmp");
  if (temp.empty() || !files->ExtractTo(temp, templatePath, true)) {
    LogError("Error copying %s to %s", templatePath.c_str(), NativeDisplayPath(temp).c_str());
    if (!temp.empty()) RemoveTemplateCopy(temp);
    return;
  }
  OpenDesign(temp, false, false);
  path = UntitledName();
  RemoveTemplateCopy(temp);
}

std::string DesignFile::BackupName(const std::string& folder, const std::string& mark) {
  std::string title = GetFileTitle(path);
  std::string owner = path;
  if (IsUntitled()) {
    // Untitled designs all have the same name; each is told apart by when it was started.
    if (untitledStamp_.empty()) {
      std::random_device random;
      untitledStamp_ = LocalTimeStamp();
      untitledOwner_ = "untitled " + untitledStamp_ + " " + std::to_string(random());
    }
    title += "_" + untitledStamp_;
    owner = untitledOwner_;
  }
  const int32_t count = std::max(settings_.AutoBackupNumFiles, 2);
  CreateFolderPath(folder);
  for (int32_t n = 1; n <= kMaxBackupNames; ++n) {
    const std::string name = n == 1 ? title : title + "_" + std::to_string(n);
    const std::string ownerFile = folder + name + mark + std::string(kBackupOwnerExtension);
    std::string claimed;
    if (ReadOwner(ownerFile, claimed)) {
      if (platform::EqualsNoCase(claimed, owner)) return name;
      continue;
    }
    // Backups without an owner were written for a design we cannot name: left alone.
    bool foreign = false;
    for (int32_t index = 0; index < count && !foreign; ++index)
      foreign =
          BackupFileTime(folder + name + mark + std::to_string(index) + std::string(kExtension))
              .has_value();
    if (foreign) continue;
    bool existed = false;
    if (CreateNewFile(ownerFile, owner, &existed)) return name;
    if (!existed) return name;  // without a writable folder the backup fails, and says so
    // Another program claimed the name just now.
    if (ReadOwner(ownerFile, claimed) && platform::EqualsNoCase(claimed, owner)) return name;
  }
  LogWarning("No automatic backup: %d designs named %s have backups in %s", kMaxBackupNames,
             title.c_str(), folder.c_str());
  return {};
}

std::string DesignFile::NextBackupPath() {
  std::string folder = settings_.GetAutoBackupFolder();
  if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
  const std::string mark(GetResString(kStrAutoBackupMark).empty()
                             ? std::string("_AutoBackup_")
                             : GetResString(kStrAutoBackupMark));
  const std::string name = BackupName(folder, mark);
  if (name.empty()) return {};
  auto candidate = [&](int32_t index) {
    return folder + name + mark + std::to_string(index) + std::string(kExtension);
  };
  const int32_t count = settings_.AutoBackupNumFiles;
  if (count <= 0) return candidate(1);
  int32_t oldest = 0;
  std::optional<fs::file_time_type> oldestTime;
  for (int32_t index = 0; index < count; ++index) {
    std::optional<fs::file_time_type> time = BackupFileTime(candidate(index));
    if (!time) return candidate(index);
    if (!oldestTime || *time < *oldestTime) {
      oldestTime = time;
      oldest = index;
    }
  }
  return candidate(oldest);
}

bool DesignFile::AutoBackup() {
  const float now = scene_.Host().FrameClock();
  // The update passes of an open run before the design is whole.
  if (loadCounter > 0 || saveCounter > 0) return false;
  if (!settings_.AutoBackupEnabled || !changedSinceBackup || host_->HasMouseCapture() ||
      scene_.walkthrough || now - lastBackupTime < settings_.AutoBackupFreq * 60.0f) {
    return false;
  }
  // A backup of a backup (a backup the user opened) is never backed up again.
  const std::string mark = GetResString(kStrAutoBackupMark);
  const std::string title = GetFileTitle(path);
  if (platform::NoCaseKey(title).find(platform::NoCaseKey(
          mark.empty() ? std::string("_AutoBackup_") : mark)) != std::string::npos) {
    return false;
  }
  const std::string target = NextBackupPath();
  const bool saved = !target.empty() && SaveDesign(target, true, true, false, false);
  // The next attempt waits a whole interval either way, but a design whose backup failed
  // still counts as changed since its last backup.
  lastBackupTime = now;
  if (saved) {
    changedSinceBackup = false;
    // Offered at the next start should this run end without closing.
    NoteRunBackup(target, IsUntitled() ? std::string() : GetFullDataPath(path));
  }
  return saved;
}

void DesignFile::RemoveStaleLeftovers(const std::vector<std::string>& saveFolders) {
  std::error_code error;
  int removed = 0;
  // Copies kept after failed saves by programs that have ended.
  const std::optional<fs::path> temp = NativeFromPortable(GetCustomDataFolder() + "temp\\");
  if (temp) {
    for (const auto& entry : fs::directory_iterator(*temp, error)) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with("unsaved_")) continue;
      const int owner = std::atoi(name.c_str() + 8);
      std::error_code removeError;
      if (owner > 0 && !platform::IsProcessRunning(owner) && fs::remove(entry.path(), removeError))
        ++removed;
    }
  }
  // Owner files of backup names whose backups are all gone: the name is free again (a
  // design that still makes backups under it claims it anew).
  std::string backups = settings_.GetAutoBackupFolder();
  if (!backups.empty() && backups.back() != '\\') backups.push_back('\\');
  const std::string mark = GetResString(kStrAutoBackupMark).empty()
                               ? std::string("_AutoBackup_")
                               : GetResString(kStrAutoBackupMark);
  const std::string ownerEnd = mark + std::string(kBackupOwnerExtension);
  const std::optional<fs::path> backupFolder = NativeFromPortable(backups);
  if (backupFolder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(*backupFolder, error))
      names.push_back(entry.path().filename().string());
    for (const std::string& name : names) {
      if (name.size() <= ownerEnd.size() || !name.ends_with(ownerEnd)) continue;
      const std::string stem =
          name.substr(0, name.size() - std::string(kBackupOwnerExtension).size());
      const bool backed = std::any_of(names.begin(), names.end(), [&](const std::string& other) {
        if (other.size() <= stem.size() || !other.starts_with(stem)) return false;
        const std::string_view rest = std::string_view(other).substr(stem.size());
        const size_t digits = rest.find_first_not_of("0123456789");
        return digits != 0 && digits != std::string_view::npos &&
               platform::EqualsNoCase(rest.substr(digits), kExtension);
      });
      std::error_code removeError;
      if (!backed && fs::remove(*backupFolder / name, removeError)) ++removed;
    }
  }
  // Temporary files of saves that were interrupted, where saves go.
  std::vector<std::string> folders = saveFolders;
  folders.push_back(GetCustomDataFolder() + "temp\\");
  folders.push_back(GetUserDataFolder() + "temp\\");
  folders.push_back(backups);
  std::vector<fs::path> seen;
  for (const std::string& folder : folders) {
    std::optional<fs::path> native = NativeFromPortable(GetFullDataPath(folder));
    if (!native || std::find(seen.begin(), seen.end(), *native) != seen.end()) continue;
    seen.push_back(*native);
    removed += platform::RemoveStaleReplacements(*native);
  }
  if (removed > 0) LogMessage("Removed %d files left by interrupted or failed saves", removed);
}

}  // namespace caldrix
