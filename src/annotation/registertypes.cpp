/*
 * Connects each annotation kind to the rest of the program through three tables: object factories,
 * tool factories and creation pages. RegisterAnnotation is the entry point; it attaches the plan
 * dimensions itself, hands the 3D dimensions and the labels to two helpers, and ends with the
 * plant legend. Factories and pages are filed under the kind's TypeId and tools under their
 * kToolIndex, so one kind's three entries must use matching constants. The lambdas build tools and
 * pages only when they are called, not during registration.
 */
#include "annotation/registertypes.h"

#include <memory>

#include "annotation/arrowshapes.h"
#include "annotation/cad3dlabel.h"
#include "annotation/cad3dlabelpage.h"
#include "annotation/cad3dlabeltool.h"
#include "annotation/caddim.h"
#include "annotation/caddimpage.h"
#include "annotation/caddimtool.h"
#include "annotation/cadlabel.h"
#include "annotation/cadlabelpage.h"
#include "annotation/cadlabeltool.h"
#include "annotation/cadplantlabel.h"
#include "annotation/cadplantlabelpage.h"
#include "annotation/cadplantlabeltool.h"
#include "annotation/cadplantlegend.h"
#include "annotation/cadplantlegendpage.h"
#include "annotation/cadplantlegendtool.h"
#include "annotation/cadradialdim.h"
#include "annotation/cadradialdimpage.h"
#include "annotation/cadradialdimtool.h"
#include "annotation/dimension.h"
#include "annotation/dimensionpage.h"
#include "annotation/dimensiontool.h"
#include "annotation/vertdim.h"
#include "annotation/vertdimpage.h"
#include "annotation/vertdimtool.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

namespace {

// The leader, plant and 3D labels, their tools and their tool pages.
void RegisterLabels(CreatorRegistry& registry) {
  // The registry is given the creator's address, so the creator has to live as long as the
  // registry uses it. GetCreatorVertDim meets this with a static object inside the function.
  registry.AttachFactory(CadLabel::TypeId, &GetCreatorCadLabel());
  registry.AttachFactory(CadPlantLabel::TypeId, &GetCreatorCadPlantLabel());
  registry.AttachFactory(Cad3DLabel::TypeId, &GetCreatorCad3DLabel());
  // The written return type is needed: make_unique gives a pointer to the derived tool, which is
  // converted to std::unique_ptr<Tool> on return. The index is passed on to the tool's
  // constructor.
  AttachToolFactory(AddCadLabelTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadLabelTool>(index);
  });
  AttachToolFactory(AddCadPlantLabelTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadPlantLabelTool>(index);
  });
  AttachToolFactory(AddCad3DLabelTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCad3DLabelTool>(index);
  });
  // The page is made with a plain `new` and returned as a raw pointer, so nothing here frees it.
  // `props` is passed through as a pointer, without a copy of the rows.
  AttachCreationPage(CadLabel::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new CadLabelPropDlg(props, kind);
  });
  AttachCreationPage(CadPlantLabel::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new CadPlantLabelPropDlg(props, kind);
  });
  AttachCreationPage(Cad3DLabel::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new Cad3DLabelPropDlg(props, kind);
  });
}

// The dimensions of the 3D views: chains of ground points and vertical measures.
void RegisterDimensions3D(CreatorRegistry& registry) {
  // Both kinds follow the same pattern as the labels: factory, tool, then page. A kind added here
  // needs all three to be creatable from its object type, its tool and its tool page.
  registry.AttachFactory(Dimension::TypeId, &GetCreatorDimension());
  registry.AttachFactory(VertDim::TypeId, &GetCreatorVertDim());
  AttachToolFactory(AddDimensionTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddDimensionTool>(index);
  });
  AttachToolFactory(AddVertDimTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddVertDimTool>(index);
  });
  AttachCreationPage(Dimension::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new DimensionPropDlg(props, kind);
  });
  AttachCreationPage(VertDim::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new VertDimPropDlg(props, kind);
  });
}

}  // namespace

// The registry is passed on to the helpers, while AttachToolFactory and AttachCreationPage take no
// registry and file their entries elsewhere.
void RegisterAnnotation(CreatorRegistry& registry) {
  registry.AttachFactory(CadDim::TypeId, &GetCreatorCadDim());
  registry.AttachFactory(CadRadialDim::TypeId, &GetCreatorCadRadialDim());
  AttachToolFactory(AddCadDimTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadDimTool>(index);
  });
  AttachToolFactory(AddCadRadialDimTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadRadialDimTool>(index);
  });
  AttachCreationPage(CadDim::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new CadDimPropDlg(props, kind);
  });
  AttachCreationPage(CadRadialDim::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new CadRadialDimPropDlg(props, kind);
  });
  RegisterDimensions3D(registry);
  RegisterLabels(registry);
  registry.AttachFactory(CadPlantLegend::TypeId, &GetCreatorCadPlantLegend());
  AttachToolFactory(AddCadPlantLegendTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadPlantLegendTool>(index);
  });
  AttachCreationPage(CadPlantLegend::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new CadPlantLegendPropDlg(props, kind);
  });
}

// These two forward to ArrowShapes so that callers need only registertypes.h, which does not
// include the arrow library's header.
void CreateArrowShapes() { ArrowShapes::Create(); }

void ReleaseArrowShapes() { ArrowShapes::Release(); }

}  // namespace caldrix
