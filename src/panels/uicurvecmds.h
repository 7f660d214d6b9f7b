#pragma once

#include <memory>
#include <vector>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Button;
class Toggle;
struct SubObjectEntry;

// The point commands of an outline (kind 28, and above the curve type toggles of a panel
// over selected objects): a toggle for the design's insert-points mode and a button that
// deletes the selected points through the frame's delete command. It keeps no value: the
// toggle always ends in the design's state (PanelHost).
class UICurveCmds : public WndControl {
 public:
  static constexpr int kInsertId = 1000;
  static constexpr int kDeleteId = 1001;
  // Frame commands: select and move, delete the selection.
  static constexpr int kSelectMoveCommand = 1701;
  static constexpr int kDeleteCommand = 1004;

  UICurveCmds(UIControl* owner, int32_t propId);
  ~UICurveCmds() override;

  Toggle& insertToggle() { return *insert_; }
  Button& deleteButton() { return *delete_; }

  // The point selection changed: delete works when at least one point is selected.
  void UpdateButtons(const std::vector<SubObjectEntry>& selected);
  // The insert toggle shows the design's insert-points mode.
  void RefreshStates();
  // The toggle was clicked (it has flipped its own state).
  void OnInsertPoints();
  void OnDeletePoints();

  // ---- UIControl -------------------------------------------------------------------------
  void Enable(bool enable) override;
  bool IsEnabled() override;
  UILayout CalcSize(int width) override { return {{0, 0}, {width, UIButtonHeight()}}; }

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  std::unique_ptr<Toggle> insert_;
  std::unique_ptr<Button> delete_;
};

}  // namespace caldrix
