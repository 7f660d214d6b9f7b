#pragma once

#include <memory>

namespace caldrix {

class Shader;

// Makes the entry at `index` when it is one of the wide-line, interface text, snap-grid or
// plan-shadow shaders (4, 5, 73, 92-94, 130, 139, 177, 178); none otherwise.
std::unique_ptr<Shader> MakeInterfaceShader(int index);

}  // namespace caldrix
