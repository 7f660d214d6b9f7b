#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "objects/cmd.h"
#include "persist/objectref.h"

namespace caldrix {

class Object;
class Scene;

// The additional object properties dialog's result applied to its objects as one step: the
// display and behaviour switches (AdvFlags) and the plan-shadow size. Like every command it
// follows the modified-flag protocol: undoing it makes a design that was clean before it clean
// again.
class AdvObjectPropsCmd : public Cmd {
 public:
  // String 6596 "Edit Advanced Object Properties".
  static constexpr int32_t kStringId = 6596;

  enum class Check { kUnticked, kTicked, kMixed };
  // The dialog's check boxes, in this order.
  enum Box {
    kShowInPlan,         // 4403 -> 0x08, every kind
    kAbsoluteHeight,     // 10503 -> 0x400 with capability 0x800000
    kAnimation,          // 4407 -> 0x80 with 0x80000
    kBlockSnow,          // 4408 -> 0x100 with 0x100000
    kBlockGrass,         // 10584 -> 0x800 with 0x4000
    kMaterialsList,      // 4402 -> 0x01 with 0x20000
    kShowInPerspective,  // 4404 -> 0x10 with 0x10000
    kCastShadows,        // 3069 -> 0x04 with 0x4
    kReceiveShadows,     // 3070 -> 0x02 with 0x2
    kReceiveSnow,        // 4409 -> 0x200 with 0x200000 and without 0x400000
    kPlanShadow,         // 4405 -> 0x20 with 0x40000
    kOwnPlanShadowSize,  // 3120 -> 0x40 with 0x40000
    kBoxCount
  };
  struct Choices {
    std::array<Check, kBoxCount> boxes{};
    // The plan-shadow size read from the edit field (inches); none when the field is empty
    // because the objects differ.
    std::optional<float> planShadowSize;
  };
  struct Record {
    ObjectRef object;
    uint32_t oldAdvFlags = 0;
    float oldOffset = 0;
    uint32_t newAdvFlags = 0;
    float newOffset = 0;
  };

  // `objects`: the dialog's objects (see DialogObjects).
  AdvObjectPropsCmd(Scene& scene, const std::vector<Object*>& objects, const Choices& choices);

  // The objects the dialog edits: the selected ones without system objects and groups.
  static std::vector<Object*> DialogObjects(Scene& scene);

  void Do() override;
  void Undo() override;

  // Empty when nothing changes: the dialog deletes the command unexecuted.
  const std::vector<Record>& records() const { return records_; }

 private:
  Scene& scene_;
  std::vector<Record> records_;
  std::vector<Object*> selection_;
};

}  // namespace caldrix
