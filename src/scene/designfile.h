#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scene/pricelist.h"

namespace caldrix {

class FileStream;
struct ObjectBlockOptions;
struct ObjectBlockReport;

class PersistStream;
class Scene;
class Settings;

// What the design document asks of the application frame: the recent-file list, the help
// bar, the frame's refresh, the view settings blocks, the background picture and the
// per-plant defaults. Every operation has a neutral default, so designs open and save
// without a window (tests, tools, the headless program). UI thread only.
class DesignHost {
 public:
  virtual ~DesignHost() = default;

  virtual void AddToRecentFileList(const std::string& /*path*/) {}
  // The help bar's text, and a new text for it.
  virtual std::string HelpBarText() { return {}; }
  virtual void SetHelpBarText(const std::string& /*text*/) {}
  // Title, menus and toolbars after a change; the main frame's layout.
  virtual void UpdateUI() {}
  virtual void LayoutPanels() {}
  // The "[ViewSettings %d]" blocks of the views.
  virtual void SaveViewSettings(PersistStream& /*stream*/) {}
  virtual void LoadViewSettings(PersistStream& /*stream*/) {}
  virtual void SavePlantDefaults() {}
  virtual void ReloadBackgroundPicture() {}
  // The program was started to edit or import an embedded design ("editdesign",
  // "importdesign"); such designs stay off the recent-file list.
  virtual bool IsEditingEmbeddedDesign() { return false; }
  virtual bool IsShuttingDown() { return false; }
  // A window holds the mouse capture (a drag is under way): no backup then.
  virtual bool HasMouseCapture() { return false; }
  // Asks for a design file name to save under (the save dialog); false when cancelled.
  virtual bool AskSaveAsPath(std::string& /*path*/) { return false; }
  // The scene's terrain is rebuilt for a lot of this size (inches), after a reset and after
  // a design was read; and the new design's cameras.
  virtual void ResizeTerrain(float /*width*/, float /*depth*/) {}
  virtual void ResetViewCameras(float /*width*/, float /*depth*/) {}
  // The design was written to `target` (a full path) by a save the user asked for (not an
  // automatic backup).
  virtual void DesignSaved(const std::string& /*target*/) {}
};

// How the version number of a design file is judged.
struct DesignVersion {
  uint32_t version = 0;  // after the 2000 and 1000 offsets are taken off
  uint32_t major = 0;
  uint32_t revision = 0;
  bool accepted = false;
};
// "FileVersion" as read: 2000 and then 1000 taken off, hundreds the major version, the rest
// the revision; versions 412 to 416 are accepted.
DesignVersion DecodeDesignVersion(uint32_t fileVersion);

// The drawing's size in inches: "DrawingSize" at the print scale ("PrintScaleWorld" /
// "PrintScalePaper"), each side clamped to 32 .. 36000; the size of a new design's terrain.
void GetDrawingSize(const Settings& settings, float& width, float& depth);
// The same for a drawing of `drawingWidth` x `drawingHeight` inches at a print scale of
// `paperLength` inches of paper for `worldLength` inches of the design.
void GetLotSize(float drawingWidth, float drawingHeight, float paperLength, float worldLength,
                float& width, float& depth);

// The design's per-kind list of flags (hidden 0x10000, locked 0x20000 and whatever else its
// users keep in the high 16 bits), as "FilterCount" and one "%d" entry per kind: "%d,%s" of the
// flags (signed) and the kind's name (empty for a kind no longer registered).
void SaveTypeFilter(PersistStream& stream, const std::vector<uint32_t>& filter);
// Reads the list back, from "%d" or the older "Filter%d" keys; an entry without flags or whose
// kind is unknown is dropped (in a design of this version, a name no kind has is noted as
// damage). A count that cannot come from a design leaves the list empty.
void LoadTypeFilter(PersistStream& stream, std::vector<uint32_t>& filter);

// The open design as a document on disk: its file path and version, whether it carries a
// custom-data package, and the save and open of the design file. The file is UTF-16LE
// key=value text: "CustomDataOffset" (16 characters, rewritten in place when a package
// follows), "FileVersion" 416, the [Settings], [Layers], [SceneObjects] and [DefaultProps]
// blocks, the views, the price list, then either the package or the two bytes 0A 00.
//
// A save writes a temporary file completely, checks that every byte was taken, and only
// then replaces the target in one step; any failure leaves the target's bytes as they were
// and says why. UI thread only.
class DesignFile {
 public:
  static constexpr uint32_t kFileVersion = 416;
  // The user's own documents carry this extension.
  static constexpr std::string_view kExtension = ".oyp";

  // `scene` and `settings` (not owned) must outlive the document; `host` may be null.
  DesignFile(Scene& scene, Settings& settings, DesignHost* host = nullptr);
  ~DesignFile();
  DesignFile(const DesignFile&) = delete;
  DesignFile& operator=(const DesignFile&) = delete;

  // Writes the design to `path`. `autoBackup`: the target is an automatic backup (its folder
  // is made first, failures are reported as backup failures). `saveCopy`: the document's
  // path, modified flag and the recent files stay as they are. `packCustomData`: append the
  // user's own files the design uses (always when the design came with a package).
  // `addToRecentFiles`: a save under a new name makes it the document's path.
  bool SaveDesign(std::string_view path, bool autoBackup, bool saveCopy, bool packCustomData,
                  bool addToRecentFiles);
  // Reads a design file into the scene (emptied first). A file that cannot be opened or has
  // a version this program does not take leaves the scene as it was, with a message. A file
  // that is damaged (cut short, changed, with counts or an offset no save writes) opens as
  // far as it can be read, is said once and gets needsSaveAs. Objects of kinds this build
  // cannot open are kept as they were read (said once): every save writes them back.
  bool OpenDesign(std::string_view path, bool showImportNotice, bool addToRecentFiles);
  // Asks to save a modified design with message `messageId`: true when the caller may go on
  // (nothing to save, No, or a save that worked), false on Cancel or when nothing was saved.
  bool QuerySaveChanges(uint32_t messageId);

  // ---- New designs and backups ----------------------------------------------------------
  // Empties the scene: the undo list cleared, every object out and queued for deletion, the
  // program settings back in place of the design settings, layers, default properties and the
  // price list reset.
  // Packages of designs opened earlier stay mounted for the rest of the run (only layers that
  // ask to go at a close are dropped).
  void Close();
  // Close, then an empty untitled design holding only a fresh terrain.
  void ResetDocument();
  // Gives the design its compass (the north arrow, never saved) unless it has one or this
  // build lacks the kind.
  void AddCompass();
  // File > New and the start-up design.
  void NewDocument();
  // Opens "data\template\template.oyp" as an untitled design when the library has one.
  void NewFromTemplate();
  // Run at the end of every update pass: saves a copy of a changed design into the backup
  // folder every "AutoBackupFreq" minutes, rotating over "AutoBackupNumFiles" files. True
  // when a backup was written.
  bool AutoBackup();
  // The file the next automatic backup goes to: "<name>_AutoBackup_<k>.oyp" in the backup
  // folder, rotating over "AutoBackupNumFiles" files. The name is the design's file title
  // (an untitled design's adds when it was started), claimed for this design by an owner
  // file beside the backups; when another design has it, "_2", "_3" ... are added, so one
  // design's backups never replace another's. Empty when no name is left (logged).
  std::string NextBackupPath();

  // Removes what saves of programs that have ended left behind: the copies kept after a
  // failed save, the owner files of backup names without backups, and the temporary files
  // of interrupted saves in `saveFolders` (portable folders where designs are saved: those
  // of the recent files, the documents) and in the temporary and backup folders. Start-up.
  void RemoveStaleLeftovers(const std::vector<std::string>& saveFolders);

  // The fatal-error path's copy of a modified design to RecoveryCopyPath(), written without
  // the host or a message (it may run inside a crashed program's copy, or from inside a
  // paint); also while a save runs (from the objects, beside the save's own file), never while
  // a design is being read, when the scene may be half made. Of the design's recovery copies in
  // that folder only the newest kRecoveryCopiesKept stay. True when a copy was written (the log
  // names it); `written` (may be null) then receives its path.
  bool WriteRecoveryCopy(std::string* written = nullptr);
  // "<title>_recovery_<YYYY-MM-DD_HH-MM-SS>.oyp" (with "_2" ... when that exists) in the
  // design's folder, or in the backup folder for an untitled design.
  std::string RecoveryCopyPath() const;
  static constexpr int kRecoveryCopiesKept = 5;

  // The files a save could not put into its package (refused or unreadable); the save still
  // writes the design and tells the user.
  const std::vector<std::string>& unpackedFiles() const { return unpackedFiles_; }

  Scene& scene() { return scene_; }
  Settings& settings() { return settings_; }
  DesignHost& host() { return *host_; }

  // The design's path; the untitled name (string 7031) while it has no file.
  std::string path;
  uint32_t fileVersion = kFileVersion;
  bool hasCustomData = false;
  // Raised while a design is read or written; the recovery copy waits for both to be 0.
  int32_t loadCounter = 0;
  int32_t saveCounter = 0;
  // Automatic backups: changed since the last one, and when that was (frame clock, s).
  bool changedSinceBackup = false;
  float lastBackupTime = 0.0f;
  float modifiedTime = 0.0f;
  // File Save must ask for a name (Save As) instead of replacing the file: an older design
  // renamed to this program's extension where a document of that name exists already, or a
  // design that did not open whole (a damaged file, or objects of kinds this build cannot
  // open). The file of a design that did not open whole is never saved over.
  bool needsSaveAs = false;
  // What showed that the last design opened is damaged, in the log's words; empty when
  // nothing did.
  std::string lastDamage;
  // The frame number noted by each of the update passes after an open.
  uint32_t loadFrame = 0;
  // The update passes run after a design was read, which rebuild every object; a reader that
  // only checks what the readers take (a fuzzing run of them) sets 0.
  int updatePassesAfterOpen = 4;
  PriceList priceList;

  // The untitled name (string 7031).
  static std::string UntitledName();
  static bool IsUntitledPath(std::string_view path);
  bool IsUntitled() const { return IsUntitledPath(path); }

 private:
  // The steps of OpenDesign. Opens the file, or tells the user why it cannot be read.
  bool OpenDesignForReading(const std::string& full, const std::string& shown, FileStream& file);
  // Checks the file before anything is read into the scene: the package offset, the version
  // (a version this program does not take is refused with its message: false) and whether
  // the text is as a save leaves it.
  struct OpenCheck;
  bool CheckDesignFile(FileStream& file, PersistStream& stream, const std::string& full,
                       const std::string& shown, OpenCheck& check);
  // Empties the scene and reads the blocks into it; `typeFilter` receives the type filter
  // as read.
  void LoadDesignBlocks(FileStream& file, PersistStream& stream, const OpenCheck& check,
                        const std::string& shown, ObjectBlockReport& objectsRead,
                        std::vector<uint32_t>& typeFilter);
  // How the objects block of a design is read: the scene's terrain loads in place, a second
  // object of a single-instance kind is refused, unreadable objects are kept as read.
  ObjectBlockOptions ObjectReading();
  // The document after reading: its path, the update passes, the recent files, the import of
  // an older version.
  void ResolveOpenedDesign(const std::string& full, const DesignVersion& version,
                           const std::vector<uint32_t>& typeFilter, bool showImportNotice,
                           bool addToRecentFiles);
  // Says what the reading met (damage, kept objects, the terrain switched off) and marks a
  // design that did not open whole.
  void ReportOpenedDesign(const std::string& full, const std::string& shown, const OpenCheck& check,
                          const PersistStream& stream, const FileStream& file,
                          const ObjectBlockReport& objectsRead, bool addToRecentFiles);

  // Writes the whole design, byte-order mark first, to `file` (open for writing, at its
  // start) and leaves it open; `tooLongKey` receives the key of an entry too long for a line
  // of the file. False when any byte could not be written. `sideBySide`: a large design's
  // objects may be formatted on several threads (WriteDesignObjectBlock); the bytes are the
  // same either way.
  bool WriteDesignFile(FileStream& file, bool packCustomData, bool sideBySide,
                       std::string* tooLongKey);
  // Writes the design over `target` (a full path) through a replacement file; on failure the
  // target is as it was and `error` says why (a SaveError), `tooLongKey` names an entry too
  // long for a line. Touches neither the host nor the user.
  bool WriteTo(const std::string& target, bool pack, bool sideBySide, int& error,
               std::string& tooLongKey);
  // Writes the design to a new temporary file (a save's target could not take it): its
  // name, or empty when it could not be written whole (nothing is left then).
  std::string WriteUnsavedCopy(bool packCustomData);
  // Says why a save failed and, when the design was kept elsewhere (`keptCopy`), where.
  void ReportSaveFailure(const std::string& target, bool autoBackup, int error,
                         const std::string& tooLongKey = {}, const std::string& keptCopy = {});
  // Kept objects of kinds this build cannot open whose block held a line too long for a
  // design file cannot be saved whole: the user is asked (naming the kinds and how many) and
  // may refuse the save (false).
  bool ConfirmCutObjects();
  // Keeps `temp` (a complete design whose save failed; empty: none) in place of the one
  // kept before, which is removed.
  void KeepUnsavedCopy(const std::string& temp);
  // The name this design's backups take in `folder` (see NextBackupPath); empty when none.
  std::string BackupName(const std::string& folder, const std::string& mark);

  Scene& scene_;
  Settings& settings_;
  DesignHost defaultHost_;
  DesignHost* host_;
  std::vector<std::string> unpackedFiles_;
  std::string unsavedCopy_;
  // The file of a design that did not open whole (empty otherwise).
  std::string incompleteSource_;
  // An untitled design's start time in its backups' name, and the owner its backups are
  // claimed for; made at its first backup.
  std::string untitledStamp_;
  std::string untitledOwner_;
  bool writingRecoveryCopy_ = false;
};

}  // namespace caldrix
