#pragma once

#include <cstdint>

#include "foundation/curves/curvepoint.h"
#include "objects/cmd.h"

namespace caldrix {

class Object;

// One change of a key view made by looking through it (tool 88, "Edit View"). All changes of
// one key during one use of the tool merge into a single step: a newer command of the same
// object, key, use and key id hands this one its result. UI thread only.
class EditViewCmd : public Cmd {
 public:
  static constexpr int32_t kNameText = 10296;

  EditViewCmd(Object& object, int32_t keyIndex, const CurvePoint& before, const CurvePoint& after,
              int32_t changeId);

  void Do() override;
  void Undo() override;
  bool Merge(Cmd& newer) override;

  const CurvePoint& before() const { return before_; }
  const CurvePoint& after() const { return after_; }

 private:
  void WriteKey(const CurvePoint& key);

  Object* object_;
  int32_t keyIndex_;
  CurvePoint before_;
  CurvePoint after_;
  int32_t changeId_;
};

}  // namespace caldrix
