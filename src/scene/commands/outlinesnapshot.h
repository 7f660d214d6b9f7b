#pragma once

#include <memory>

namespace caldrix {

class Object;
class Shape;

// A saved copy of an object's whole outline (curves, matrix, selection), restored on undo or
// redo. The point commands keep their undo data in this form until the outline model offers
// per-edit undo records.
class OutlineSnapshot {
 public:
  OutlineSnapshot();
  // Copies the outline of `object`; nothing when it has none.
  explicit OutlineSnapshot(Object& object);
  ~OutlineSnapshot();
  OutlineSnapshot(OutlineSnapshot&&) noexcept;
  OutlineSnapshot& operator=(OutlineSnapshot&&) noexcept;

  bool empty() const { return shape_ == nullptr; }
  // The saved outline, to edit before it is restored; null when empty.
  Shape* shape() { return shape_.get(); }
  // Gives `object` the saved outline (its own slot kept) and marks it for a rebuild.
  void Restore(Object& object) const;

 private:
  std::unique_ptr<Shape> shape_;
};

}  // namespace caldrix
