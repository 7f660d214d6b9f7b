#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/point3.h"
#include "objects/cmd.h"

namespace caldrix {

class Object;
class Scene;

// One object that hangs on an operand of an outline boolean (a door, a light, a gate): where
// it hangs and whether the command has it in the scene.
struct DependentLink {
  Object* object = nullptr;
  Point3 position;
  bool inScene = true;
};

// Adds, subtracts or intersects the outlines of two objects (Edit commands 1239-1241): each
// outline of the result becomes a copy of the first object carrying it. The result is worked
// out when the command is built; Do swaps the operands for the copies (keeping the second, or
// both for an intersection, when asked) and moves the objects that hung on the operands onto
// the copy that now stands where they are; Undo swaps back. Owns the removed operands (and the
// dependents it took out) while done, the copies while undone. UI thread only.
class BooleanCmd : public Cmd {
 public:
  // Log line and message when the outlines cannot be combined.
  static constexpr int32_t kFailedMessageId = 6499;
  // How far a dependent may be from where it hung to find a new host after Do.
  static constexpr float kReattachDistance = 120.0f;

  // `operation` is a BooleanOperation; `commandId` names the step in the undo list; `keep`
  // (Ctrl held) keeps the second object, and for an intersection the first as well.
  BooleanCmd(Scene& scene, Object* first, Object* second, int32_t operation, int32_t commandId,
             bool keep);
  ~BooleanCmd() override;

  void Do() override;
  void Undo() override;

  // The outlines combined; false after a failure (reported) or before.
  bool performed() const { return performed_; }
  const std::vector<Object*>& results() const { return results_; }

 private:
  bool Perform(int32_t operation);
  void ReattachDependents(std::vector<DependentLink>& links, float maxDistance,
                          const std::vector<Object*>& candidates);

  Scene& scene_;
  Object* first_;
  Object* second_;
  std::vector<DependentLink> firstDependents_;
  std::vector<DependentLink> secondDependents_;
  std::vector<Object*> results_;
  bool done_ = false;
  bool performed_ = false;
  bool keepFirst_;
  bool keepSecond_;
};

// The menu commands: with exactly two selected objects (flag 0x08 aside) that both have an
// outline whose first curve is closed, and outside point editing, builds the command for them
// (the object selected first is the first operand) and files it when the outlines combined.
// Otherwise nothing happens. True when a command was filed.
bool BooleanSelectedOutlines(Scene& scene, int32_t operation, int32_t commandId, bool keep);

}  // namespace caldrix
