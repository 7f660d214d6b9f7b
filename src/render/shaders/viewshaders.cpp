/*
 * Finds the class behind a table index by asking one family's maker after another; the first that
 * returns a shader ends the search.
 */
#include "render/shaders/viewshaders.h"

#include "render/shaders/lights/lightshaders.h"
#include "render/shaders/lights/stringlightshaders.h"
#include "render/shaders/lines/lineshaders.h"
#include "render/shaders/plan/planmeshshader.h"
#include "render/shaders/plan/planshader.h"
#include "render/textures/embedtex.h"

namespace caldrix {

std::unique_ptr<Shader> MakeViewShader(int index) {
  if (std::unique_ptr<Shader> shader = MakePlanShader(index)) return shader;
  if (std::unique_ptr<Shader> shader = MakeLineShader(index)) return shader;
  if (std::unique_ptr<Shader> shader = MakePlanMeshShader(index)) return shader;
  if (std::unique_ptr<Shader> shader = MakeLightShader(index)) return shader;
  if (std::unique_ptr<Shader> shader = MakeStringLightShader(index)) return shader;
  // Reached only when the five makers above returned null, so an index claimed by one of them
  // never gets here.
  if (index == 116) return std::make_unique<EmbedShader>();
  return nullptr;
}

}  // namespace caldrix
