#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "annotation/cadannotation.h"
#include "annotation/labelframe.h"
#include "drawing/outlinelook.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/polyline.h"
#include "materials/objectmaterial.h"

namespace caldrix {

// The base of the plan labels that point at something with a leader and stand in a frame
// (text labels, plant labels): the leader and frame lines the update derives, the frame's
// look and fill, the fill's plan shadow, the kind's name and leader points inserted anywhere.
// UI thread only.
class FramedLabel : public CadAnnotation, public DimensionLook, public LabelFrame {
 public:
  static constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

  // ---- Object ---------------------------------------------------------------------------
  void QueuePlanShadows(PlanShadows& shadows) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  // The leader has no fixed number of points.
  int32_t InsertShapePoint(const Point3& position, int32_t id, PropExtra& undo) override;
  // The text's turn (radians); a turn of the label turns its text with it.
  float GetAngle() override { return TextTurn() * kDegreesToRadians; }
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& pivot, float baseAngle,
                   float deltaAngle) override;

  const OutlineLook& look() const { return look_; }

  // ---- Derived by the update --------------------------------------------------------------
  Point3 textAnchor;
  Matrix arrowXform;
  Polyline outlineLine;            // closed; empty without text
  std::vector<Point3> leaderLine;  // open, arrow tip to the outline

 protected:
  // A label of `nameText` whose text is first aligned by `align`, in a frame of `outline`
  // filled `transparency` percent see-through.
  FramedLabel(const ObjectRef& handle, int align, int outline, float transparency,
              uint32_t nameText);
  ~FramedLabel() override;

  // The kind's field of the text's turn, in degrees.
  virtual float& TextTurn() = 0;
  // The rows every framed label has: the look's (`rows`), the frame's (`frame`) and the
  // leader's point type (`pointTypeRow`). Set marks the label for a rebuild when the value
  // takes; both answer false for every other row.
  bool SetFramedRow(const DimensionRowIds& rows, const LabelFrameRowIds& frame,
                    int32_t pointTypeRow, int32_t id, const std::string& value,
                    const PropExtra* extra);
  bool GetFramedRow(const DimensionRowIds& rows, const LabelFrameRowIds& frame,
                    int32_t pointTypeRow, int32_t id, std::string& value, PropExtra* extra) const;

  OutlineLook look_;
  // The fill's plain white picture, tinted by the fill colour.
  ObjectMaterial fillMaterial_;

 private:
  uint32_t nameText_;
};

}  // namespace caldrix
