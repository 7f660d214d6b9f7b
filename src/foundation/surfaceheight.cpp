/*
 * Holds one program-wide source pointer, though SurfaceHeightAt reads only the source it is
 * handed; a mode without pick bits, a null source and a miss all give 0, indistinguishable from a
 * surface at height 0.
 */
#include "foundation/surfaceheight.h"

namespace caldrix {

namespace {
const SurfaceHeightSource* installedSurface = nullptr;
}

const SurfaceHeightSource* GetSurfaceHeightSource() { return installedSurface; }

void SetSurfaceHeightSource(const SurfaceHeightSource* source) { installedSurface = source; }

float SurfaceHeightAt(const SurfaceHeightSource* source, int heightMode, float x, float z,
                      uint32_t pickMask) {
  const uint32_t bits = HeightModePickBits(heightMode);
  if (bits == 0 || source == nullptr) return 0.0f;
  float height = 0.0f;
  if (!source->PickSurfaceHeight(x, z, pickMask | bits, &height)) return 0.0f;
  return height;
}

}  // namespace caldrix
