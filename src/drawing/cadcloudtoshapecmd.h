#pragma once

#include <cstdint>
#include <vector>

#include "objects/cmd.h"

namespace caldrix {

class CadShape;
class Object;
class Scene;

// Turns the revision clouds of a selection into plain plan outlines, one per cloud, as one
// undoable step: each new outline follows the cloud's scalloped outer outline (not its holes)
// with its fill material, transparency and line style, on its layer. Do swaps the clouds for
// the outlines, selects them and returns to the select tool; Undo swaps back and restores the
// selection. The objects out of the design when the command goes are deleted. UI thread only.
class CadCloudToShapeCmd : public Cmd {
 public:
  static constexpr int32_t kNameText = 10793;

  // Other objects of `selection` are left alone; without an object table no outline is made.
  CadCloudToShapeCmd(Scene& scene, const std::vector<Object*>& selection);
  ~CadCloudToShapeCmd() override;

  void Do() override;
  void Undo() override;

  const std::vector<Object*>& clouds() const { return clouds_; }
  const std::vector<Object*>& shapes() const { return shapes_; }
  bool done() const { return done_; }

 private:
  Scene& scene_;
  std::vector<Object*> selection_;
  std::vector<Object*> clouds_;
  std::vector<Object*> shapes_;
  bool done_ = false;
};

}  // namespace caldrix
