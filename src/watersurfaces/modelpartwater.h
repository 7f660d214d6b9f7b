#pragma once

#include <cstdint>

namespace caldrix {

class ModelPart;
class WaterList;
struct Matrix;

// Builds still water from the first mesh of a model part placed by `partMatrix` and appends
// it to `list`: texture coordinates run from the mesh's placed lowest corner (one unit per 36
// inches), a mirrored placement reverses the winding so the water still faces up, and a part
// whose mean normal is not nearly straight up (y at most 0.99) is no water. Effect 0, a part
// without a mesh or with fewer than three indices build nothing. With `addSteam` the water is
// covered with steam owned by the list's owner. Answers whether it built.
bool AddModelPartWater(WaterList& list, const ModelPart& part, const Matrix& partMatrix,
                       int32_t effect, bool allowReflection, bool addSteam = false);

}  // namespace caldrix
