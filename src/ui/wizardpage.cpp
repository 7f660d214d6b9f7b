/*
 * Gives a wizard page its window inside the frame, its heading style and its themed background.
 * WizardDialog calls CreatePage and then FitHeading, which relies on the owner set by the first.
 */
#include "ui/wizardpage.h"

#include "platform/canvas.h"
#include "platform/font.h"
#include "ui/controlfactory.h"
#include "ui/resourcefile.h"
#include "ui/static.h"
#include "ui/uitheme.h"
#include "ui/wizarddialog.h"

namespace caldrix {

WizardPage::WizardPage(int templateId)
    : Dialog(LoadDialogResource(templateId)), pageId(templateId) {}

// The id is read back from the base class, since the parameter has already been moved from by
// then.
WizardPage::WizardPage(platform::DialogTemplate pageTemplate)
    : Dialog(std::move(pageTemplate)), pageId(dialogTemplate().id) {}

WizardPage::~WizardPage() { Destroy(); }

bool WizardPage::CreatePage(WizardDialog& wizard) {
  owner = &wizard;
  return Create(&wizard);
}

bool WizardPage::FitHeading() {
  auto* heading = Item<Static>(kHeadingId);
  // A page without a heading counts as fitted, because false would keep it from being shown.
  if (!heading || !owner) return true;
  heading->SetFont(owner->headingFont());
  heading->textColour = owner->headingColour;
  const int height = platform::MeasureText(heading->Text(), owner->headingFont()).height;
  heading->Move({0, 0, heading->ClientRect().Width(), height});
  return true;
}

void WizardPage::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

std::unique_ptr<platform::Wnd> WizardPage::CreateItem(const platform::DialogItem& item,
                                                      const platform::Rect& rect) {
  // The program's own controls take precedence; a null result leaves the item to the platform
  // dialog.
  if (std::unique_ptr<platform::Wnd> control = CreateProgramControl(this, item, rect))
    return control;
  return Dialog::CreateItem(item, rect);
}

}  // namespace caldrix
