#include "render/renderinputs.h"

namespace caldrix {

RenderInputs& GetRenderInputs() {
  static RenderInputs inputs;
  return inputs;
}

uint32_t NextPassNumber() { return ++GetRenderInputs().passCounter; }

}  // namespace caldrix
