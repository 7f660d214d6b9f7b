#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace caldrix {

namespace platform {
class Wnd;
}

class PropDlg;

// Where a control goes on its host's row and how big it is: the host places the control's
// window at (its x + offset.x, its y + offset.y); the next row starts below offset.y + height.
struct UILayout {
  platform::Point offset;
  platform::Size size;
  friend bool operator==(const UILayout&, const UILayout&) = default;
};

// The part every property control and the property panel share: the property id it edits,
// the owner it reports to, its children, and the operations through which a value travels as
// text. An empty text means no value (a selection whose objects differ). It is the second
// base of each control; the first is the control's window. UI thread only.
//
// A report climbs the owner chain (control -> group -> panel) through ReportValue; `final`
// false means the value is still moving (a slider drag) and is applied live, true ends the
// edit, which then becomes one undo step.
class UIControl {
 public:
  // Property type of inner parts that are no property control (number edit, slider).
  static constexpr int32_t kInnerType = -1;
  // The id of a composite control's inner edit and of its slider.
  static constexpr int32_t kInnerEditId = 100;
  static constexpr int32_t kInnerSliderId = 101;

  UIControl(int32_t propId, UIControl* owner, int32_t propType);
  // Deletes the children (newest first) when ownsChildren is set.
  virtual ~UIControl();
  UIControl(const UIControl&) = delete;
  UIControl& operator=(const UIControl&) = delete;

  // The hosting panel, or null; the panel answers itself.
  virtual PropDlg* GetPropDlg();
  // A click of button `id` below this control: nothing here; children call their owner's.
  virtual void OnButton(int32_t id);
  // The control's value text; here the text of its window.
  virtual std::string GetText();
  // Shows `text` (sets the window text when it differs); with `notify`, a non-empty text is
  // then reported to the owner with `final`.
  virtual void SetText(const std::string& text, bool final, bool notify);
  // A value reported by control `id` below: passed on to the owner unchanged.
  virtual void ReportValue(int32_t id, const std::string& text, bool final);
  // The control's own window.
  virtual platform::Wnd* GetWnd() = 0;
  // The window new child windows of this control go into (the owner's, up to the panel).
  virtual platform::Wnd* GetParentWnd();
  virtual void Enable(bool enable) = 0;
  virtual bool IsEnabled() = 0;
  virtual void AddChild(UIControl* child);
  virtual bool IsGroup() { return false; }
  virtual bool AcceptsFocus() { return false; }
  // Moves the keyboard focus to the next control after `from` that takes it (the panel
  // answers; everything else asks its owner).
  virtual void FocusNext(UIControl* from, bool forward);
  // Adds the control to the panel's tab order once; its index there, or -1 without a panel.
  virtual int AddTabStop(UIControl* control);
  virtual void TakeFocus() {}
  // Offset and size for the available width (see UILayout).
  virtual UILayout CalcSize(int width) = 0;

  int32_t propId;
  UIControl* owner;
  std::vector<UIControl*> children;
  bool ownsChildren = false;
  bool hidden = false;
  bool alwaysHidden = false;
  int32_t propType;
};

// The place of a control that may share a row: `column` of `count` columns of `width`, each
// `height` high. A column below 0 takes -column percent of the width on a row of its own;
// a later column moves back up onto the preceding control's row.
UILayout LayoutColumn(int width, int height, int column, int count);
// The same for the given interface units (LayoutColumn uses UIUnitX and UIUnitY).
UILayout LayoutColumn(int width, int height, int column, int count, int unitX, int unitY);

// n/d interface units, the product taken first: n * UIUnitX() / d and n * UIUnitY() / d.
int UnitsX(int n, int d = 1);
int UnitsY(int n, int d = 1);

// The button height of the theme (one state row of its button skin); 0 without a theme.
int UIButtonHeight();

}  // namespace caldrix
