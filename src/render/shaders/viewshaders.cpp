#include "render/viewshaders.h"

#include "render/embedtex.h"
#include "render/lightshaders.h"
#include "render/lineshaders.h"
#include "render/planmeshshader.h"
#include "render/planshader.h"

namespace caldrix {

std::unique_ptr<Shader> MakeViewShader(int index) {
  if (std::unique_ptr<Shader> shader = MakePlanShader(index)) return shader;
  if (std::unique_ptr<Shader> shader = MakeLineShader(index)) return shader;
  if (std::unique_ptr<Shader> shader = MakePlanMeshShader(index)) return shader;
  if (std::unique_ptr<Shader> shader = MakeLightShader(index)) return shader;
  if (index == 116) return std::make_unique<EmbedShader>();
  return nullptr;
}

}  // namespace caldrix
