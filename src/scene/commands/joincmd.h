#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/cmd.h"
#include "objects/object.h"

namespace caldrix {

class Scene;

// Joins two objects with open outlines at two selected end points into one (Edit command
// 1085): a copy of the first object carrying both outlines joined; the objects attached to
// either are copied onto it. Owns the two sources and their attached objects while done, the
// joined object and the copies while not.
class JoinCmd : public Cmd {
 public:
  // String 1085 "Spojit objekty".
  static constexpr int32_t kStringId = 1085;

  // `entries`: the two selected end points, of two different objects.
  JoinCmd(Scene& scene, const std::vector<SubObjectEntry>& entries);
  ~JoinCmd() override;

  // The menu command: only in sub-object mode, with exactly two selected points of two
  // objects that can be joined there; null otherwise (refused silently).
  static std::unique_ptr<JoinCmd> FromSelection(Scene& scene);

  void Do() override;
  void Undo() override;

  // False when the outlines could not be joined or the object could not be copied.
  bool valid() const { return joined_ != nullptr; }
  Object* joined() const { return joined_; }

 private:
  Scene& scene_;
  bool done_ = false;
  std::vector<Object*> sources_;
  Object* joined_ = nullptr;
  std::vector<Object*> attached_;
  std::vector<Object*> attachedCopies_;
  std::vector<SubObjectEntry> subSelection_;
};

}  // namespace caldrix
