#pragma once

#include <cstdint>
#include <vector>

#include "objects/cmd.h"
#include "persist/objectref.h"

namespace caldrix {

class Object;
class Scene;

// Puts one new object into the scene as the only selected object (the creation tools'
// commit). Building it selects the object, puts a layered object on the current layer and,
// when the current layer or the object's kind is hidden or locked, tells the user (message
// 7063 or 7064) that Do will make it visible and editable again; Do does so, Undo hides and
// locks again, takes the object out, returns to the select/move tool and restores the
// previous selection. The object is held by handle; the command owns it while not done.
class AddObjectCmd : public Cmd {
 public:
  // `object` must be live and not in the scene.
  AddObjectCmd(Scene& scene, const std::vector<Object*>& previousSelection, Object* object,
               int32_t stringId);
  ~AddObjectCmd() override;

  void Do() override;
  void Undo() override;

  const ObjectRef& object() const { return object_; }
  bool done() const { return done_; }

 protected:
  Scene& scene_;

 private:
  ObjectRef object_;
  bool done_ = false;
  std::vector<Object*> previousSelection_;
  std::vector<uint32_t> showHideAfter_;
  std::vector<uint32_t> showHideBefore_;
  int32_t lockedLayer_ = -1;
  int32_t hiddenLayer_ = -1;
};

// An AddObjectCmd whose new object replaces others (convert to model, solid booleans): Do
// takes the replaced objects, and the objects attached to them, out before adding; Undo puts
// them back. Owns the replaced objects while done.
class ReplaceObjectsCmd : public AddObjectCmd {
 public:
  ReplaceObjectsCmd(Scene& scene, const std::vector<Object*>& previousSelection, Object* object,
                    const std::vector<Object*>& replaced, int32_t stringId);
  ~ReplaceObjectsCmd() override;

  void Do() override;
  void Undo() override;

  const std::vector<Object*>& replaced() const { return replaced_; }

 private:
  std::vector<Object*> replaced_;
};

}  // namespace caldrix
