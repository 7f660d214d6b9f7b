#include "ui/controltip.h"

#include "platform/wnd.h"

namespace caldrix {

void ControlTip::SetById(int id, int& helpTopic) {
  const ToolTipText* text = FindToolTipText(id);
  helpTopic = text ? text->helpTopic : 0;
  if (text) Set(text->title, text->body, text->helpTopic);
}

void ControlTip::Set(const std::string& title, const std::string& body, int helpTopic) {
  if (title.empty() && body.empty()) return;
  if (!tip_) tip_ = std::make_unique<ToolTip>(control_, this);
  tip_->RemoveTools();
  // The tool id is the help topic: a tip shows its help footer only for a tool with an id.
  tip_->AddTool(helpTopic, title, body, nullptr, false);
}

void ControlTip::Relay(const platform::MouseEvent& event) {
  if (tip_) tip_->RelayEvent(control_, event);
}

void ControlTip::OnHelpLink(std::string_view /*message*/, int /*toolId*/) {
  if (onHelp_) onHelp_(control_);
}

}  // namespace caldrix
