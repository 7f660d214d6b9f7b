/*
 * Answers two questions about one family of shaders: which object belongs to a table index, and
 * whether a program title is one of the family's. The answers come from two separate hand-kept
 * lists, a switch and an array of names, with nothing tying them together. A shader added to the
 * family therefore needs an entry in both. Neither function keeps any state.
 */
#include "render/shaders/sunskyshaders.h"

#include "render/shaders/interface/overlayshaders.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/sky/backdropshaders.h"
#include "render/shaders/sky/skyshaders.h"

namespace caldrix {

namespace {

constexpr std::string_view kPrograms[] = {
    "sunshadow", "sunlight",      "tdsunlight", "sunshadowblur",  "copysunshadow",   "ptsunlight",
    "skydome",   "moon",          "sunquery",   "sunray",         "sunrayocclusion", "sunrayadd",
    "skyline",   "horizon",       "background", "planbackground", "clearmask",       "clearstencil",
    "grassmask", "grassmaskedge", "lineui"};

}  // namespace

// The whole title must match, including case and without folder or extension: "sunlight" is found,
// "sunlight.glsl" and "SunLight" are not.
bool IsSunSkyProgram(std::string_view title) {
  for (std::string_view program : kPrograms)
    if (program == title) return true;
  return false;
}

// Each call makes a fresh object that the caller owns. Index 59, for example, yields a new
// SunrayShader.
std::unique_ptr<Shader> MakeSunSkyShader(int index) {
  switch (index) {
    case kShaderSkydome:
      return std::make_unique<SkydomeShader>();
    case kShaderMoon:
      return std::make_unique<MoonShader>();
    case kShaderSkyline:
      return std::make_unique<SkylineShader>();
    case kShaderHorizon:
      return std::make_unique<HorizonShader>();
    case kShaderSunLight:
      return std::make_unique<SunLightShader>();
    case kShaderTDSunLight:
      return std::make_unique<TDSunLightShader>();
    case kShaderSunQuery:
      return std::make_unique<SunQueryShader>();
    case kShaderSunray:
      return std::make_unique<SunrayShader>();
    case kShaderBackground:
      return std::make_unique<BackgroundShader>();
    case kShaderLineUI:
      return std::make_unique<LineUIShader>();
    case kShaderSunShadow:
      return std::make_unique<SunShadowShader>();
    case kShaderCopySunShadow:
      return std::make_unique<CopySunShadowShader>();
    case kShaderClearMask:
      return std::make_unique<ClearMaskShader>();
    case kShaderSunShadowBlur:
      return std::make_unique<SunShadowBlurShader>();
    case kShaderClearStencil:
      return std::make_unique<ClearStencilShader>();
    case kShaderPlanBackground:
      return std::make_unique<PlanBackgroundShader>();
    case kShaderSunrayOcclusion:
      return std::make_unique<SunrayOcclusionShader>();
    case kShaderSunrayAdd:
      return std::make_unique<SunrayAddShader>();
    case kShaderPtSunLight:
      return std::make_unique<PtSunLightShader>();
    case kShaderGrassMask:
      return std::make_unique<GrassMaskShader>();
    case kShaderGrassMaskEdge:
      return std::make_unique<GrassMaskEdgeShader>();
    default:
      // Null means the index is not one of this family's, not that making a shader failed.
      return nullptr;
  }
}

}  // namespace caldrix
