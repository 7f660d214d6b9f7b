#pragma once

#include <memory>
#include <string>

#include "ui/tooltip.h"

namespace caldrix {

namespace platform {
class Wnd;
struct MouseEvent;
}  // namespace platform

// The tool tip a push button, check box or toggle may carry. The control passes its mouse
// input through Relay before handling it; a click on the tip's help footer runs the
// control's help link (`onHelp`, the control's OnHelpLink). Made on the first text set.
class ControlTip final : public ToolTipOwner {
 public:
  ControlTip(platform::Wnd& control, void (*onHelp)(platform::Wnd& control))
      : control_(control), onHelp_(onHelp) {}

  // The tip of the tool-tip table's entry `id`: `helpTopic` becomes the entry's topic (0
  // without an entry, which shows no tip). The footer shows when the topic is not 0.
  void SetById(int id, int& helpTopic);
  // A tip of its own texts; nothing for an empty title and body.
  void Set(const std::string& title, const std::string& body, int helpTopic);
  void Relay(const platform::MouseEvent& event);
  // Null until a text was set.
  ToolTip* tip() const { return tip_.get(); }

  void OnHelpLink(std::string_view message, int toolId) override;

 private:
  platform::Wnd& control_;
  void (*onHelp_)(platform::Wnd&);
  std::unique_ptr<ToolTip> tip_;
};

}  // namespace caldrix
