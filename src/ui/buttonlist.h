#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/wnd.h"

namespace caldrix::platform {
class ScrollBar;
}

namespace caldrix {

class Bitmap;
class Toggle;

// A vertically scrolling column of toggles arranged as a tree: a button shows only while
// every ancestor is pressed, children indented under their parent and joined to it by a
// line. Pressing a button with children opens its branch down to a leaf; the list then
// sends its parent OnCommand{leaf id, 0, null}. The library browser's category list.
class ButtonList : public platform::Wnd {
 public:
  // Button ids the list routes to its buttons.
  static constexpr int kFirstButtonId = 12000;
  static constexpr int kLastButtonId = 29999;

  // Makes the list, shown, at (0, 0, 1, 1) of `parent`; the owner moves it into place.
  // Failing to make it is fatal.
  explicit ButtonList(platform::Wnd* parent);
  ~ButtonList() override;

  // Appends a button below the last one, hidden until UpdateTree shows it. `parent` is the
  // index of its parent button, -1 for a top-level one. With an image (and its mask) the
  // button shows it; the caption defaults to the name.
  void AddButton(const std::string& name, int id, int parent, const Bitmap* image = nullptr,
                 const Bitmap* mask = nullptr, const char* caption = nullptr);
  // The button named exactly so, or null.
  Toggle* FindButton(const std::string& name) const;
  void ReleaseAll();
  // Presses the ancestors of pressed buttons, shows the buttons whose parent is pressed and
  // lays the list out when that changed anything.
  void UpdateTree();
  // Sets the scroll range, keeps the last pressed button in view and places the buttons.
  void Layout();

  int ScrollPos() const { return scrollPos_; }
  // Whether button `index` is shown: visible and every ancestor pressed.
  bool IsShown(int index) const;

  std::vector<std::unique_ptr<Toggle>> buttons;
  std::vector<std::string> names;
  std::vector<int> parents;
  std::vector<bool> visible;
  bool active = true;  // while cleared, clicks are ignored and tree updates do not relayout

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnScroll(const platform::ScrollEvent& event) override;
  bool OnWheel(const platform::WheelEvent& event) override;
  void OnSize(int width, int height) override;

 private:
  void OnButtonCommand(int id);
  int SelectFirstLeaf(int k);
  void PressAncestors(int k);
  int Depth(int k) const;
  int ButtonHeight(int k) const;
  int ContentWidth() const;
  void PositionButtons();
  void ScrollTo(int position);
  int LineScroll() const;
  platform::Rect ButtonRect(int k) const;  // list coordinates

  std::unique_ptr<platform::ScrollBar> scrollBar_;
  std::vector<int> heights_;
  int scrollPos_ = 0;
  int scrollMax_ = 0;   // the range's top: the total height of the shown buttons
  int scrollPage_ = 0;  // the client height
};

}  // namespace caldrix
