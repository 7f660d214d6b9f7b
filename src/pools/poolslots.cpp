/*
 * Gives the material slots of pool objects their row ids, picker data and starting texture. The
 * view setup runs the slot setup twice, for the 3D and the plan part, so both share library,
 * caption, title and texture and differ in row base, chooser kind and row flags.
 */
#include "pools/poolslots.h"

#include "materials/objectmaterial.h"
#include "materials/viewmaterial.h"
#include "render/textures/texture.h"

namespace caldrix {

void SetUpPoolSlot(ObjectMaterial& slot, int32_t ownerTypeId, int32_t id, const char* library,
                   const std::string& caption, const std::string& title, const char* texture,
                   int32_t chooserKind, int32_t rowFlags) {
  slot.basePropId = id;
  slot.ownerTypeId = ownerTypeId;
  slot.libraryFolders = library;
  slot.caption = caption;
  slot.chooserText = title;
  slot.chooserKind = chooserKind;
  slot.optionBits = rowFlags;
  slot.SetTexture(GetTexture(texture, 0), true);
  // Comes after SetTexture so that the transform is worked out with the new texture in place.
  slot.UpdateUVTransform();
}

void SetUpPoolView(ViewMaterial& view, int32_t ownerTypeId, int32_t base, const char* library,
                   const std::string& caption, const std::string& title, const char* texture) {
  view.basePropId = base;
  view.offersPlanTransparency = true;
  view.offersPlanLineStyle = true;
  // Each part's rows start at its own offset from `base`, which keeps the two row ranges tied to
  // one number.
  SetUpPoolSlot(view.perspective, ownerTypeId, base + ViewMaterial::kPerspectiveBase, library,
                caption, title, texture, 2, 3);
  SetUpPoolSlot(view.plan, ownerTypeId, base + ViewMaterial::kPlanBase, library, caption, title,
                texture, 3, 1);
}

}  // namespace caldrix
