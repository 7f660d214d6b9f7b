#pragma once

#include <memory>

#include "platform/wnd.h"
#include "ui/bitmap.h"
#include "ui/controltip.h"

namespace caldrix {

// The program's push-on, push-off button: a caption or an icon on the theme's button face,
// drawn pressed while `down`. Every click notifies the parent, also one that leaves the
// state as it was (a pressed toggle that cannot be released). A double click is two clicks.
class Toggle : public platform::Wnd {
 public:
  // `latchedLook`: pressed, it shows the latched face instead of the pressed one.
  // `canRelease`: a click on a pressed toggle releases it; otherwise it stays down.
  explicit Toggle(bool latchedLook = false, bool canRelease = true);

  // Makes the toggle, shown, with its caption.
  bool Create(platform::Wnd* parent, const platform::Rect& rect, int id, std::string_view text,
              unsigned flags = kTabStop);

  bool hot = false;   // the pointer is over it (it holds the capture meanwhile)
  bool down = false;  // pressed; owners may set it (and repaint) without a notification
  bool canRelease = true;
  int iconIndex = -1;      // small-strip slot shown instead of the caption; -1 for none
  int downIconIndex = -1;  // slot shown while down; -1 means `iconIndex`
  bool latchedLook = false;
  int helpTopic = 0;
  ControlTip toolTip{*this, [](platform::Wnd& w) { static_cast<Toggle&>(w).OnHelpLink(); }};
  // A picture drawn centred through its mask (the mask's blue channel) in place of the
  // caption; both must be set.
  std::unique_ptr<Bitmap> image;
  std::unique_ptr<Bitmap> mask;

  // As Button::SetToolTipById.
  void SetToolTipById(int id) { toolTip.SetById(id, helpTopic); }

  // Repaints and posts OnCommand{id, 0, toggle} to the parent. Subclasses turn the click
  // into what they stand for.
  virtual void Notify();
  virtual void OnHelpLink();

 protected:
  void OnMouse(const platform::MouseEvent& event) override;
  void OnCaptureLost(platform::Wnd* newOwner) override;
  void OnPaint(platform::Canvas& canvas) override;
};

}  // namespace caldrix
