#pragma once

#include <cstdint>
#include <vector>

#include "objects/cmd.h"

namespace caldrix {

class Scene;

// The show/hide dialog's result: a new type filter of the design (entries: type id in the
// low 16 bits, kHidden and kLocked above). Undo puts the previous filter back.
class ShowHideCmd : public Cmd {
 public:
  static constexpr int32_t kStringId = 7058;
  static constexpr uint32_t kHidden = 0x10000;
  static constexpr uint32_t kLocked = 0x20000;

  ShowHideCmd(Scene& scene, std::vector<uint32_t> filter);

  void Do() override;
  void Undo() override;

  // The new filter equals the design's: the builder drops the command unexecuted.
  bool unchanged() const { return before_ == after_; }

 private:
  void Set(const std::vector<uint32_t>& filter);
  Scene& scene_;
  std::vector<uint32_t> before_;
  std::vector<uint32_t> after_;
};

}  // namespace caldrix
