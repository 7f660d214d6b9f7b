#pragma once

#include <memory>

#include "platform/dialog.h"

namespace caldrix {

class WizardDialog;

// The base of a wizard's pages: a child dialog built from its own template (a page
// template), made when first shown and kept, hidden, while other pages show. Pages steer the
// wizard through the operations below; pages name one another by their template ids.
class WizardPage : public platform::Dialog {
 public:
  static constexpr int kFrameGroupId = 3166;
  static constexpr int kHeadingId = 3348;

  explicit WizardPage(int templateId);
  explicit WizardPage(platform::DialogTemplate pageTemplate);
  ~WizardPage() override;

  // Makes the page inside the wizard; false when it cannot be made.
  virtual bool CreatePage(WizardDialog& wizard);
  // Once after creation: moves the heading (control 3348, when the page has one) to the
  // top left corner in the wizard's heading font, as high as its text. False stops the show.
  virtual bool FitHeading();
  // The page is hidden, or the wizard finishes: pages store their controls here.
  virtual void OnLeavePage() {}
  // The page has been shown (it is not yet the active page meanwhile).
  virtual void OnShowPage() {}
  // False vetoes Cancel.
  virtual bool CanCancel() { return true; }
  // The page that Back or Next shows: 0 the default order, -1 stay.
  virtual int GetBackPage() { return backPageId; }
  virtual int GetNextPage() { return nextPageId; }
  // Asked of every created page at Finish; false refuses it.
  virtual bool OnFinish() { return true; }
  // The page's help topic; 0 uses the wizard's.
  virtual int GetHelpTopic() { return 0; }
  // Stores the controls in the page's members.
  virtual bool SaveData() { return UpdateData(true); }

  WizardDialog* owner = nullptr;
  bool created = false;
  bool active = false;
  int pageId = 0;
  int backPageId = 0;  // 0: the default order
  int nextPageId = 0;

 protected:
  // Enter and Escape inside a page do nothing by themselves.
  void OnOK() override {}
  void OnCancel() override {}
  void OnPaint(platform::Canvas& canvas) override;
  std::unique_ptr<platform::Wnd> CreateItem(const platform::DialogItem& item,
                                            const platform::Rect& rect) override;
};

}  // namespace caldrix
