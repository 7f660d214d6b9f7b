/*
 * Gives both views of a bed material the same starting look and captions; they differ only in
 * their ids, chooser kind and option bits.
 */
#include "water/waterfill.h"

#include "foundation/text/stringtable.h"
#include "materials/viewmaterial.h"
#include "render/textures/texture.h"
#include "terrain/region.h"
#include "water/pond.h"

namespace caldrix {

void SetUpWaterBedMaterial(ViewMaterial& material, int32_t ownerTypeId, int32_t captionText,
                           int32_t chooserText) {
  material.basePropId = Region::kAreaMaterialProp;
  // Both views' ids are offsets from the ground-area id, so changing that base moves all three
  // together.
  material.perspective.basePropId = Region::kAreaMaterialProp + ViewMaterial::kPerspectiveBase;
  material.plan.basePropId = Region::kAreaMaterialProp + ViewMaterial::kPlanBase;
  for (ObjectMaterial* look : {&material.perspective, &material.plan}) {
    look->ownerTypeId = ownerTypeId;
    look->libraryFolders = Pond::kFillFolders;
    look->caption = GetResString(static_cast<uint32_t>(captionText));
    look->chooserText = GetResString(static_cast<uint32_t>(chooserText));
    // The fill comes from Pond whatever ownerTypeId is, so every kind set up here starts with the
    // same bed.
    look->SetTexture(GetTexture(Pond::kFillTexture, 0), true);
    look->UpdateUVTransform();
  }
  material.perspective.chooserKind = 2;
  material.perspective.optionBits = 3;
  material.plan.chooserKind = 3;
  material.plan.optionBits = 1;
}

}  // namespace caldrix
