/*
 * Maps a shader table index to a newly made shader object that the caller owns.
 */
#include "render/shaders/interfaceshaders.h"

#include "render/shaders/interface/gridshaders.h"
#include "render/shaders/interface/textui.h"
#include "render/shaders/lines/widelineshaders.h"
#include "render/shaders/plan/planshadows.h"

namespace caldrix {

// Each call makes a fresh object, so state such as queues and textures is not shared between two
// results. A shader type added to this group needs its own case here, or its index falls through
// to null.
std::unique_ptr<Shader> MakeInterfaceShader(int index) {
  switch (index) {
    case kShaderTileWideLine:
      return std::make_unique<TileWideLineShader>();
    case kShaderAlphaWideLine:
      return std::make_unique<AlphaWideLineShader>();
    case kShaderGrid:
      return std::make_unique<GridShader>();
    case kShaderGridMask:
      return std::make_unique<GridMaskShader>();
    case kShaderGridPlane:
      return std::make_unique<GridPlaneShader>();
    case kShaderPlanGrid:
      return std::make_unique<PlanGridShader>();
    case kShaderMeshPSDepth:
      return std::make_unique<MeshPSDepthShader>();
    case kShaderMeshPSBlend:
      return std::make_unique<MeshPSBlendShader>();
    case kShaderPlanShadows:
      return std::make_unique<PlanShadowsShader>();
    case kShaderTextUI:
      return std::make_unique<TextUIShader>();
    default:
      // Null means that the index belongs to none of these shaders.
      return nullptr;
  }
}

}  // namespace caldrix
