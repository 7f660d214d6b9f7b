#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/cmd.h"

namespace caldrix {

// The application's one linear undo list: the commands in execution order and the index of
// the last one in the done state (-1 when none). Every command at or below the index is done,
// every one above it undone. Undo and Redo move the index by one and never delete anything;
// executing a new command first deletes every undone command. UI thread only.
//
// The design is clean only right after it was saved, opened or started, or when undo and
// redo bring it back to that state. So a design found clean when the list next moves is at
// the state its file holds, and the list then tells every command whether the file holds the
// state before it and after it; their Do and Undo set the modified flag from that.
class UndoList {
 public:
  UndoList() = default;
  // Clears the list (commands owning out-of-scene objects hand them to deferred deletion).
  ~UndoList();
  UndoList(const UndoList&) = delete;
  UndoList& operator=(const UndoList&) = delete;

  // ExecuteCommand: deletes the undone commands above the current one (lowest first), appends
  // `command`, makes it current and performs it; when the command below merges it, the new
  // one is removed and deleted in the done state. A null command does nothing; a command
  // executed while another command's Do or Undo runs is refused (check) and deleted
  // unexecuted, because the list's order would no longer say which command owns what.
  void Execute(std::unique_ptr<Cmd> command);
  // Reverses the current command; false when there is none.
  bool Undo();
  // Performs the command above the current one again; false when there is none.
  bool Redo();
  // ClearCommandList: deletes every command, newest first, and sets the index to -1 (design
  // closed or replaced, an operation that cannot be undone, program exit).
  void Clear();

  int32_t currentIndex() const { return currentIndex_; }
  int32_t Count() const { return static_cast<int32_t>(commands_.size()); }
  // The command at `index`, or null.
  const Cmd* At(int32_t index) const;
  // The command Undo would reverse and the one Redo would perform, or null.
  const Cmd* UndoCommand() const { return At(currentIndex_); }
  const Cmd* RedoCommand() const { return At(currentIndex_ + 1); }

  // The Edit menu's items: "&<first line of string 57643> <name>\t<string 10250>", and the
  // same for Redo with 57644 and 10251. The name part is empty when there is no command (the
  // menu then shows the item disabled).
  std::string UndoMenuText() const;
  std::string RedoMenuText() const;

 private:
  // When the design is clean, the file holds the state at the current index: marks the
  // commands that lead back to it (see Cmd::wasModified and Cmd::savedAfter).
  void NoteSavedState();

  std::vector<std::unique_ptr<Cmd>> commands_;
  int32_t currentIndex_ = -1;
  bool running_ = false;
};

}  // namespace caldrix
