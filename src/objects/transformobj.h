#pragma once

#include <cstdint>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Object;

// One object's move, rotation or scale in progress: its transform at the start and the
// change so far. Applying and reverting always start again from the saved start, so any
// number of drag steps and undo/redo cycles leave no drift. The record does not own the
// object; the command that owns the record keeps the object alive.
class TransformObj {
 public:
  virtual ~TransformObj() = default;

  virtual void Apply() = 0;
  virtual void Revert() = 0;
  // The string-table id of the command's name.
  virtual int32_t GetTextId() const = 0;

  Object* object = nullptr;
  Matrix startXform;
  // What rotation and scale turn about; set by the tool.
  Point3 center;
  Point3 pivot;

 protected:
  // Keeps the object, its transform and pivot; center (0, 0, 0).
  explicit TransformObj(Object& object);
};

class TranslateObj : public TransformObj {
 public:
  static constexpr int32_t kTextId = 1701;

  // Takes "SnapEnabled" as it is now; center = pivot.
  explicit TranslateObj(Object& object);

  void Apply() override;
  void Revert() override;
  int32_t GetTextId() const override { return kTextId; }
  // Same object, same flag and same snap setting.
  bool CanMerge(const TranslateObj& other) const;
  void Merge(const TranslateObj& other);

  Point3 delta;
  bool flag = false;
  bool snap = false;
};

class RotateObj : public TransformObj {
 public:
  static constexpr int32_t kTextId = 1704;

  explicit RotateObj(Object& object);
  // Turns about `turnPivot` instead of the object's own pivot.
  RotateObj(Object& object, const Point3& turnPivot) : RotateObj(object) { pivot = turnPivot; }

  void Apply() override;
  void Revert() override;
  int32_t GetTextId() const override { return kTextId; }

  float baseAngle = 0;
  float deltaAngle = 0;
};

class ScaleObj : public TransformObj {
 public:
  static constexpr int32_t kTextId = 1705;

  explicit ScaleObj(Object& object);
  // Scales about `scalePivot` instead of the object's own pivot.
  ScaleObj(Object& object, const Point3& scalePivot) : ScaleObj(object) { pivot = scalePivot; }

  void Apply() override;
  void Revert() override;
  int32_t GetTextId() const override { return kTextId; }

  Point3 baseScale;
  Point3 deltaScale;
};

}  // namespace caldrix
