#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "persist/objectref.h"

namespace caldrix {

class Object;

// The open design as the undo protocol sees it: its modified state and the follow-ups every
// change has. The scene sits above the object model, so it implements this and installs it;
// until then (and in tests) the basic implementation below stands in. UI thread only.
class CmdServices {
 public:
  virtual ~CmdServices() = default;

  // The design's modified flag.
  virtual bool IsModified() const = 0;
  // A change was made: sets the modified flag and the changed-since-backup flag and stamps
  // the modified time with the application clock.
  virtual void NoteChange() = 0;
  // Sets the modified flag alone, as undo and redo find it: clear where the design is back
  // at the state its file holds, set anywhere else. The modified time and the
  // changed-since-backup flag stay as they are.
  virtual void SetModified(bool modified) = 0;
  // The plan shadows are rebuilt one second later.
  virtual void InvalidatePlanShadows() = 0;
  virtual void RequestRedraw() = 0;
};

// The stand-in: state in public fields, requests counted.
class BasicCmdServices : public CmdServices {
 public:
  bool IsModified() const override { return modified; }
  void NoteChange() override {
    modified = true;
    changedSinceBackup = true;
    modifiedTime = clock;
  }
  void SetModified(bool value) override { modified = value; }
  void InvalidatePlanShadows() override { ++planShadowInvalidations; }
  void RequestRedraw() override { ++redraws; }

  bool modified = false;
  bool changedSinceBackup = false;
  float modifiedTime = 0.0f;
  float clock = 0.0f;
  int planShadowInvalidations = 0;
  int redraws = 0;
};

// The installed services; the built-in BasicCmdServices while none is installed.
CmdServices& GetCmdServices();
// Not owned; null returns to the built-in stand-in.
void SetCmdServices(CmdServices* services);

// One change of the design that the user can take back. The code that wants the change
// builds the command and hands it once to the undo list (UndoList::Execute), which performs
// it; from then on it is only performed again (Do, for Redo) or reversed (Undo). A command
// whose constructor finds nothing to do is destroyed by its builder unexecuted.
//
// Every Do calls NoteDo and every Undo calls NoteUndo: that is the one place the design's
// modified flag changes. The design is clean exactly where it is back at the state its file
// holds: undoing a command clears the flag when the file holds the state before it and sets
// it otherwise (also when the command was done before the last save); redoing a command
// sets it unless the file holds the state after it. A command learns the state before it at
// construction; the undo list brings both up to date after a save (see UndoList).
//
// Ownership: an object a command took out of the scene, or made and has not yet put in,
// belongs to the command; destroyed in that state, the command hands it to the object
// table's deferred deletion (HandOver), which ends every reference to it at once. The undo
// list destroys commands above the current one before those below, so commands may hold the
// objects they name as plain pointers. UI thread only.
class Cmd {
 public:
  // mergeKind values: ordinary commands never merge; the keyboard nudge of the move tool and
  // the saved-view edit merge only with a newer command of their own kind.
  static constexpr int32_t kMergeNone = 0;
  static constexpr int32_t kMergeNudge = 1;
  static constexpr int32_t kMergeViewEdit = 2;

  // The name comes from string `stringId` (see NameOf); wasModified is the design's modified
  // flag now.
  Cmd(int32_t stringId, int32_t mergeKind);
  virtual ~Cmd() = default;
  Cmd(const Cmd&) = delete;
  Cmd& operator=(const Cmd&) = delete;

  // Performs the change; also Redo.
  virtual void Do() = 0;
  // Reverses it.
  virtual void Undo() = 0;
  // Asked of the command just below a newly executed one: true when this command took over
  // the newer one's effect (the list then discards the newer one).
  virtual bool Merge(Cmd& /*newer*/) { return false; }
  // Whether doing and undoing this command changes the design's modified state (false only
  // for selection changes).
  virtual bool MarksModified() const { return true; }

  // The display name: the first line of the string, cut before its first " ("; empty for
  // string 0.
  const std::string& name() const { return name_; }
  int32_t mergeKind() const { return mergeKind_; }
  // The design differed from its file just before this command; the file holds the state
  // just after it.
  bool wasModified() const { return wasModified_; }
  bool savedAfter() const { return savedAfter_; }

  // The display name of a command text.
  static std::string NameOf(int32_t stringId);

 protected:
  // The bookkeeping of every Do: a change marks the design modified (with its time and the
  // backup flag; clean again when redone up to the saved state) and the plan shadows stale;
  // a redraw is always requested.
  void NoteDo();
  // The bookkeeping of every Undo: see the class comment.
  void NoteUndo();

  // Hands objects this command owns to deferred deletion: each is queued once and its handle
  // stops resolving at once. Null entries are skipped.
  static void HandOver(Object* object);
  static void HandOver(const std::vector<Object*>& objects);
  // The same for an object held by handle; a handle that no longer resolves queues nothing.
  static void HandOver(const ObjectRef& ref);
  // Deletes an object that never entered the scene at once (its handle slot is freed).
  static void DiscardNow(Object* object);

 private:
  // Keeps wasModified_ and savedAfter_ in step with the design's file.
  friend class UndoList;

  std::string name_;
  int32_t mergeKind_;
  bool wasModified_;
  bool savedAfter_ = false;
};

}  // namespace caldrix
