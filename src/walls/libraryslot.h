#pragma once

#include <cstdint>
#include <vector>

namespace caldrix {

class ObjectMaterial;
struct Prop;

// The starting look of a kind's material slot chosen from a texture library (rocks, rock
// borders and edgings, a guardrail's rail and posts): its first row, the library folders, the
// caption and chooser texts and the default texture.
struct LibrarySlotDefaults {
  int32_t baseId;
  const char* folders;
  int32_t caption;
  int32_t listName;
  const char* texture;
};

// `slot` as the material of kind `ownerTypeId` from that library (the texture chooser, both
// options), wearing the default texture at its real-world size.
void SetUpLibrarySlot(ObjectMaterial& slot, int32_t ownerTypeId,
                      const LibrarySlotDefaults& defaults);
// The template's texture row of that slot; the texture is not loaded.
void AddLibrarySlotRow(std::vector<Prop>& props, int32_t ownerTypeId,
                       const LibrarySlotDefaults& defaults);

}  // namespace caldrix
