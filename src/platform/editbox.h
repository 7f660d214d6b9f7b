#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/geometry.h"
#include "platform/nativecontrol.h"

namespace caldrix::platform {

// The system's edit box, one line or several. Its text is the window's text (SetText,
// Text). It tells its parent through OnCommand: kSetFocus, kKillFocus (where the program
// commits a typed value) and kChanged (the user changed the text; SetText does not say
// so).
class EditBox : public NativeControl {
 public:
  enum Notification : int { kSetFocus = 0x100, kKillFocus = 0x200, kChanged = 0x300 };
  // A dialog template's control style bit for edit boxes.
  enum Style : unsigned { kReadOnly = 0x800 };

  EditBox();
  ~EditBox() override;

  // Makes the edit box, hidden: one line, or several with `multiLine` (Enter types a line
  // break there; Tab still moves the focus). False as for Wnd::Create.
  bool Create(Wnd* parent, const Rect& rect, unsigned flags = kTabStop, int id = 0,
              bool multiLine = false);
  bool IsMultiLine() const;

  // At most `characters` characters (UTF-16 units, as the system counts); typing stops
  // there and a paste is cut to it. 32767 until set.
  void SetLimit(int characters);
  int Limit() const;
  // The selection from `start` to `end` (characters; -1 for the end of the text); the
  // caret goes to `end`.
  void SetSelection(int start, int end);
  std::pair<int, int> Selection() const;
  void SetReadOnly(bool readOnly);
  // With `on`, a click that gives the edit box the keyboard focus selects its whole text
  // (the caret at its end, scrolled into view); a click into the box that has the focus
  // places the caret as usual. Off until set.
  void SetSelectAllOnClickFocus(bool on);

  // Each typed character (control characters such as backspace included) passes the filter
  // first: false drops it.
  void SetCharFilter(std::function<bool(char32_t character)> filter);
  // Pasted text (Ctrl+V, Shift+Insert, the context menu) passes the filter, then takes the
  // selection's place; a result beyond the limit keeps its first Limit() characters.
  // Without a filter the paste is the system's own.
  void SetPasteFilter(std::function<std::string(std::string_view pasted)> filter);
  // The look in place of the system's: text, the background while enabled and while
  // disabled, and a one-pixel border. The text keeps its colour when disabled.
  struct Colors {
    Color text;
    Color background;
    Color disabledBackground;
    Color border;
  };
  void SetColors(const Colors& colors);
  // A tip pointing at the edit box with `text`, until it times out or the user types on.
  void ShowBalloonTip(std::string_view text);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace caldrix::platform
