#pragma once

#include <string>
#include <string_view>

#include "platform/editbox.h"

namespace caldrix {

// The end of an in-place edit, as its parent hears of it: the edit's id and final text, and
// `changed`, set when the text differs from the one it started with and the edit was not
// cancelled. The owner may destroy the edit in the call.
class InPlaceEditOwner {
 public:
  virtual ~InPlaceEditOwner() = default;
  virtual void OnRenameEnd(int id, const std::string& text, bool changed) = 0;
};

// A temporary edit box laid over a list row or a label to rename it. It starts with its
// text selected, grows to the right with the text (up to its parent's edge), filters keys
// by kind and reports its end once: Enter, Tab and losing the focus end it, Escape cancels.
class InPlaceEdit : public platform::EditBox {
 public:
  enum Kind { kAnyText = 0, kFileName = 1, kNumber = 2 };

  // Makes the edit, shown and focused with its whole text selected, at most 12 characters
  // for numbers and 1024 otherwise. `owner` hears of the end (it is usually the parent).
  bool Create(platform::Wnd* parent, InPlaceEditOwner* owner, const platform::Rect& rect, int id,
              std::string_view text, Kind kind);

  // Ends the edit (once); `cancel` reports no change whatever the text.
  void EndEdit(bool cancel);

  int kind = kAnyText;
  bool unchanged = false;
  bool ended = false;
  std::string initialText;

 protected:
  void OnKeyDown(const platform::KeyEvent& event) override;
  void OnKillFocus() override;

 private:
  bool Accepts(char32_t c);
  void FitText();
  InPlaceEditOwner* owner_ = nullptr;
};

}  // namespace caldrix
