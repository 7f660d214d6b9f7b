#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/basedialog.h"

namespace caldrix {

class Scene;

// Shows, hides and locks the design's objects by kind (command 1036 "Zobrazit/Skrýt
// objekty"). One row per kind the dialog offers, each with a hidden and a locked check
// box; "Použít" replaces the design's type filter through one undoable ShowHideCmd, and
// nothing is recorded when nothing changed.
class ShowHideDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4063;
  static constexpr int kShowAllId = 3287;
  static constexpr int kHideAllId = 3141;
  static constexpr int kLockAllId = 3288;
  static constexpr int kUnlockAllId = 3142;
  // Row i: its caption, hidden and locked controls.
  static constexpr int kFirstCaptionId = 4070;
  static constexpr int kFirstHiddenId = 4090;
  static constexpr int kFirstLockedId = 4110;

  struct Row {
    int32_t typeId = 0;
    std::string caption;  // from the string table; empty when it has no such text
    bool hidden = false;
    bool locked = false;
    bool listed = false;
    Row(int32_t type, uint32_t captionId);
  };

  explicit ShowHideDlg(Scene& scene);

  // The filter the rows give, in row order: one entry for every row hidden or locked.
  std::vector<uint32_t> BuildFilter() const;

  std::vector<Row> rows;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  Scene& scene_;
};

// The main window's command: runs the dialog over the design; true after OK (the caller
// then refreshes its menus, bars and panels).
bool RunShowHideDlg(Scene& scene);

}  // namespace caldrix
