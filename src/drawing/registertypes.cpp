/*
 * Ties the plan drawing kinds to what the program needs to make them. Object factories go into the
 * registry passed in, while tool factories, creation pages and the symbol painter go through free
 * functions. Factories and pages are keyed by a kind's TypeId and tools by their kToolIndex, so
 * one kind is entered under two separate numbers. The lambdas capture nothing and build a tool or
 * page only when called, so no tool or page is constructed here.
 */
#include "drawing/registertypes.h"

#include <memory>

#include "drawing/cadarc.h"
#include "drawing/cadarcpage.h"
#include "drawing/cadarctool.h"
#include "drawing/cadcircle.h"
#include "drawing/cadcirclepage.h"
#include "drawing/cadcircletool.h"
#include "drawing/cadcloud.h"
#include "drawing/cadcloudpage.h"
#include "drawing/cadcloudtool.h"
#include "drawing/cadcurve.h"
#include "drawing/cadcurvetool.h"
#include "drawing/cadellipse.h"
#include "drawing/cadellipsepage.h"
#include "drawing/cadellipsetool.h"
#include "drawing/cadline.h"
#include "drawing/cadole.h"
#include "drawing/cadolepage.h"
#include "drawing/cadoletool.h"
#include "drawing/cadlinetool.h"
#include "drawing/cadpie.h"
#include "drawing/cadpiepage.h"
#include "drawing/cadpietool.h"
#include "drawing/cadrect.h"
#include "drawing/cadrecttool.h"
#include "drawing/cadroundrect.h"
#include "drawing/cadroundrecttool.h"
#include "drawing/cadshape.h"
#include "drawing/cadshapepage.h"
#include "drawing/cadshapetool.h"
#include "drawing/cadsymbol.h"
#include "drawing/cadsymbolpage.h"
#include "drawing/cadsymboltool.h"
#include "drawing/compass.h"
#include "drawing/symbolthumbnail.h"
#include "library/previewmgr.h"
#include "drawing/lotboundary.h"
#include "drawing/lotboundarypage.h"
#include "drawing/lotboundarytool.h"
#include "drawing/overlay.h"
#include "drawing/overlaypage.h"
#include "drawing/overlaytool.h"
#include "drawing/resizeoverlaytool.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

void RegisterDrawing(CreatorRegistry& registry) {
  // Each creator is handed over by address, so the GetCreator functions have to return a reference
  // to a lasting object, not a temporary.
  registry.AttachFactory(CadShape::TypeId, &GetCreatorCadShape());
  registry.AttachFactory(CadLine::TypeId, &GetCreatorCadLine());
  registry.AttachFactory(CadCurve::TypeId, &GetCreatorCadCurve());
  registry.AttachFactory(CadArc::TypeId, &GetCreatorCadArc());
  registry.AttachFactory(CadPie::TypeId, &GetCreatorCadPie());
  registry.AttachFactory(CadCircle::TypeId, &GetCreatorCadCircle());
  registry.AttachFactory(CadEllipse::TypeId, &GetCreatorCadEllipse());
  registry.AttachFactory(CadRect::TypeId, &GetCreatorCadRect());
  registry.AttachFactory(CadRoundRect::TypeId, &GetCreatorCadRoundRect());
  registry.AttachFactory(CadCloud::TypeId, &GetCreatorCadCloud());
  registry.AttachFactory(LotBoundary::TypeId, &GetCreatorLotBoundary());
  // The compass gets a factory only; no tool or creation page is attached for it in this function.
  registry.AttachFactory(Compass::TypeId, &GetCreatorCompass());
  registry.AttachFactory(Overlay::TypeId, &GetCreatorOverlay());
  // Plan symbols: the kind, its tool, the tool's page and the chooser's pictures.
  registry.AttachFactory(CadSymbol::TypeId, &GetCreatorCadSymbol());
  // Handing over the function does not run it. PaintSymbolThumbnail looks up the object table when
  // it is called, so the table need not exist yet at this point.
  SetDrawnSymbolPainter(&PaintSymbolThumbnail);
  // The index comes from the caller and goes on to the constructor, so the tool carries the number
  // it was asked for under. The explicit return type turns the concrete tool into a
  // unique_ptr<Tool>, which gives the tool factories one common signature and passes ownership to
  // the caller.
  AttachToolFactory(AddCadSymbolTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadSymbolTool>(index);
  });
  // The page comes back as a raw pointer from new and is not kept here, so its deletion is up to
  // the receiver. The settings list is passed on by pointer, without a copy made here.
  AttachCreationPage(CadSymbol::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new CadSymbolPropDlg(props, kind);
  });
  // Embedded documents: shown and kept; the tool says why none can be made here.
  registry.AttachFactory(CadOle::TypeId, &GetCreatorCadOle());
  AttachToolFactory(AddCadOleTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadOleTool>(index);
  });
  AttachCreationPage(CadOle::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new CadOlePropDlg(props, kind);
  });
  // Each tool is built once by the tool manager; a kind without one keeps its palette command
  // grayed (the arc and pie tools are not built yet).
  AttachToolFactory(AddCadShapeTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadShapeTool>(index);
  });
  AttachToolFactory(AddCadCloudTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadCloudTool>(index);
  });
  AttachToolFactory(AddCadLineTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadLineTool>(index);
  });
  AttachToolFactory(AddCadCurveTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadCurveTool>(index);
  });
  AttachToolFactory(AddCadRectTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadRectTool>(index);
  });
  AttachToolFactory(AddCadRoundRectTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadRoundRectTool>(index);
  });
  AttachToolFactory(AddCadCircleTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadCircleTool>(index);
  });
  // A kind such as the arc is entered three times in this function: its factory near the top, its
  // tool here and its page further down. A new kind with its own tool and page needs the same
  // three entries.
  AttachToolFactory(AddCadArcTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadArcTool>(index);
  });
  AttachToolFactory(AddCadPieTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadPieTool>(index);
  });
  AttachToolFactory(AddCadEllipseTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadEllipseTool>(index);
  });
  AttachToolFactory(AddLotBoundaryTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddLotBoundaryTool>(index);
  });
  AttachToolFactory(AddOverlayTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddOverlayTool>(index);
  });
  // The index is ignored because this tool's constructor passes its own kToolIndex, 87, to the
  // base. The tool scales overlays that already exist and creates none, so no creation page goes
  // with it.
  AttachToolFactory(ResizeOverlayTool::kToolIndex, [](int) -> std::unique_ptr<Tool> {
    return std::make_unique<ResizeOverlayTool>();
  });
  // This uses the page's constructor over a settings list; the class has a second one for selected
  // objects.
  AttachCreationPage(Overlay::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new OverlayPropDlg(props, kind);
  });
  // The line, curve and rectangle tools make plain outlines and show the outline page over
  // their own kind's settings; the circle, ellipse, arc and pie tools show their own pages,
  // whose options choose how they are drawn.
  for (int32_t kind : {CadShape::TypeId, CadLine::TypeId, CadCurve::TypeId, CadRect::TypeId,
                       CadRoundRect::TypeId}) {
    // The loop variable serves only as the key. The lambda cannot see it and receives the kind as
    // `type` when called, so one body serves five kinds and each page is still told whose settings
    // it shows.
    AttachCreationPage(kind, [](std::vector<Prop>* props, int32_t type) -> PropDlg* {
      return new CadShapePropDlg(props, type);
    });
  }
  AttachCreationPage(CadCircle::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new CadCirclePropDlg(props, kind);
  });
  AttachCreationPage(CadEllipse::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new CadEllipsePropDlg(props, kind);
  });
  AttachCreationPage(CadArc::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new CadArcPropDlg(props, kind);
  });
  AttachCreationPage(CadPie::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new CadPiePropDlg(props, kind);
  });
  // The cloud and the lot boundary have page classes of their own, so they stay out of the shared
  // loop above; adding either there would attach two different pages under one kind.
  AttachCreationPage(CadCloud::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new CadCloudPropDlg(props, kind);
  });
  AttachCreationPage(LotBoundary::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new LotBoundaryPropDlg(props, kind);
  });
}

}  // namespace caldrix
