#include "materials/registertypes.h"

#include "materials/materialservices.h"
#include "render/texturespec.h"
#include "scene/materialslist.h"

namespace caldrix {

namespace {

MaterialServices& Services() {
  static MaterialServices services;
  return services;
}

}  // namespace

void RegisterMaterials() {
  SetMeshMaterialServices(&Services());
  SetMeshShadingSource(&Services());
  SetTextureDescriber([](std::string_view name) { return DescribeTextureSpec(name); });
}

void UnregisterMaterials() {
  SetTextureDescriber(nullptr);
  SetMeshShadingSource(nullptr);
  SetMeshMaterialServices(nullptr);
}

}  // namespace caldrix
