/*
 * Passes a design's bytes through the installed editor function by way of temporary files and
 * turns the result into an undoable change. EditPhotoDesign calls EditDesignBytes, compares what
 * comes back with the present bytes and executes a SetPhotoDesignDataCmd when they differ. The
 * setter, the getter and the edit share one editor object, so an editor must be installed before
 * an edit can succeed.
 */
#include "photo/photodesignedit.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "foundation/log.h"
#include "persist/appservices.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "photo/photodesign.h"
#include "photo/photostrings.h"
#include "platform/files.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

PhotoDesignEditor& Editor() {
  static PhotoDesignEditor editor;
  return editor;
}

// Removes a temporary file; a file that is not there is fine.
void RemoveTemporary(const std::string& path) {
  const std::optional<std::filesystem::path> native = NativeFromPortable(path);
  std::error_code error;
  // The overload taking an error code reports failure there instead of throwing, and the code is
  // ignored.
  if (native) std::filesystem::remove(*native, error);
}

}  // namespace

void SetPhotoDesignEditor(PhotoDesignEditor editor) { Editor() = std::move(editor); }
const PhotoDesignEditor& GetPhotoDesignEditor() { return Editor(); }

bool EditDesignBytes(std::string_view sourceBytes, bool newDesign, std::string& bytes) {
  const PhotoDesignEditor& editor = Editor();
  if (!editor) {
    LogWarning("No 3D design editor: the embedded design cannot be edited");
    return false;
  }
  std::string source;
  // For a new design the source path stays empty, which tells the editor to start afresh;
  // sourceBytes is then not used.
  if (!newDesign) {
    source = MakeUniqueTempFileName(".oyp");
    const std::optional<std::filesystem::path> native = NativeFromPortable(source);
    if (source.empty() || !native || !platform::WriteFileAtomic(*native, sourceBytes).ok()) {
      ReportFileWriteError(source);
      RemoveTemporary(source);
      return false;
    }
  }
  std::string edited;
  const bool saved = editor(source, edited);
  // Removed before the result is looked at, so a cancelled edit leaves no source file behind
  // either.
  if (!source.empty()) RemoveTemporary(source);
  if (!saved) return false;
  const std::optional<std::filesystem::path> native = NativeFromPortable(edited);
  const bool read = native && platform::ReadWholeFile(*native, bytes).ok();
  if (!read) LogError("The edited design %s could not be read", edited.c_str());
  RemoveTemporary(edited);
  return read;
}

bool EditPhotoDesign(PhotoDesign& design) {
  std::string bytes;
  if (!EditDesignBytes(design.DesignData(), design.DesignData().empty(), bytes)) return false;
  if (bytes == design.DesignData()) return false;
  // Checked before the command is built, because the bytes are moved into it.
  const bool whole = PhotoDesign::BytesReadWhole(bytes);
  ExecuteCommand(std::make_unique<SetPhotoDesignDataCmd>(design, std::move(bytes)));
  if (!whole) ShowMessageById(kEmbeddedDesignDamagedText, MessageKind::kWarning);
  return true;
}

SetPhotoDesignDataCmd::SetPhotoDesignDataCmd(PhotoDesign& design, std::string bytes)
    : Cmd(kNameString, kMergeNone),
      design_(design),
      previous_(design.DesignData()),
      next_(std::move(bytes)) {}

void SetPhotoDesignDataCmd::Do() {
  NoteDo();
  // Copied rather than moved, so the command still holds the bytes when it is done again after an
  // undo.
  design_.SetDesignData(next_);
}

void SetPhotoDesignDataCmd::Undo() {
  NoteUndo();
  design_.SetDesignData(previous_);
}

}  // namespace caldrix
