#pragma once

#include <cstdint>
#include <string>

namespace caldrix {

class ObjectMaterial;
class ViewMaterial;

// A material slot of a pool-family object set up as its page and picker expect: its first
// row `id`, the owner's type, the library folders the picker offers, the row caption, the
// picker's title and kind, the rows offered (`rowFlags`) and its starting texture.
void SetUpPoolSlot(ObjectMaterial& slot, int32_t ownerTypeId, int32_t id, const char* library,
                   const std::string& caption, const std::string& title, const char* texture,
                   int32_t chooserKind, int32_t rowFlags);
// A look with a 3D and a plan part, both starting from `texture`, rows from `base` on.
void SetUpPoolView(ViewMaterial& view, int32_t ownerTypeId, int32_t base, const char* library,
                   const std::string& caption, const std::string& title, const char* texture);

}  // namespace caldrix
