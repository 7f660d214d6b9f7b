/*
 * Makes a view shader through MakePlanShader, returning null when that yields none.
 */
#include "render/viewshaders.h"

#include "render/planshader.h"

namespace caldrix {

std::unique_ptr<Shader> MakeViewShader(int index) {
  if (std::unique_ptr<Shader> shader = MakePlanShader(index)) return shader;
  return nullptr;
}

}  // namespace caldrix
