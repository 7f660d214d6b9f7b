#pragma once

#include <cstdint>

#include "drawing/cadshape.h"

namespace caldrix {

class ControlCreator;

// The ellipse of the plan: a closed ellipse. Its creation template carries the kind's defaults;
// once made it is an ordinary editable outline that keeps its kind in the file. UI thread only.
class CadEllipse : public CadShape {
 public:
  static constexpr int32_t TypeId = kCadEllipseTypeId;

  explicit CadEllipse(const ObjectRef& handle) : CadShape(handle) {}

  // The kind's creation template (once).
  static void BuildPropTemplate();

  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "CadEllipse"; }
};

ControlCreator& GetCreatorCadEllipse();

}  // namespace caldrix
