#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "annotation/cadannotation.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "plan/richtext.h"

namespace caldrix {

// The base of the plan dimensions that measure what they point at (linear and radial): the
// look, the shown text with its place, turn and box, the kind's name and page title, picks on
// the outline or the text, and the outline and units that close the kind's record. The kind
// lays its points, text and arrows out and keeps its own rows. UI thread only.
class MeasureDim : public CadAnnotation, public DimensionLook {
 public:
  // ---- Object ---------------------------------------------------------------------------
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  // The page's title ("Edit" the kind's name) on an empty page, then the kind's rows.
  void GetProps(std::vector<Prop>& props) override;
  // Selected: anywhere in its box. Otherwise near its outline (sub-object 0) or inside its
  // text box (sub-object -1).
  void Pick(PickRecord& pick) override;

  // ---- Fields ---------------------------------------------------------------------------
  RichText displayText;
  Point3 textPos;
  float textAngle = 0.0f;
  std::vector<Point3> textBox;  // closed; empty without text

 protected:
  // A dimension of `nameText` whose text is first aligned by `align`; its page's title is
  // row `titleRow`.
  MeasureDim(const ObjectRef& handle, int align, uint32_t nameText, int32_t titleRow);
  ~MeasureDim() override;

  // The rows of the kind; `objectRows` adds the font, style and colour of the text.
  virtual void PutRows(std::vector<Prop>& props, const std::string& textValue, bool objectRows) = 0;
  // The end of the kind's record: the outline's curves, then "Units".
  void SaveOutlineAndUnits(PersistStream& stream);
  void LoadOutlineAndUnits(PersistStream& stream);
  // The shown text's box: the unit square from (0, 0) to (1, -1) laid by `box` and moved to
  // textPos, taken into the bounds.
  void PlaceTextBox(Matrix box);
  // The start of laying the shown text out: clears the text box; without text the text stands
  // at the origin unturned and the answer is false, otherwise its glyph runs are laid out.
  bool StartTextPlacement();
  // The point of the segment from `a` to `b` nearest the middle of the text box's bounds
  // (the box must not be empty).
  Point3 SegmentPointNearText(const Point3& a, const Point3& b) const;

 private:
  uint32_t nameText_;
  int32_t titleRow_;
};

}  // namespace caldrix
