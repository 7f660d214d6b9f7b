#pragma once

#include <cstdint>
#include <vector>

#include "objects/cmd.h"

namespace caldrix {

class Object;
class Scene;

// Breaks the stepping-stone paths among `selection` into one accessory per stone, placed as
// the path placed it (model, position, size, turns, elevation, layer), and removes the paths.
// Done, the new stones are the selection; undone, the paths are back and the selection is the
// one the command was made for. Neither Do nor Undo makes or frees an object: the command owns
// the paths while done and the stones while not. UI thread only.
class ExplodeStonePathCmd : public Cmd {
 public:
  // String 7205 "Explode".
  static constexpr int32_t kStringId = 7205;

  ExplodeStonePathCmd(Scene& scene, const std::vector<Object*>& selection);
  ~ExplodeStonePathCmd() override;

  void Do() override;
  void Undo() override;

  const std::vector<Object*>& paths() const { return paths_; }
  const std::vector<Object*>& stones() const { return stones_; }

 private:
  Scene& scene_;
  std::vector<Object*> selection_;
  std::vector<Object*> paths_;
  std::vector<Object*> stones_;
  bool done_ = false;
};

}  // namespace caldrix
