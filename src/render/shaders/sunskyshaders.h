#pragma once

#include <memory>
#include <string_view>

#include "render/shaders/shader.h"

namespace caldrix {

// Makes the table entry at `index` when it is one of the sun-light, shadow-mask, sky, sun-ray,
// backdrop, clearing, grass-mask or interface-line shaders; none otherwise.
std::unique_ptr<Shader> MakeSunSkyShader(int index);

// Whether `title` names one of those shaders' program files ("sunlight" for
// data\shaders\sunlight.glsl).
bool IsSunSkyProgram(std::string_view title);

}  // namespace caldrix
