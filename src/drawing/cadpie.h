#pragma once

#include <cstdint>

#include "drawing/cadshape.h"

namespace caldrix {

class ControlCreator;

// The pie of the plan: a closed arc through its centre. Its creation template carries the kind's
// defaults; once made it is an ordinary editable outline that keeps its kind in the file. UI thread
// only.
class CadPie : public CadShape {
 public:
  static constexpr int32_t TypeId = kCadPieTypeId;

  explicit CadPie(const ObjectRef& handle) : CadShape(handle) {}

  // The kind's creation template (once).
  static void BuildPropTemplate();

  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "CadPie"; }
};

ControlCreator& GetCreatorCadPie();

}  // namespace caldrix
