#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The companion programs of the product line that the frame starts and waits for: the
// designer, which edits embedded 3D designs ("-editdesign"), and the picture editor
// ("-exec"). Both are installed in the program folder under the names "default.ini" gives
// ("DesignerAppPartial", "PicEdAppPartial", then ".exe"). Where no designer is named, this
// program edits the design itself in a run of its own; a named companion that is not there
// makes the commands say that the program could not be opened (6138). Each call blocks while
// the companion runs. UI thread only.

namespace caldrix {

struct StartupOptions;

// What waiting for a companion asks of the main frame and the application.
class CompanionFrame {
 public:
  virtual ~CompanionFrame() = default;
  // Out of the way while the designer runs, and back as it was afterwards.
  virtual void MinimizeFrame() = 0;
  virtual void RestoreFrame() = 0;
  // Between wait slices: waiting messages are handled without user input and no frame tick
  // runs, so the windows stay painted but nothing changes under the companion.
  virtual void PumpWithoutInput() = 0;
  // After the picture editor saved `path`: cached textures of that file load again, and its
  // library thumbnail (a plan symbol's with `symbol`) is rendered again.
  virtual void ReloadTexturesInFolder(const std::string& path) = 0;
  virtual void RenderPreview(const std::string& path, bool symbol) = 0;
};

// The companion program that a "default.ini" name stands for: the program folder, the name
// and ".exe", as a native path.
std::filesystem::path CompanionProgramPath(std::string_view partialName);

// Why a companion could not be started or waited for: the system's error number and text.
struct StartFailure {
  int code = 0;
  std::string text;
};

// Starts `program` with `arguments` (each one argument, whatever it holds) in the program
// folder, and waits for its end in 50 ms slices, pumping between them. With `minimize` the
// frame is minimised meanwhile and restored afterwards. True when the program started and
// its end was seen; otherwise false, with `failure` (may be null) saying why. The program's
// exit code is not judged: callers look at the files it leaves.
bool RunProcessAndWait(CompanionFrame& frame, const std::filesystem::path& program,
                       const std::vector<std::string>& arguments, bool minimize,
                       StartFailure* failure);

// The first line of a status file that a companion wrote: UTF-16LE after the byte-order mark
// FF FE, else UTF-8 (a UTF-8 mark is skipped) or, when the bytes are not UTF-8, 8-bit text in
// the ANSI code page. The line ends at LF, CR, CR LF or the end of the file and is cut at 259
// characters. Empty for a missing or empty file.
std::string ReadStatusLine(std::string_view path);

// Hands a temporary copy of the design `source` (a data path, absolute or relative to the
// data library; empty for a new design) to the designer and waits, with the frame minimised,
// until the designer ends. True when it wrote status 1 and the design it saved can be read:
// `tempDesign` (always set) then names that file, which the caller reads and deletes.
// Otherwise the temporary design is deleted; a designer that could not be started shows
// error 6138 with the system's error and the command line.
bool EditDesign(CompanionFrame& frame, std::string_view source, std::string& tempDesign);

// The designer that edits embedded designs: the companion "default.ini" names, or, where it
// names none, this program itself, which edits them in its own 3D design mode.
std::filesystem::path DesignerProgramPath();

// The designer's side of an edit request ("-editdesign status caller design"): after the
// design was saved to `saved` (a full path), a run that edits that very file tells its caller
// so with the status line "1". True when the status file was written.
bool NoteEditedDesignSaved(const StartupOptions& options, std::string_view saved);

// Where the picture editor is asked to save an edited copy of the picture at the full path
// `picture`: the destination `folder` (ending with "\") and the proposed `file`. A picture of
// the user's custom data stays in its folder (one unpacked from a design's package goes back
// to the same place in the custom data); one outside the program's folders stays beside
// itself; a library picture goes to a "Custom" folder at its place in the custom data, a
// ".jpg" proposed as ".bmp" and a ".dds" as ".tga"; an overlay ".cxt" is proposed as a ".png".
// `customData` and `programFolder` are full folders ending with "\". False for a picture right
// in the data folder (nowhere to put an edited copy).
bool ProposePictureDestination(std::string_view picture, std::string_view customData,
                               std::string_view programFolder, std::string& folder,
                               std::string& file);

// Hands the picture of the texture name `source` (a data path; whatever follows "*"
// or "|" is dropped) to the picture editor and waits for it. Returns the full path of the
// file the editor saved (after giving it the source's description when it has none, and
// reloading its textures and thumbnail), or empty when nothing was saved or the edit did not
// start. `symbol`: the picture of a plan symbol (its thumbnail is a symbol's).
std::string EditPictureInEditor(CompanionFrame& frame, std::string_view source, bool symbol);

}  // namespace caldrix
