#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/cmd.h"

namespace caldrix {

class Object;
class Scene;
class Shape;

// Replaces each selected object that has an outline by a copy carrying a loaded outline
// (Load outline, Paste outline); with keepPlace each copy is centred where its original was.
// Owns the replaced objects (and those attached to them) while done, the copies while not.
class LoadShapeCmd : public Cmd {
 public:
  // String 1040 "Nahrát obrys".
  static constexpr int32_t kStringId = 1040;

  // `classId`: the kind the outline was saved from (".shp" "ClassID").
  LoadShapeCmd(Scene& scene, const Shape& shape, int32_t classId, bool keepPlace);
  ~LoadShapeCmd() override;

  // Built over the selection with keepPlace; null when no selected object has an outline.
  static std::unique_ptr<LoadShapeCmd> FromSelection(Scene& scene, const Shape& shape,
                                                     int32_t classId);

  void Do() override;
  void Undo() override;

  bool nothingToDo() const { return nothingToDo_; }
  const std::vector<Object*>& replacements() const { return replacements_; }

 private:
  Scene& scene_;
  std::vector<Object*> replaced_;
  std::vector<Object*> replacements_;
  std::vector<Object*> previousSelection_;
  bool done_ = false;
  bool nothingToDo_ = true;
};

}  // namespace caldrix
