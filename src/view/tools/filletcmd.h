#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/matrix.h"
#include "objects/cmd.h"

namespace caldrix {

class Object;
class Shape;

// One object whose corners a gesture rounds, with its outline as it was when the gesture began
// (its selection names the corners). Every step starts again from that outline.
struct FilletRecord {
  Object* object = nullptr;
  std::unique_ptr<Shape> start;
};

// An object attached to a rounded object, with its world transform when the gesture began.
struct AttachedTransform {
  Object* object = nullptr;
  Matrix xform;
};

// Makes the record of `object`: a copy of its outline (with the selected corners). Null when
// the object has no outline.
FilletRecord MakeFilletRecord(Object& object);
// Appends the objects attached to each record's object (every kind), each once, with their
// transforms now.
void CollectAttachedTransforms(const std::vector<FilletRecord>& records,
                               std::vector<AttachedTransform>& out);

// The undoable rounding (or bevelling) of the selected corners of some outlines. It owns the
// records. Do rounds each start outline by the size and puts the attached objects back where
// they were; Undo gives back every start outline and the same transforms. `drag` says the size
// came from a drag (added to existing roundings; 0 rounds nothing) rather than from the dialog.
class FilletCmd : public Cmd {
 public:
  static constexpr int32_t kRoundText = 1710;
  static constexpr int32_t kBevelText = 1711;

  FilletCmd(std::vector<FilletRecord> records, std::vector<AttachedTransform> attached, float size,
            bool drag, bool bevel);
  ~FilletCmd() override;

  void Do() override;
  void Undo() override;

  // Gives every record's object its start outline rounded by `size`, then the attached objects
  // their saved transforms (the live steps of a drag, and both directions of the command).
  static void Apply(const std::vector<FilletRecord>& records,
                    const std::vector<AttachedTransform>& attached, float size, bool drag,
                    bool bevel);

  float size() const { return size_; }
  bool drag() const { return drag_; }
  bool bevel() const { return bevel_; }

 private:
  std::vector<FilletRecord> records_;
  std::vector<AttachedTransform> attached_;
  float size_;
  bool drag_;
  bool bevel_;
};

}  // namespace caldrix
