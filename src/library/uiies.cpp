/*
 * Connects property kind 26 to a chooser for light profiles: the behaviour comes from
 * UIPreviewChooser, steered by the setup below and fitted with an IesWindow as its thumbnail.
 */
#include "library/uiies.h"

#include <memory>

#include "library/previewwindow.h"
#include "objects/prop.h"
#include "panels/propdlg.h"
#include "persist/filekinds.h"

namespace caldrix {

namespace {

// With kFileKindLight as the row's own kind, UIPreviewChooser hides the options button for a
// profile; the closing false leaves it to the caller whether a chosen value is final.
constexpr UIPreviewChooser::Setup kLightProfileSetup{UIIes::kType,
                                                     "light profile",
                                                     TextureOptionsButton::kLightProfileMode,
                                                     kFileKindLight,
                                                     TextureOptionsButton::kPicture,
                                                     false};

}  // namespace

UIIes::UIIes(UIControl* owner, int32_t propId, const std::string& value, const std::string& caption,
             const std::string& folders, const std::string& title, int32_t contextId)
    : UIPreviewChooser(kLightProfileSetup, std::make_unique<IesWindow>(), owner, propId, value,
                       caption, folders, title, contextId) {}

// The cast holds because the constructor hands the base an IesWindow.
IesWindow& UIIes::thumbnail() { return static_cast<IesWindow&>(previewWindow()); }

void AttachLightProfileChooser() {
  SetPropControlMaker(UIIes::kType, [](const Prop& prop, UIControl* owner) -> UIControl* {
    // The generic fields carry the row's texts: limits is the caption, unit the folders, extra the
    // title and int1 the context id.
    return new UIIes(owner, prop.id, prop.value, prop.limits, prop.unit, prop.extra, prop.int1);
  });
}

void DetachLightProfileChooser() { SetPropControlMaker(UIIes::kType, {}); }

}  // namespace caldrix
