/*
 * Connects the materials code to its users through setter hooks: service objects, a name
 * describer, a factory for sub-pages and the texture dialogs. The hooks receive plain pointers to
 * function-local statics, which outlive the registration.
 */
#include "materials/registertypes.h"

#include <memory>

#include "materials/materialservices.h"
#include "materials/materialtexturedialogs.h"
#include "materials/objectmaterialpropdlg.h"
#include "materials/viewmaterialpropdlg.h"
#include "panels/materialsubpage.h"
#include "render/textures/texturespec.h"
#include "scene/materialslist.h"

namespace caldrix {

namespace {

// Built on first use and kept until program exit, so the pointer handed to both mesh hooks stays
// valid until they are cleared.
MaterialServices& Services() {
  static MaterialServices services;
  return services;
}

MaterialTextureDialogs& Dialogs() {
  static MaterialTextureDialogs dialogs;
  return dialogs;
}

}  // namespace

void RegisterMaterials() {
  SetMeshMaterialServices(&Services());
  SetMeshShadingSource(&Services());
  SetTextureDescriber([](std::string_view name) { return DescribeTextureSpec(name); });
  MaterialSubPageMaker maker;
  maker.objectMaterial = [](int32_t baseId, PropDlg& page) -> std::unique_ptr<MaterialSubPage> {
    auto sub = std::make_unique<ObjectMaterialPropDlg>();
    // A sub-page does nothing before Init, so it is tied to its page before ownership passes to
    // the caller.
    sub->Init(baseId, &page);
    return sub;
  };
  maker.planLook = [](int32_t baseId, PropDlg& page,
                      bool mirror) -> std::unique_ptr<MaterialSubPage> {
    auto sub = std::make_unique<ViewMaterialPropDlg>();
    sub->Init(baseId, &page, mirror);
    return sub;
  };
  SetMaterialSubPageMaker(std::move(maker));
  SetTextureDialogs(&Dialogs());
}

void UnregisterMaterials() {
  // The hooks are cleared in the reverse order of their registration.
  SetTextureDialogs(nullptr);
  SetMaterialSubPageMaker({});
  SetTextureDescriber(nullptr);
  SetMeshShadingSource(nullptr);
  SetMeshMaterialServices(nullptr);
}

}  // namespace caldrix
