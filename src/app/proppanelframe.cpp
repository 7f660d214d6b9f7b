/*
 * Shows one property page at a time inside a holder window that belongs to the frame. A page is
 * built either from a list of creation properties or from the selected objects, and a new page
 * replaces the old one. Refreshes, view changes, button presses and help queries are passed to the
 * page on show. Create must come first, because pages are built as children of the holder.
 */
#include "app/proppanelframe.h"

#include <vector>

#include "objects/object.h"
#include "panels/creationpages.h"
#include "panels/multipropdlg.h"
#include "panels/propdlg.h"
#include "platform/canvas.h"
#include "platform/wnd.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

// Keeps the shown panel filling the place the frame gives it.
class PanelHolder final : public platform::Wnd {
 public:
  std::unique_ptr<PropDlg> panel;

 protected:
  void OnSize(int width, int height) override {
    if (panel) panel->Move({0, 0, width, height});
  }
  void OnPaint(platform::Canvas& canvas) override {
    canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
  }
};

// True when every object is of the first one's kind: such a selection has that kind's panel.
bool OneKind(const std::vector<Object*>& selection) {
  // An empty selection counts as one kind, which also keeps front() below from being called on an
  // empty vector.
  if (selection.empty()) return true;
  for (const Object* object : selection) {
    if (object->GetTypeId() != selection.front()->GetTypeId()) return false;
  }
  return true;
}

class PropDlgPanel final : public FramePropertyPanel {
 public:
  explicit PropDlgPanel(bool multi) : multi_(multi) {}

  bool Create(platform::Wnd& frame) override {
    // The 1 by 1 size is only a start; OnSize stretches the page whenever the holder is resized.
    if (!holder_.Create(&frame, {0, 0, 1, 1})) return false;
    ShowObjects({});
    return true;
  }
  platform::Wnd& Window() override { return holder_; }
  bool IsMulti() const override { return multi_; }
  bool OwnsProperties() const override { return ownsProperties_; }

  void ShowCreationProps(std::vector<Prop>& props, int32_t typeId) override {
    std::unique_ptr<PropDlg> panel = MakeCreationPage(&props, typeId);
    holder_.panel.reset();
    if (!panel->Create(&holder_, holder_.ClientRect())) return;
    holder_.panel = std::move(panel);
    ownsProperties_ = true;
  }

  void ShowObjects(const std::vector<Object*>& selection) override {
    std::unique_ptr<PropDlg> panel;
    if (!selection.empty() && OneKind(selection))
      panel.reset(selection.front()->CreatePropDlg(selection));
    // Reached when nothing is selected, kinds differ or CreatePropDlg returned null. With multi_
    // false, two objects of different kinds pass true and an empty selection passes false.
    if (!panel) panel = MakeEmptyPanel(multi_ || !OneKind(selection));
    // The old panel's controls go before the new one is built in its place.
    holder_.panel.reset();
    // If this fails the holder stays empty, which is why the methods below test the pointer.
    if (!panel->Create(&holder_, holder_.ClientRect())) return;
    holder_.panel = std::move(panel);
    ownsProperties_ = false;
  }

  void Refresh() override {
    if (holder_.panel) holder_.panel->OnSceneChanged();
  }
  void ViewChanged(int32_t viewKind) override {
    if (holder_.panel) holder_.panel->OnViewChanged(viewKind);
  }
  bool PressButton(const std::string& caption) override {
    return holder_.panel && holder_.panel->PressButton(caption);
  }

  int HelpTopic() const override {
    // A page without properties gives 0, the same as no page.
    if (!holder_.panel || holder_.panel->props().empty()) return 0;
    return holder_.panel->GetHelpTopic();
  }

 private:
  bool multi_;
  bool ownsProperties_ = false;
  PanelHolder holder_;
};

}  // namespace

std::unique_ptr<FramePropertyPanel> MakePropDlgPanel(bool multi) {
  return std::make_unique<PropDlgPanel>(multi);
}

}  // namespace caldrix
