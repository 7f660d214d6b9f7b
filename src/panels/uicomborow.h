#pragma once

#include <memory>
#include <string>
#include <vector>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class ComboBox;
class Static;

// The layout the drop-down list rows share (lists, string lists, fonts, times): a caption
// and a drop-down list beside it. A choice in the list comes to OnSelChange.
class UIComboRow : public WndControl {
 public:
  static constexpr int kComboId = 1;
  // Border, edge and scroll bar widths beside the widest text of the open list (96 dpi).
  static constexpr int kBorderWidth = 1;
  static constexpr int kEdgeWidth = 2;
  static constexpr int kScrollBarWidth = 17;

  ~UIComboRow() override;

  ComboBox& combo() { return *combo_; }

  // The user chose an item of the list.
  virtual void OnSelChange() = 0;

  // ---- UIControl -------------------------------------------------------------------------
  void Enable(bool enable) override;
  UILayout CalcSize(int width) override;

 protected:
  // Makes the group window and the caption; `dropHeight` is the open list's height in 1/8
  // y-units.
  // y-units.
  UIComboRow(UIControl* owner, int32_t propId, int32_t propType, const std::string& caption,
             int dropHeight);
  // Makes `combo` the row's list and creates it.
  void AttachCombo(std::unique_ptr<ComboBox> combo);

  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

  std::unique_ptr<Static> caption_;
  std::unique_ptr<ComboBox> combo_;

 private:
  int dropHeight_;
};

// The width of the widest of `items` in the interface font.
int WidestItemWidth(const std::vector<std::string>& items);

}  // namespace caldrix
