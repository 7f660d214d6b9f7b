#pragma once

#include <memory>

#include "platform/dialogids.h"
#include "platform/dialogtemplate.h"
#include "platform/wnd.h"

namespace caldrix::platform {

class Font;

// A dialog made from a DialogTemplate: a window with its controls laid out in dialog units
// of the template's font, in the template's tab order. The dialog owns its controls.
//
// Keys: Enter presses the focused push button, or else the default button (the kDefPush
// control, or kIdOk); Escape and the close box send kIdCancel; both arrive as OnCommand,
// whose default runs OnOK for kIdOk and OnCancel for kIdCancel. A control created with
// Wnd::kWantTabEnter, and a multi-line edit box or a rich edit box for Enter, keep these keys. F1
// asks the window with the focus, then its parents up to the dialog, for OnHelp. Tab moves through
// the kTabStop controls in template order. A kChild dialog leaves these keys to the dialog
// it lies in.
class Dialog : public Wnd {
 public:
  explicit Dialog(DialogTemplate dialogTemplate);
  ~Dialog() override;

  // Runs the dialog modally over `owner` (null: over no window): every other window of the
  // program ignores the user until EndDialog, and DoModal returns its result after the
  // dialog's window has gone. The toolkit's nested loop keeps painting, timers and posted
  // calls going, but the program's main loop does not tick meanwhile. -1 when the dialog
  // cannot be made: a refused template (one log line) or a window that exists already.
  int DoModal(Wnd* owner);
  // Makes the dialog modeless and hidden: a top-level window owned by `parent` and centred
  // over it, or, for a kChild template, a page at (0, 0) inside `parent`. With
  // `blockParent` the top-level window of `parent` ignores the user while the dialog is
  // shown (without being disabled, so nothing in it is drawn greyed). False as for
  // DoModal's -1.
  bool Create(Wnd* parent, bool blockParent = false);
  // Ends a modal dialog with `result`, which DoModal returns; hides a modeless one.
  void EndDialog(int result);

  // Runs DoDataExchange: `save` reads the controls into the dialog's members; otherwise the
  // members go to the controls. False without a window.
  bool UpdateData(bool save);

  const DialogTemplate& dialogTemplate() const;
  // The template's font, and its dialog units (valid once the window exists).
  const Font& font() const;
  Size DialogUnit() const;

  // The control with the id (the first, for an id that several share), or null: for an id
  // the template lacks, a control without a window (a placeholder) or another type.
  Wnd* ItemWnd(int id) const;
  template <typename T>
  T* Item(int id) const {
    return dynamic_cast<T*>(ItemWnd(id));
  }
  // The control's rectangle in the dialog's client coordinates: where its window is, or
  // where the template puts a control without a window. Empty for an unknown id.
  Rect ItemRect(int id) const;
  // The user cannot make the dialog smaller than this (resizable templates).
  void SetMinSize(Size size);

 protected:
  // After the controls were made, before the dialog is shown. The default runs
  // UpdateData(false). True gives the focus to the first kTabStop control.
  virtual bool OnInitDialog();
  virtual void DoDataExchange(bool save);
  // The default moves the focus to the dialog first, so that an edit box with the focus
  // commits its value (its kill-focus notification), then runs UpdateData(true) and
  // EndDialog(kIdOk).
  virtual void OnOK();
  // The default runs EndDialog(kIdCancel).
  virtual void OnCancel();
  // Makes the control of one template item as a child of this dialog at `rect` (pixels, in
  // the dialog's client area), with the item's id and Wnd::kTabStop for DialogItem::kTabStop.
  // Returns null for a control without a window. The default makes EditBox (kEdit,
  // kEditMulti), DropList, ListView and ProgressBar controls, nothing for placeholders, and
  // a plain Wnd carrying the item's text for every other kind: the program makes its own
  // controls there. The dialog then carries out the item's kDisabled and kHidden styles
  // and gives native controls its font.
  virtual std::unique_ptr<Wnd> CreateItem(const DialogItem& item, const Rect& rect);

  void OnCommand(const CommandEvent& event) override;
  bool OnClose() override;

 private:
  friend struct DialogAccess;
  struct State;
  bool Make(Wnd* parent, bool modal, bool blockParent = false);
  std::unique_ptr<State> state_;
};

}  // namespace caldrix::platform
