#pragma once

#include <cstdint>

namespace caldrix {

// The height of whatever lies below a ground point, found by a vertical pick from 7200 down
// to -7200. The scene answers it and the program installs it (SetSurfaceHeightSource);
// geometry in this library takes it as an argument because the scene sits above it. Without
// a source every pick counts as a miss (surface height 0).
class SurfaceHeightSource {
 public:
  virtual ~SurfaceHeightSource() = default;

  // The height of the first hit at ground point (x, z) under the pick filter `mask`; false
  // when nothing is hit.
  virtual bool PickSurfaceHeight(float x, float z, uint32_t mask, float* height) const = 0;
};

// The source the running program installed (its open scene), or null. The operations that
// pick the surface take it as their default, so that a caller passes a source of its own
// only to pick through something else. UI thread only.
const SurfaceHeightSource* GetSurfaceHeightSource();
// Not owned; null uninstalls.
void SetSurfaceHeightSource(const SurfaceHeightSource* source);

// The filter bits a height mode adds to the caller's pick mask: modes 1 to 4 pick the terrain
// and successively more kinds of objects below a point; other modes pick nothing.
constexpr uint32_t HeightModePickBits(int heightMode) {
  switch (heightMode) {
    case 1:
      return 0x10000u;
    case 2:
      return 0x30000u;
    case 3:
      return 0x70000u;
    case 4:
      return 0x90000u;
    default:
      return 0u;
  }
}

// The surface height for a height mode: modes 1 to 4 pick through `source` (0 on a miss or
// without a source), mode 5 and any other mode give 0.
float SurfaceHeightAt(const SurfaceHeightSource* source, int heightMode, float x, float z,
                      uint32_t pickMask);

}  // namespace caldrix
