#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/filedialog.h"
#include "platform/geometry.h"

namespace caldrix::platform {

class Dialog;

// What a message box was asked to show.
struct MessageBoxRequest {
  std::string text;
  std::string caption;
  unsigned type = 0;  // MessageBoxType bits
  bool hasOwner = false;
};

// What the colour dialog was asked to show.
struct ColorRequest {
  Color initial;
  bool fullOpen = false;
  std::array<Color, 16> customColors{};
};

// A non-interactive stand-in for the toolkit's modal windows (tests, batch runs). While a
// member is set, the windows of its kind are answered by it instead of waiting for the
// user; an empty member leaves its kind to the user.
struct ModalScript {
  // Returns the button: kIdOk, kIdCancel, kIdYes or kIdNo.
  std::function<int(const MessageBoxRequest& request)> message;
  // Returns the chosen colour, or nothing for Cancel.
  std::function<std::optional<Color>(const ColorRequest& request)> color;
  // The file dialogs and the folder browser (see SetFileDialogScript).
  FileDialogScript file;
  // Called once a modal dialog's loop runs; the dialog is on the screen and stays modal
  // until something ends it.
  std::function<void(Dialog& dialog)> modal;
  // Called once a pop-up menu is on the screen and its loop runs.
  std::function<void()> menu;
};

// Replaces the whole script (an empty one: every window is the user's again). UI thread.
void SetModalScript(ModalScript script);
ModalScript GetModalScript();

}  // namespace caldrix::platform
