#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/basedialog.h"
#include "ui/inplaceedit.h"
#include "view/savedview.h"

namespace caldrix {

class ListCtrl;
class View;

// The saved viewpoints of the design: saves the current viewpoint under a name, restores,
// renames (in place, on the list) and deletes them. It works on a copy of the view's list
// that Close writes back; OK, Cancel, Escape and the close box all come to Close, so every
// way out keeps the edits. Restoring moves the view's camera at once. Names compare without
// regard to letter case.
class EditViewsDlg : public BaseDialog, public InPlaceEditOwner {
 public:
  static constexpr int kTemplateId = 7154;
  static constexpr int kCommandId = 7153;
  static constexpr int kListId = 4378;
  static constexpr int kSaveId = 3234;
  static constexpr int kRestoreId = 3387;
  static constexpr int kDeleteId = 3383;
  static constexpr int kHelpId = 9;
  static constexpr int kInfoId = 7156;
  static constexpr int kHelpTopic = 291;

  // Copies the view's saved viewpoints; `view` outlives the dialog.
  explicit EditViewsDlg(View& view);
  ~EditViewsDlg() override;

  // Runs the dialog modally over `parent` (null: the main frame).
  static int Run(View& view, platform::Wnd* parent = nullptr);

  // The buttons' actions.
  void SaveView();
  void RestoreView();
  void DeleteView();
  // A name committed in the list's edit for the selected entry.
  void OnRename(const std::string& text);
  // Every way out: takes the controls' state, ends the dialog with OK, marks the design
  // modified when the list changed and writes it back into the view.
  void Close();

  // The name Save offers: the selected entry's, else the first free "Saved <kind> viewpoint
  // <i>" for i up to 99 (the 99th when all are taken).
  std::string ProposedName() const;

  void OnRenameEnd(int id, const std::string& text, bool changed) override;

  std::vector<SavedView> Views;
  int Selected = -1;
  bool ViewLoaded = false;

  ListCtrl* list() const { return list_; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnNotify(const platform::NotifyEvent& event) override;
  std::unique_ptr<platform::Wnd> CreateItem(const platform::DialogItem& item,
                                            const platform::Rect& rect) override;

 private:
  void FillList();
  void UpdateControls();
  void OnSelectionChanged();

  View& view_;
  ListCtrl* list_ = nullptr;
};

// The name of a view kind: the first line of its string (5100 + kind).
std::string ViewKindName(int kind);

}  // namespace caldrix
