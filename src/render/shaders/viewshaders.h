#pragma once

#include <memory>

#include "render/shaders/shader.h"

namespace caldrix {

// Makes the table entry at `index` when its class is one of the view's overlay and plan
// shaders (lines, interface polygons and sprites, skirts, the plan parent and its children,
// light volumes, terrain regions); none for the other indices. The table then loads it and
// gives it its defines, includes and mask.
std::unique_ptr<Shader> MakeViewShader(int index);

}  // namespace caldrix
