#pragma once

#include <set>
#include <vector>

namespace caldrix {

// Which of the frame's commands belong to subsystems that this build may not have yet
// (walkthrough, plan shadows, environment, auto-dimensioning, terrain, printing and lists,
// plant zones, growth and catalogue, the photo dialogs, solid and outline booleans, model
// conversion, DWG export, the picture import wizard), and which select a tool that no
// library builds yet (the frame marks those with AwaitTool). Such a command is grayed and its
// dispatch ignores it until the library that builds it provides it (AppWin::ProvideCommand
// attaches the handler and calls Provide). Every other command is always available.
class CommandAvailability {
 public:
  // Starts with every listed command waiting.
  CommandAvailability();

  // The command's subsystem is in this build.
  void Provide(int command) { provided_.insert(command); }
  // The command selects a tool whose slot holds no tool in this build: it waits like the
  // listed commands.
  void AwaitTool(int command) { awaitingTool_.insert(command); }
  // False only for a waiting command that no library has provided.
  bool IsAvailable(int command) const;
  // The waiting commands (listed or awaiting their tool) not provided, in ascending order.
  std::vector<int> Unavailable() const;

  // The waiting commands' ids, ascending.
  static const std::vector<int>& WaitingCommands();

 private:
  std::set<int> provided_;
  std::set<int> awaitingTool_;
};

}  // namespace caldrix
