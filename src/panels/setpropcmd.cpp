/*
 * Applies one property text to many objects and can take it back. The constructor records the old
 * states, so it must run before ApplyLive or Do changes the objects.
 */
#include "panels/setpropcmd.h"

#include <utility>

#include "objects/object.h"

namespace caldrix {

SetPropCmd::SetPropCmd(const std::vector<Object*>& objects, int32_t propId, std::string text)
    : Cmd(0, kMergeNone), propId_(propId), text_(std::move(text)) {
  old_.reserve(objects.size());
  for (Object* object : objects) {
    // Null entries are dropped here, which lets the loops below use each object unchecked.
    if (!object) continue;
    OldState state;
    state.object = object;
    object->GetProp(propId_, state.text, &state.extra);
    old_.push_back(std::move(state));
  }
}

void SetPropCmd::Do() {
  NoteDo();
  for (OldState& state : old_) {
    state.object->BeginChange();
    state.object->SetProp(propId_, text_, nullptr);
    state.object->EndChange();
  }
}

void SetPropCmd::Undo() {
  NoteUndo();
  for (OldState& state : old_) {
    state.object->BeginChange();
    state.object->SetProp(propId_, state.text, state.extra.IsEmpty() ? nullptr : &state.extra);
    state.object->EndChange();
  }
}

void SetPropCmd::ApplyLive(const std::string& text) {
  text_ = text;
  // All brackets open before the first value is set and close after the last, whereas Do finishes
  // one object at a time.
  for (OldState& state : old_) state.object->BeginChange();
  for (OldState& state : old_) state.object->SetProp(propId_, text_, nullptr);
  for (OldState& state : old_) state.object->EndChange();
}

}  // namespace caldrix
