#pragma once

#include <cstdint>

#include "drawing/cadshape.h"

namespace caldrix {

class ControlCreator;

// The curve of the plan: a curve through the clicked points, open or closed, unfilled until its
// transparency is lowered. Its creation template carries the kind's defaults; once made it is an
// ordinary editable outline that keeps its kind in the file. UI thread only.
class CadCurve : public CadShape {
 public:
  static constexpr int32_t TypeId = kCadCurveTypeId;

  explicit CadCurve(const ObjectRef& handle) : CadShape(handle) {}

  // The kind's creation template (once).
  static void BuildPropTemplate();

  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "CadCurve"; }
};

ControlCreator& GetCreatorCadCurve();

}  // namespace caldrix
