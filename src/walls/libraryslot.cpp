#include "walls/libraryslot.h"

#include "foundation/text/stringtable.h"
#include "materials/objectmaterial.h"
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
  slot.SetTexture(GetTexture(defaults.texture, 0), true);
  slot.UpdateUVTransform();
}

}  // namespace caldrix
