/*
 * Keeps the one installed host and forwards the controls' requests to it, falling back on simple
 * defaults when there is none.
 */
#include "ui/uihost.h"

#include <utility>

#include "objects/cmd.h"
#include "platform/screen.h"

namespace caldrix {
namespace {

UiHost* theHost = nullptr;

}  // namespace

platform::Point UiHost::HoverCursorPos() const { return platform::CursorPos(); }

void UiHost::ExecuteCommand(std::unique_ptr<Cmd> command) {
  if (command) command->Do();
}

UiHost* GetUiHost() { return theHost; }
void SetUiHost(UiHost* host) { theHost = host; }

platform::Point GetHoverCursorPos() {
  return theHost ? theHost->HoverCursorPos() : platform::CursorPos();
}

void OpenHelpLink(int topic) {
  if (theHost) theHost->OpenHelpLink(topic);
}

void ExecuteCommand(std::unique_ptr<Cmd> command) {
  if (theHost) {
    // Null is passed on as well; the host's own version must cope with it.
    theHost->ExecuteCommand(std::move(command));
  } else if (command) {
    // The command is destroyed on return.
    command->Do();
  }
}

}  // namespace caldrix
