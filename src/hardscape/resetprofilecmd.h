#pragma once

#include <memory>

#include "objects/cmd.h"
#include "persist/objectref.h"

namespace caldrix {

class PathStairs;
class Shape;

// Replaces a flight's outline by the one generated from its path, keeping the user's edited
// outline for the undo. Does not merge. UI thread only.
class ResetProfileCmd : public Cmd {
 public:
  static constexpr int32_t kNameText = 10655;

  // Generates the new outline on `stairs` at once; Do installs it again on redo.
  explicit ResetProfileCmd(PathStairs& stairs);
  ~ResetProfileCmd() override;

  void Do() override;
  void Undo() override;

 private:
  void Install(const Shape& outline);

  ObjectRef stairs_;
  std::unique_ptr<Shape> before_;
  std::unique_ptr<Shape> after_;
};

}  // namespace caldrix
