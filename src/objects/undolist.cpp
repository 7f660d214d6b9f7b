#include "objects/undolist.h"

#include "foundation/check.h"
#include "foundation/text/stringtable.h"

namespace caldrix {

namespace {

// Marks the list as running a command for the duration of one Do or Undo.
class RunningGuard {
 public:
  explicit RunningGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~RunningGuard() { flag_ = false; }
  RunningGuard(const RunningGuard&) = delete;
  RunningGuard& operator=(const RunningGuard&) = delete;

 private:
  bool& flag_;
};

std::string MenuText(uint32_t verbId, const Cmd* command, uint32_t keyId) {
  std::string text = "&";
  text += GetStringFirstLine(verbId);
  text += ' ';
  if (command) text += command->name();
  text += '\t';
  text += GetResString(keyId);
  return text;
}

}  // namespace

UndoList::~UndoList() { Clear(); }

void UndoList::NoteSavedState() {
  if (GetCmdServices().IsModified()) return;
  // Commands that leave the design as it was (selection changes) do not count: two places
  // hold the same state when the same changing commands are done below them.
  int32_t saved = 0;
  for (int32_t i = 0; i <= currentIndex_; ++i)
    saved += commands_[static_cast<size_t>(i)]->MarksModified();
  int32_t done = 0;
  for (std::unique_ptr<Cmd>& command : commands_) {
    command->wasModified_ = done != saved;
    done += command->MarksModified();
    command->savedAfter_ = done == saved;
  }
}

void UndoList::Execute(std::unique_ptr<Cmd> command) {
  if (!command) return;
  CALDRIX_CHECK_RETURN(!running_);
  NoteSavedState();
  while (currentIndex_ < Count() - 1) {
    // Removed from the list before it is destroyed, so its destructor never sees itself there.
    std::unique_ptr<Cmd> undone = std::move(commands_[static_cast<size_t>(currentIndex_) + 1]);
    commands_.erase(commands_.begin() + currentIndex_ + 1);
    undone.reset();
  }
  commands_.push_back(std::move(command));
  currentIndex_ = Count() - 1;
  Cmd& added = *commands_.back();
  {
    RunningGuard guard(running_);
    added.Do();
  }
  Cmd* below =
      currentIndex_ >= 1 ? commands_[static_cast<size_t>(currentIndex_) - 1].get() : nullptr;
  if (below && below->Merge(added)) {
    // The merged command now ends past the state the file may hold.
    below->savedAfter_ = false;
    --currentIndex_;
    std::unique_ptr<Cmd> merged = std::move(commands_.back());
    commands_.pop_back();
  }
}

bool UndoList::Undo() {
  if (currentIndex_ < 0 || running_) return false;
  NoteSavedState();
  Cmd& command = *commands_[static_cast<size_t>(currentIndex_)];
  --currentIndex_;
  RunningGuard guard(running_);
  command.Undo();
  return true;
}

bool UndoList::Redo() {
  if (currentIndex_ >= Count() - 1 || running_) return false;
  NoteSavedState();
  ++currentIndex_;
  RunningGuard guard(running_);
  commands_[static_cast<size_t>(currentIndex_)]->Do();
  return true;
}

void UndoList::Clear() {
  CALDRIX_CHECK_RETURN(!running_);
  // Newest first: a command owning out-of-scene objects goes before any older command that
  // still names them.
  while (!commands_.empty()) {
    std::unique_ptr<Cmd> last = std::move(commands_.back());
    commands_.pop_back();
  }
  currentIndex_ = -1;
}

const Cmd* UndoList::At(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return commands_[static_cast<size_t>(index)].get();
}

std::string UndoList::UndoMenuText() const { return MenuText(57643, UndoCommand(), 10250); }

std::string UndoList::RedoMenuText() const { return MenuText(57644, RedoCommand(), 10251); }

}  // namespace caldrix
