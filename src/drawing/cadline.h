#pragma once

#include <cstdint>

#include "drawing/cadshape.h"

namespace caldrix {

class ControlCreator;

// The line of the plan: a straight line between two points; always drawn with a line. Its creation
// template carries the kind's defaults; once made it is an ordinary editable outline that keeps its
// kind in the file. UI thread only.
class CadLine : public CadShape {
 public:
  static constexpr int32_t TypeId = kCadLineTypeId;

  explicit CadLine(const ObjectRef& handle) : CadShape(handle) {}

  // The kind's creation template (once).
  static void BuildPropTemplate();

  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "CadLine"; }
};

ControlCreator& GetCreatorCadLine();

}  // namespace caldrix
