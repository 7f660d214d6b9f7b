#pragma once

#include <vector>

#include "platform/gpu.h"

namespace caldrix {

class Shader;

// The vertex layout of still water (position, uv: 20 bytes a vertex) and of flowing and falling
// water (position, packed colour, normal, uv: 36 bytes).
std::vector<platform::gpu::VertexAttrib> StillWaterLayout();
std::vector<platform::gpu::VertexAttrib> FlowingWaterLayout();

// The states of water drawn over what is already there: depth tested but not written, blended
// by its alpha into target 0 alone (its alpha channel too with `blendAlpha`, else left as it
// is), both faces drawn.
void SetBlendedWaterStates(Shader& shader, bool blendAlpha);

}  // namespace caldrix
