/*
 * Forwards material questions from mesh code to one registered services object and supplies a
 * fallback when the material or the services are missing. The registration is a single atomic
 * pointer that each forwarding function reads afresh, so a call made before registration gets the
 * fallback, not an error. The load fix-up at the end uses none of this: it computes its result
 * from its arguments alone.
 */
#include "mesh/meshmaterial.h"

#include <atomic>

#include "mesh/meshattributes.h"

namespace caldrix {

namespace {
std::atomic<const MeshMaterialServices*> gServices{nullptr};
}  // namespace

MeshMaterialServices::~MeshMaterialServices() = default;

// The default sequentially consistent store makes a services object set up before this call fully
// visible to a thread that loads the pointer.
void SetMeshMaterialServices(const MeshMaterialServices* services) { gServices.store(services); }

const MeshMaterialServices* GetMeshMaterialServices() { return gServices.load(); }

void GetMaterialUvTransform(const Material* material, Float4 rows[2]) {
  // Loaded once into a local, so the null test and the call use the same object even if the
  // registration changes in between.
  const MeshMaterialServices* services = GetMeshMaterialServices();
  if (material && services) {
    services->GetUvTransform(*material, rows);
  } else {
    rows[0] = kIdentityUvRows[0];
    rows[1] = kIdentityUvRows[1];
  }
}

int GetMaterialType(const Material* material) {
  const MeshMaterialServices* services = GetMeshMaterialServices();
  return material && services ? services->GetMaterialType(*material) : 0;
}

std::string_view GetMaterialName(const Material* material) {
  const MeshMaterialServices* services = GetMeshMaterialServices();
  return material && services ? services->GetName(*material) : std::string_view();
}

bool GetMaterialCull(const Material* material) {
  const MeshMaterialServices* services = GetMeshMaterialServices();
  return material && services ? services->GetCull(*material) : true;
}

MaterialColorTexture GetMaterialColorTexture(const Material* material) {
  const MeshMaterialServices* services = GetMeshMaterialServices();
  return material && services ? services->GetColorTexture(*material) : MaterialColorTexture{};
}

MaterialRef MakeRoughCutMaterial(const MaterialRef& material) {
  const MeshMaterialServices* services = GetMeshMaterialServices();
  if (!material || !services) return material;
  return services->MakeRoughCut(*material);
}

MaterialRef MakeColorMaterial(const Float4& color, int materialType, int renderGroup) {
  const MeshMaterialServices* services = GetMeshMaterialServices();
  // There is no source material to hand back here, hence null.
  return services ? services->FromColor(color, materialType, renderGroup) : nullptr;
}

MaterialRef RecolorMaterial(const MaterialRef& material, const Float4& color) {
  const MeshMaterialServices* services = GetMeshMaterialServices();
  if (!material || !services) return material;
  return services->Recolor(*material, color);
}

MaterialLoadFixUp DecideLoadedMaterialFixUp(int renderGroup, bool skinned, bool hasPointData) {
  MaterialLoadFixUp fixUp;
  fixUp.renderGroup = renderGroup;
  // The flag is never reset: a skinned mesh with point data loaded in group 24 goes to 18 and back
  // to 24, and still reports a change.
  auto setGroup = [&fixUp](int group) {
    if (fixUp.renderGroup != group) fixUp.groupChanged = true;
    fixUp.renderGroup = group;
  };
  if (skinned) {
    if (renderGroup == kSkinnedClothGroup) {
      fixUp.clearCull = true;
    } else if (renderGroup != kSkinnedGroup && renderGroup != kSkinnedGroupAlt) {
      setGroup(kSkinnedGroup);
    }
  }
  if (hasPointData) {
    setGroup(kPointDataGroup);
    fixUp.defaultPbr = true;
  }
  // Read after the point data step: a rigid mesh loaded in group 18 with point data is in 24 by
  // now and skips the opaque fallback.
  const int group = fixUp.renderGroup;
  if (!skinned &&
      (group == kSkinnedGroup || group == kSkinnedGroupAlt || group == kSkinnedClothGroup)) {
    setGroup(kOpaqueMeshGroup);
    fixUp.defaultTextures = true;
    fixUp.defaultPbr = true;
  }
  return fixUp;
}

}  // namespace caldrix
