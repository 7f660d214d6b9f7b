#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace caldrix {

class CommandTable;

// Which of the frame's commands this build can carry out. A command is not available, and so
// is grayed and ignored by the dispatch, while:
// - it waits for a subsystem that no library has provided yet (printing, plant
//   search, the wizards ...; AppWin::ProvideCommand provides it);
// - it selects a tool whose slot has no tool yet (the creation tools of the object families);
//   attaching the tool's factory makes it available;
// - it selects all objects of a kind that has no factory of its own yet.
// Every other command is always available.
class CommandAvailability {
 public:
  // What the build holds, asked at every query: whether a tool slot has its tool and whether a
  // kind has its own factory. An empty answer counts as built.
  struct Built {
    std::function<bool(int tool)> tool;
    std::function<bool(int32_t type)> kind;
  };

  // Only the waiting commands.
  CommandAvailability() = default;
  // Also the tool and select-by-type commands of `table`, which must outlive this.
  CommandAvailability(const CommandTable& table, Built built);

  // The command's subsystem is in this build.
  void Provide(int command) { provided_.insert(command); }
  bool IsAvailable(int command) const;
  // Every command that is not available, ascending.
  std::vector<int> Unavailable() const;

  // The waiting commands' ids, ascending.
  static const std::vector<int>& WaitingCommands();

 private:
  bool Waiting(int command) const;
  bool ToolBuilt(int tool) const { return tool < 0 || !built_.tool || built_.tool(tool); }
  bool KindBuilt(int32_t type) const { return !built_.kind || built_.kind(type); }

  const CommandTable* table_ = nullptr;
  Built built_;
  std::set<int> provided_;
};

}  // namespace caldrix
