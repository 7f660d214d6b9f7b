#pragma once

#include <cstdint>
#include <string_view>

namespace caldrix {

class Model;

// The tree generator for the plant pictures, kept apart from the plant headers (both name the
// season bits). Start before the first tree, stop after the last.
void StartTreeModels();
void StopTreeModels();
// A new model (owned by this file until StopTreeModels) holding the tree of a seed.
Model* BuildTreeModel(std::string_view seedPath, float ageMonths, uint32_t seasons,
                      uint32_t variation);

}  // namespace caldrix
