#pragma once

#include <memory>
#include <string>
#include <vector>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Static;
class Toggle;

// The rows of small icon toggles (corner type, curve type, font style, season): a caption
// and one toggle per choice, each with its tool tip. The value text lives in the group
// window; each row turns it into pressed states (SetText) and a click into a new value
// (OnToggle), after which the owner's OnButton hears of the click.
class UIToggleRow : public WndControl {
 public:
  static constexpr int kFirstToggleId = 1000;

  ~UIToggleRow() override;

  int toggleCount() const { return static_cast<int>(toggles_.size()); }
  Toggle& toggle(int index) { return *toggles_[index]; }
  bool IsPressed(int index) const;

  // Toggle `index` was clicked and has flipped its own state: report the new value.
  virtual void OnToggle(int index) = 0;

  // ---- UIControl -------------------------------------------------------------------------
  // The caption and the toggles; enabling draws the states again from the value.
  void Enable(bool enable) override;
  bool IsEnabled() override;
  UILayout CalcSize(int width) override;

 protected:
  // `limits`: the caption, then one tool tip per toggle, comma-separated. `step` is the
  // distance from one toggle to the next in pixels.
  UIToggleRow(UIControl* owner, int32_t propId, int32_t propType, const std::string& limits,
              const std::vector<int>& icons, int step, const char* failure);

  // Presses or releases toggle `index`, repainting only a change.
  void SetPressed(int index, bool pressed);
  // The rule of the rows where one toggle stands for the value: an empty text presses none;
  // otherwise the number n presses toggle n - `first` and releases the others (a number
  // without a toggle releases all). Returns the normalised text ("%d" of n, or empty).
  std::string PressOne(const std::string& text, int first);
  // Sets the group window's text when it differs and, with `notify`, reports it.
  void Publish(const std::string& text, bool final, bool notify);
  // The top of the caption and the toggles (the curve type row puts its commands above).
  virtual int RowTop() const { return 0; }

  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

  std::unique_ptr<Static> caption_;
  std::vector<std::unique_ptr<Toggle>> toggles_;

 private:
  int step_;
};

}  // namespace caldrix
