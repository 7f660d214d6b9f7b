/*
 * Fills in the shared preview chooser for plan symbols: a fixed setup and a SymbolWindow go to the
 * base class, which does the row's work, and a maker for kind 25 is registered with or removed
 * from the panel.
 */
#include "library/uisymbol.h"

#include <memory>

#include "library/previewwindow.h"
#include "objects/prop.h"
#include "panels/propdlg.h"
#include "persist/filekinds.h"

namespace caldrix {

namespace {

// Filled by position, so the order must follow the fields of Setup.
constexpr UIPreviewChooser::Setup kSymbolSetup{UISymbol::kType,
                                               "cad symbol",
                                               TextureOptionsButton::kSymbolMode,
                                               kFileKindSymbol,
                                               TextureOptionsButton::kChange,
                                               true};

}  // namespace

UISymbol::UISymbol(UIControl* owner, int32_t propId, const std::string& value,
                   const std::string& caption, const std::string& folders, const std::string& title,
                   int32_t contextId)
    : UIPreviewChooser(kSymbolSetup, std::make_unique<SymbolWindow>(), owner, propId, value,
                       caption, folders, title, contextId) {}

// The cast holds because the constructor always hands a SymbolWindow to the base.
SymbolWindow& UISymbol::thumbnail() { return static_cast<SymbolWindow&>(previewWindow()); }

void AttachSymbolChooser() {
  SetPropControlMaker(UISymbol::kType, [](const Prop& prop, UIControl* owner) -> UIControl* {
    return new UISymbol(owner, prop.id, prop.value, prop.limits, prop.unit, prop.extra, prop.int1);
  });
}

void DetachSymbolChooser() { SetPropControlMaker(UISymbol::kType, {}); }

}  // namespace caldrix
