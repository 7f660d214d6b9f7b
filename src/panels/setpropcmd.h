#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/cmd.h"
#include "objects/prop.h"

namespace caldrix {

class Object;

// Sets one property on every selected object as one undo step. At construction it keeps each
// object's old value text and extra state (Object::GetProp); Do (also Redo) gives every
// object the new text without extra state, Undo gives each its old text and, when it holds
// anything, its extra state back. The objects are the panel's selection, which lives at least
// as long as the undo list can reach the command. UI thread only.
class SetPropCmd : public Cmd {
 public:
  SetPropCmd(const std::vector<Object*>& objects, int32_t propId, std::string text);

  void Do() override;
  void Undo() override;

  // The value still moves (a slider drag): every object takes `text` at once, inside one
  // begin/end-change bracket; the command is not in the undo list yet and stays pending.
  void ApplyLive(const std::string& text);
  // The text Do sets.
  void SetNewText(std::string text) { text_ = std::move(text); }

  int32_t propId() const { return propId_; }
  const std::string& newText() const { return text_; }

 private:
  struct OldState {
    Object* object = nullptr;
    std::string text;
    PropExtra extra;
  };

  int32_t propId_;
  std::string text_;
  std::vector<OldState> old_;
};

}  // namespace caldrix
