#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/popupwnd.h"

namespace caldrix {

// The plain single-line tool tip, black text on white in the interface font, for places
// where the rich tips would be too heavy (thumbnails, the library grid). Its owner registers
// areas with a text each and relays its mouse moves; the tip shows after the pointer has
// rested in an area and hides when it leaves it, also when the pointer leaves the owner
// altogether or the owner is hidden.
class SmallToolTip : public platform::PopupWnd {
 public:
  static constexpr int kInitialDelayMs = 500;

  bool Create(platform::Wnd* owner);
  // How long the pointer must rest in an area before its tip shows.
  void SetInitialDelay(int ms) { initialDelayMs_ = ms; }

  // An area of the owner's client area, with its text; a second call for the id replaces it.
  void AddTool(int id, const platform::Rect& area, std::string_view text);
  void DelTool(int id);
  // The pointer moved to `point` (owner client coordinates).
  void RelayMove(platform::Point point);
  // Hides the tip at once.
  void Pop();

  // The area the pointer is in (-1 for none) and the text shown.
  int currentTool() const { return current_; }

 protected:
  void OnTimer(int id) override;
  void OnPaint(platform::Canvas& canvas) override;

 private:
  struct Tool {
    int id;
    platform::Rect area;
    std::string text;
  };
  const Tool* Find(int id) const;
  platform::Wnd* owner_ = nullptr;
  std::vector<Tool> tools_;
  int current_ = -1;
  platform::Point last_;
  int initialDelayMs_ = kInitialDelayMs;
};

}  // namespace caldrix
