#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/cmd.h"

namespace caldrix {

class Group;
class Object;
class Scene;

// Makes a new group of objects (Edit command 1005). Objects on different layers move to the
// current layer while grouped; objects all on one layer give the group that layer. Owns the
// group while not done.
class GroupCmd : public Cmd {
 public:
  // String 6049 "Sloučit objekty".
  static constexpr int32_t kStringId = 6049;

  // Members: the given objects that exist, are in no group and are saved with the design.
  GroupCmd(Scene& scene, const std::vector<Object*>& objects);
  ~GroupCmd() override;

  // The Group command: the selected objects in update order that are in no group and saved
  // with the design; null when fewer than two qualify.
  static std::unique_ptr<GroupCmd> FromSelection(Scene& scene);

  void Do() override;
  void Undo() override;

  Group* group() const { return group_; }

 private:
  struct Relayered {
    ObjectRef ref;
    int32_t layer = 0;
  };

  Scene& scene_;
  Group* group_ = nullptr;
  bool done_ = false;
  std::vector<Relayered> relayered_;
};

// Dissolves groups (Edit command 1012); their members stay in the scene. Owns the groups
// while they are out.
class UngroupCmd : public Cmd {
 public:
  // String 6055 "Rozdělit objekt".
  static constexpr int32_t kStringId = 6055;

  UngroupCmd(Scene& scene, const std::vector<Object*>& groups);
  ~UngroupCmd() override;

  // The Ungroup command: the selected outermost groups in update order; null when none.
  static std::unique_ptr<UngroupCmd> FromSelection(Scene& scene);

  void Do() override;
  void Undo() override;

 private:
  Scene& scene_;
  std::vector<Object*> groups_;
  bool detached_ = false;
};

}  // namespace caldrix
