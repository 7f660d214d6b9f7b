#pragma once

#include <memory>
#include <string>

#include "platform/dialog.h"

namespace caldrix {

// The base of the program's own modal dialogs, made from the dialog resource of its id.
// While a dialog object exists the mouse cursor is shown and the application counts it as
// open: the first dialog to open mutes the playing sound effects while the walkthrough runs
// and the last to close restores them, and the perspective toolbar is repainted each time
// (it is drawn dimmed while any dialog is open). The background is the theme's
// "BackColor"; the template's items become the program's own controls; OK moves the focus
// to the dialog before the data exchange, so an edit box that still has it commits first.
//
// A dialog given a help topic answers its Help button (kHelpButtonId) and F1 by opening that
// topic; one without leaves both to the toolkit.
class BaseDialog : public platform::Dialog {
 public:
  static constexpr int kHelpButtonId = 9;
  static constexpr int kNoHelpTopic = -1;

  explicit BaseDialog(int templateId, int helpTopic = kNoHelpTopic);
  // For a template made in code (tests, dialogs built on the fly).
  explicit BaseDialog(platform::DialogTemplate dialogTemplate, int helpTopic = kNoHelpTopic);
  ~BaseDialog() override;

  // Runs the dialog modally over the main frame window (over no window without one).
  int DoModal();
  using Dialog::DoModal;

  bool cursorShown = false;

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnSize(int width, int height) override;
  std::unique_ptr<platform::Wnd> CreateItem(const platform::DialogItem& item,
                                            const platform::Rect& rect) override;
  // The Help button runs OnHelp when the dialog has a topic; the rest is the toolkit's.
  void OnCommand(const platform::CommandEvent& event) override;
  // Opens the dialog's help topic; false without one.
  bool OnHelp() override;

 private:
  void Opened();

  int helpTopic_ = kNoHelpTopic;
};

// The data exchange of one control of any dialog: a check box's state or an edit's text.
// Quiet about a control the dialog lacks; a value is put into its control only when it
// differs, so the caret stays.
void ExchangeCheckItem(platform::Dialog& dialog, bool save, int id, bool& value);
void ExchangeTextItem(platform::Dialog& dialog, bool save, int id, std::string& text);

// The application's count of open dialogs, with what follows from it (see BaseDialog).
// Nothing happens without a host. The count never goes below 0: an extra close sets it to 0.
void NoteDialogOpened();
void NoteDialogClosed();

}  // namespace caldrix
