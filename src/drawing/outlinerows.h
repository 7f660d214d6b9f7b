#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/polylines/linestyle.h"
#include "objects/prop.h"

namespace caldrix {

class Object;
class ObjectMaterial;
class Shape;

// The property rows that plan outlines and revision clouds share: transparency, line style,
// the "closed" check box with its undo data and the curve type.

Prop MakeTransparencyRow(int32_t id, float transparency);
Prop MakeLineStyleRow(int32_t id, const LineStyle& style, const char* noLineFlag = "1");

// Takes a transparency row's text; true when it differs from the held value by 1e-5 or more
// (and was stored), false when nothing changed.
bool SetTransparencyText(float& transparency, const std::string& text);
// Takes a line-style text; true only when the width changed by 1e-5 or more: pattern, corners
// and colour show at the next draw without a rebuild.
bool SetLineStyleText(LineStyle& style, const std::string& text);

// "1" or "0" for the first curve's closed flag; with holes, the whole outline goes to `extra`
// (slot 0), since opening drops them.
void GetClosedText(const Shape& shape, std::string& value, PropExtra* extra);
// With undo data in `extra` the outline is read back from it; otherwise "0" or less drops the
// holes and opens the first curve, anything above closes it.
void SetClosedText(Shape& shape, const std::string& value, const PropExtra* extra);
void GetCurveTypeText(const Shape& shape, std::string& value, PropExtra* extra);

// The whole outline (matrix and curves) as the bytes of its stored keys, and the outline read
// back from them (false, nothing changed, when they are refused).
std::string SaveCurvesText(const Shape& shape);
bool LoadCurvesText(Shape& shape, const std::string& bytes);

// The rows a filled plan drawing (an outline or a cloud) answers alike, over its own fields:
// the fill material's rows, transparency (row 23), line style (row 24), the closed check box
// and the curve type (rows the kind numbers).
struct FilledOutlineRows {
  static constexpr int32_t kTransparencyRow = 23;
  static constexpr int32_t kLineStyleRow = 24;

  ObjectMaterial& material;
  float& transparency;
  LineStyle& lineStyle;
  Shape& outline;
  int32_t closedRow;
  int32_t curveTypeRow;

  // The material's rows, then transparency and line style, into `props`.
  void PutFillRows(std::vector<Prop>& props) const;
  // False when the row is none of these.
  bool Get(int32_t id, std::string& value, PropExtra* extra) const;
  // False when the row is none of these; a change marks `owner` fully dirty (a material change
  // also renews its texture mapping), a value that changes nothing leaves it alone.
  bool Set(Object& owner, int32_t id, const std::string& value, PropExtra* extra) const;
};

}  // namespace caldrix
