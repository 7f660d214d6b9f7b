#pragma once

#include <vector>

#include "ui/pressbutton.h"

namespace caldrix {

// The program's radio button: a round glyph and the caption to its right. The buttons of a
// group select one another: in a dialog the group runs, in template order, from the nearest
// radio button marked as the first of a group (or the first of an unbroken run of radio
// buttons) to the last radio button before a control of another kind or the next group.
class RadioButton : public PressButton {
 public:
  int checkState = 1;  // 0 selected, 1 not selected, 2 mixed
  int groupIndex = 0;  // its position in its group, once the group is known

  // Selects this button and clears the rest of its group.
  void CheckIndex();
  // Data exchange of a group with a dialog value: the index of the selected member (0
  // when none is), or selecting the member of that index. Without a window the value is 0.
  int SelectedIndex();
  void SelectIndex(int index);

  // The group in template order (this button alone outside a dialog).
  const std::vector<RadioButton*>& Group();

 protected:
  void Clicked() override;
  void OnPaint(platform::Canvas& canvas) override;

 private:
  void CollectGroup();
  std::vector<RadioButton*> group_;
};

// Whether the window is one of the program's radio buttons (how a group finds its members).
bool IsRadioButton(platform::Wnd* wnd);

}  // namespace caldrix
