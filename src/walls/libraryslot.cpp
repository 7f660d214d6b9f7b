/*
 * Prepares a material slot from a kind's library defaults, and the matching template row from the
 * same defaults, so that a new object and its template offer the same folders, texts and texture.
 */
#include "walls/libraryslot.h"

#include "foundation/text/stringtable.h"
#include "materials/objectmaterial.h"
#include "objects/prop.h"
#include "render/textures/texture.h"

namespace caldrix {

void SetUpLibrarySlot(ObjectMaterial& slot, int32_t ownerTypeId,
                      const LibrarySlotDefaults& defaults) {
  slot.basePropId = defaults.baseId;
  slot.ownerTypeId = ownerTypeId;
  slot.libraryFolders = defaults.folders;
  slot.caption = GetResString(defaults.caption);
  slot.chooserText = GetResString(defaults.listName);
  slot.chooserKind = 2;
  slot.optionBits = 3;
  // The texture goes in before the UV transform is updated, because the transform follows the
  // texture's size.
  slot.SetTexture(GetTexture(defaults.texture, 0), true);
  slot.UpdateUVTransform();
}

void AddLibrarySlotRow(std::vector<Prop>& props, int32_t ownerTypeId,
                       const LibrarySlotDefaults& defaults) {
  AddMaterialProp(defaults.baseId, defaults.texture, defaults.folders,
                  GetResString(defaults.caption), GetResString(defaults.listName), props,
                  ownerTypeId, 2);
}

}  // namespace caldrix
