#pragma once

#include <cstdint>

#include "drawing/cadshape.h"

namespace caldrix {

class ControlCreator;

// The rounded rectangle of the plan: a closed rectangle with rounded corners. Its creation template
// carries the kind's defaults; once made it is an ordinary editable outline that keeps its kind in
// the file. UI thread only.
class CadRoundRect : public CadShape {
 public:
  static constexpr int32_t TypeId = kCadRoundRectTypeId;

  explicit CadRoundRect(const ObjectRef& handle) : CadShape(handle) {}

  // The kind's creation template (once).
  static void BuildPropTemplate();

  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "CadRoundRect"; }
};

ControlCreator& GetCreatorCadRoundRect();

}  // namespace caldrix
