#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/cmd.h"
#include "objects/object.h"

namespace caldrix {

class Scene;

// Cuts an object with an open outline in two at a selected point (Edit command 1083): two
// copies of the object, one keeping the points up to the split point, the other from it on;
// the objects attached to the source are copied onto the part they lie on. Owns the source
// and its attached objects while done, the parts while not.
class SplitCmd : public Cmd {
 public:
  // String 1083 "Rozdělit objekt".
  static constexpr int32_t kStringId = 1083;

  explicit SplitCmd(Scene& scene, const std::vector<SubObjectEntry>& subSelection);
  ~SplitCmd() override;

  // The menu command: only in sub-object mode, with exactly one selected point at which its
  // object can be split; null otherwise (refused silently).
  static std::unique_ptr<SplitCmd> FromSelection(Scene& scene);

  void Do() override;
  void Undo() override;

  // False when the parts could not be made (the object cannot be copied).
  bool valid() const { return partA_ && partB_; }
  Object* partA() const { return partA_; }
  Object* partB() const { return partB_; }
  const std::vector<Object*>& attachedCopies() const { return attachedCopies_; }

 private:
  Scene& scene_;
  bool done_ = false;
  Object* source_ = nullptr;
  Object* partA_ = nullptr;
  Object* partB_ = nullptr;
  std::vector<Object*> attached_;
  std::vector<Object*> attachedCopies_;
  std::vector<SubObjectEntry> subSelection_;
};

}  // namespace caldrix
