#pragma once

#include <memory>
#include <string>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Toggle;

// A group of the property panel (kind 1): the panel adds every following control to it
// until the next group. A collapsible group has a header toggle with its caption, draws a
// frame around its open content and folds its controls away when closed; with a settings
// name it remembers its open state in the profile ("Settings", "UIGroup_<caption>_<name>").
// The group does not own its children (the panel does).
class UIGroup : public WndControl {
 public:
  static constexpr const char* kSection = "Settings";

  // A group that is not collapsible is always open. While a recorded interface test plays
  // or records, a group with a settings name starts open whatever its stored state.
  UIGroup(UIControl* owner, int32_t propId, const std::string& caption, bool collapsible,
          bool openByDefault, const std::string& settingsName);
  ~UIGroup() override;

  // Only for a collapsible group: stores the state, shows it on the header and writes it to
  // the profile when the group has a settings key.
  void SetOpen(bool open);
  // Shows or hides the children and places the header and the children in the group window.
  void LayoutChildren();

  bool open() const { return open_; }
  bool collapsible() const { return collapsible_; }
  const std::string& settingsKey() const { return settingsKey_; }
  const std::string& caption() const { return caption_; }
  Toggle* header() { return header_.get(); }

  // ---- UIControl -------------------------------------------------------------------------
  void OnButton(int32_t id) override;
  bool IsGroup() override { return true; }
  platform::Wnd* GetParentWnd() override { return this; }
  void Enable(bool enable) override { platform::Wnd::Enable(enable); }
  UILayout CalcSize(int width) override;

 protected:
  void OnCommand(const platform::CommandEvent& event) override;
  void OnPaint(platform::Canvas& canvas) override;

 private:
  std::unique_ptr<Toggle> header_;
  std::string caption_;
  std::string settingsKey_;
  bool open_ = true;
  bool collapsible_ = false;
};

}  // namespace caldrix
