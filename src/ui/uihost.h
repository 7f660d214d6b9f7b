#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/geometry.h"

namespace caldrix {

class Cmd;

namespace platform {
class Wnd;
}

// What the interface controls need of the application above them. The application
// implements it and installs it at start-up; without a host (tests of single controls, the
// program's teardown) the controls run alone: no dialog is counted, no help opens, nothing
// mutes. Every operation has that neutral default, so a test fakes only what it watches.
// UI thread only.
class UiHost {
 public:
  virtual ~UiHost() = default;

  // The number of the program's own dialogs that exist, never negative. The application
  // owns the figure; the dialog base keeps it (NoteDialogOpened, NoteDialogClosed).
  int openDialogCount = 0;

  // The counted display of the mouse cursor, as the system's (a dialog shows it while it
  // lives, even when a view had hidden it).
  virtual void ShowCursor(bool /*show*/) {}
  // The last pointer position the main loop's pump saw, in screen coordinates: hover
  // effects follow it rather than the live pointer, so they agree with what was painted.
  virtual platform::Point HoverCursorPos() const;
  // Opens help topic `topic` (an index of the help topic table; 0 the general page).
  virtual void OpenHelpLink(int /*topic*/) {}
  // The context help while a design is open: the current tool's topic, else the property
  // panel's.
  virtual void ShowContextHelp() {}

  // The perspective toolbar is drawn dimmed while any dialog is open: repaint it.
  virtual void UpdatePauseButton() {}
  // The application's animation pause count, which every open dialog raises by one while it
  // is open (as the pause button does): above 0 the animation clock stands still. Lowering
  // never goes below 0.
  virtual void RaiseAnimationPause() {}
  virtual void LowerAnimationPause() {}
  virtual int AnimationPauseCount() const { return openDialogCount; }
  // The walkthrough runs; the sound effects that play are muted and unmuted as a whole.
  virtual bool IsWalkthroughRunning() const { return false; }
  virtual void MuteAll() {}
  virtual void UnmuteAll() {}

  // The main frame window (the parent of the program's dialogs) and the view's render
  // window; null while they do not exist.
  virtual platform::Wnd* MainWindow() { return nullptr; }
  virtual platform::Wnd* RenderWindow() { return nullptr; }
  // One of the program's windows is the active window of the desktop.
  virtual bool IsAppActive() const { return true; }
  // A recorded interface test is playing back or recording.
  virtual bool IsTestPlayerRunning() const { return false; }
  // Posts command `id` to the main frame window.
  virtual void PostFrameCommand(int /*id*/) {}
  // Draws the view at once, for a modal dialog that shows its changes in the design while
  // the main loop waits for it.
  virtual void DrawViewNow() {}
  // The large-strip icon slot of object type `typeId` from the frame's command records; -1
  // when the type has none.
  virtual int ObjectTypeIcon(int /*typeId*/) const { return -1; }
  // The help-bar text of the current tool (its tokens not yet expanded); nothing while no
  // design is open.
  virtual std::optional<std::string> CurrentToolHelpText() const { return std::nullopt; }

  // ExecuteCommand: files `command` in the application's undo list and performs it. Without
  // an application the command is performed and dropped (nothing can undo it). Null does
  // nothing.
  virtual void ExecuteCommand(std::unique_ptr<Cmd> command);
  // A key (Windows key code) that a panel did not use goes on to the application's own key
  // handling; true when something used it.
  virtual bool OnUnhandledKey(uint32_t /*virtualKey*/) { return false; }
  // Edits the picture of the texture name `source` in the companion picture editor (a plan
  // symbol's picture with `symbol`) and waits for it: the full path of the file the editor
  // saved, to use as the new picture, or empty when nothing was saved. Without the main
  // frame nothing starts.
  virtual std::string EditPictureInEditor(std::string_view /*source*/, bool /*symbol*/) {
    return {};
  }
  // Whether this installation has the companion picture editor; without it the menus that
  // offer it show the entry grayed.
  virtual bool HasPictureEditor() const { return false; }
};

// The installed host, or null. Not owned; null uninstalls.
UiHost* GetUiHost();
void SetUiHost(UiHost* host);

// GetUiHost()->HoverCursorPos(), or the live pointer without a host.
platform::Point GetHoverCursorPos();
// GetUiHost()->OpenHelpLink(topic); nothing without a host.
void OpenHelpLink(int topic);
// GetUiHost()->ExecuteCommand(command); without a host the command is performed and dropped.
void ExecuteCommand(std::unique_ptr<Cmd> command);

}  // namespace caldrix
