#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "objects/cmd.h"

namespace caldrix {

class PhotoDesign;

// Edits a design file in the 3D design editor and waits for it: `source` is the design to
// edit (a full path; empty for a new design). True when the editor saved the design:
// `edited` then names a temporary file holding it, which the caller reads and deletes.
using PhotoDesignEditor = std::function<bool(std::string_view source, std::string& edited)>;

// The editor the application installs; without one nothing can be edited.
void SetPhotoDesignEditor(PhotoDesignEditor editor);
const PhotoDesignEditor& GetPhotoDesignEditor();

// Runs the editor and reads the design it saved. True with `bytes` the saved design file's
// bytes; false when nothing was saved (cancelled, no editor) or the file could not be read.
// The temporary files are gone afterwards.
bool EditDesignBytes(std::string_view sourceBytes, bool newDesign, std::string& bytes);

// The embedded design's edit: its bytes go to the editor and the saved design comes back as
// one undoable change. A design that comes back damaged is kept as far as it reads, and the
// user is told. True when the design changed.
bool EditPhotoDesign(PhotoDesign& design);

// Replaces an embedded design's bytes as one undo step. The design must outlive the command
// (the undo list destroys commands before the objects they name).
class SetPhotoDesignDataCmd : public Cmd {
 public:
  static constexpr int32_t kNameString = 21107;

  SetPhotoDesignDataCmd(PhotoDesign& design, std::string bytes);

  void Do() override;
  void Undo() override;

 private:
  PhotoDesign& design_;
  std::string previous_;
  std::string next_;
};

}  // namespace caldrix
