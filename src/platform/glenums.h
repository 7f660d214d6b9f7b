#pragma once

// GL values of the GPU layer's enumerations and the write masks it keeps track of, shared by
// its source files. Only the platform layer includes this header (it needs the GL headers
// first).

#include "platform/gpu.h"

namespace caldrix::platform::gpu::detail {

inline GLenum GlCompare(Compare compare) {
  switch (compare) {
    case Compare::kNever:
      return GL_NEVER;
    case Compare::kLess:
      return GL_LESS;
    case Compare::kLessEqual:
      return GL_LEQUAL;
    case Compare::kEqual:
      return GL_EQUAL;
    case Compare::kNotEqual:
      return GL_NOTEQUAL;
    case Compare::kGreater:
      return GL_GREATER;
    case Compare::kGreaterEqual:
      return GL_GEQUAL;
    case Compare::kAlways:
      return GL_ALWAYS;
  }
  return GL_ALWAYS;
}

inline GLenum GlTopology(Topology topology) {
  switch (topology) {
    case Topology::kTriangleList:
      return GL_TRIANGLES;
    case Topology::kTriangleStrip:
      return GL_TRIANGLE_STRIP;
    case Topology::kLineList:
      return GL_LINES;
    case Topology::kLineStrip:
      return GL_LINE_STRIP;
    case Topology::kPointList:
      return GL_POINTS;
  }
  return GL_TRIANGLES;
}

// Set the stencil write mask (both faces) and a colour target's write mask (ColourWrite bits).
// Clears lift both and put back what these last set, so every change goes through them.
void SetStencilWriteMask(uint8_t mask);
void SetColourWriteMask(uint32_t target, uint8_t mask);

}  // namespace caldrix::platform::gpu::detail
